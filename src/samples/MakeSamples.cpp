// Writes the sample scene files of the samples/ folder.
// Usage: make-samples [FOLDER]   (default: the project's samples folder)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/Canvas.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"
#include "samples/GridScene.h"

namespace {

class TNoImage : public TImage {
  class TNoCanvas : public TCanvas {
    void Rectangle(int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int, int, const std::string&) override {}
  } FCanvas;

 public:
  int Width() const override { return 679; }
  int Height() const override { return 530; }
  TCanvas& Canvas() override { return FCanvas; }
};

// A sample is shipped to users under both decimal separators, so its text
// must read under either: its reals have to be whole numbers.
bool ReadsUnderEitherSeparator(const std::string& Name, const std::string& Text) {
  TNoImage Image;
  TMassSpring Scene(&Image);
  const char Own = FormatSettings.DecimalSeparator;
  bool Reads = true;
  for (const char Separator : {'.', ','}) {
    FormatSettings.DecimalSeparator = Separator;
    try {
      Scene.LoadFromText(Text, true);
    } catch (const Exception& Error) {
      std::cerr << "make-samples: " << Name << " does not read with '" << Separator
                << "' as the decimal separator: " << Error.Message() << "\n";
      Reads = false;
    }
  }
  FormatSettings.DecimalSeparator = Own;
  return Reads;
}

bool Write(const std::string& Folder, const std::string& Name, void (*Build)(TMassSpring&)) {
  TNoImage Image;
  TMassSpring Scene(&Image);
  Build(Scene);
  const std::string Text = Scene.SaveToText();
  if (!ReadsUnderEitherSeparator(Name, Text)) return false;
  std::ofstream File(Folder + "/" + Name, std::ios::binary);
  File << Text << "\r\n";
  if (!File.flush()) {
    std::cerr << "make-samples: " << Folder << "/" << Name << ": write failed\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string Folder = argc > 1 ? argv[1] : MASSSPRING_SAMPLES_DIR;
  bool Ok = Write(Folder, "cloth.txt", [](TMassSpring& Scene) {
    TGridOptions Cloth;
    Cloth.Columns = 12, Cloth.Rows = 8, Cloth.Left = 200, Cloth.Top = 60, Cloth.Spacing = 25, Cloth.Mass = 1;
    AddGrid(Scene, Cloth);
  });
  Ok = Write(Folder, "bridge.txt", AddBridge) && Ok;
  Ok = Write(Folder, "pendulum.txt", AddPendulumChain) && Ok;
  return Ok ? 0 : 1;
}
