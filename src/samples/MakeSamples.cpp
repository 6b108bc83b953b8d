// Writes the sample scene files of the samples/ folder.
// Usage: make-samples [FOLDER]   (default: the project's samples folder)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "samples/GridScene.h"
#include "samples/Lessons.h"
#include "scene/DrawingArea.h"

namespace {

// A sample is shipped to users under both decimal separators, so its text
// must read under either: its reals have to be whole numbers.
bool ReadsUnderEitherSeparator(const std::string& Name, const std::string& Text) {
  TNullImage Image(DesignImageWidth, DesignImageHeight);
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
  TNullImage Image(DesignImageWidth, DesignImageHeight);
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
  // The lessons' physics records hold reals such as 9.81: written with a
  // point, they read under either separator all the same.
  FormatSettings.DecimalSeparator = '.';
  bool Ok = Write(Folder, "cloth.txt", [](TMassSpring& Scene) {
    TGridOptions Cloth;
    Cloth.Columns = 12, Cloth.Rows = 8, Cloth.Left = 200, Cloth.Top = 60, Cloth.Spacing = 25, Cloth.Mass = 1;
    AddGrid(Scene, Cloth);
  });
  Ok = Write(Folder, "tearing.txt",
             [](TMassSpring& Scene) {
               // A light cloth with a heavy hem: the hem falls and tears the cloth apart.
               TGridOptions Cloth;
               Cloth.Columns = 16, Cloth.Rows = 8, Cloth.Left = 220, Cloth.Top = 60, Cloth.Spacing = 15,
               Cloth.Mass = 1;
               Cloth.HemMass = 8;
               AddGrid(Scene, Cloth);
             }) &&
       Ok;
  Ok = Write(Folder, "bridge.txt", AddBridge) && Ok;
  Ok = Write(Folder, "pendulum.txt", AddPendulumChain) && Ok;
  // The textbook model's lessons.
  Ok = Write(Folder, "oscillator.txt", AddSpringOscillators) && Ok;
  Ok = Write(Folder, "swinging-chain.txt", AddSwingingChain) && Ok;
  Ok = Write(Folder, "free-pair.txt", AddFreePair) && Ok;
  Ok = Write(Folder, "bouncing-balls.txt", AddBouncingBalls) && Ok;
  return Ok ? 0 : 1;
}
