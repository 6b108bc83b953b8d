// Scene texts of any bytes through everything the program does with a file's
// text: a replacing or appending load that takes all or nothing, the save and
// a reload that give the same text, a few steps with tearing on or off, and a
// repaint on a small image with or without mass labels.
//
// The first byte chooses: bit 0 the decimal separator (comma when set), bit 1
// appending, bit 2 tearing, bit 3 mass labels; the rest is the text.
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzChecks.h"
#include "platform/qt/BitmapImage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "scene/UnitMassSpring.h"

namespace {

constexpr int kSteps = 3;

// Two joined vertices and a selection, which a failed load must leave alone.
void BuildStartScene(TMassSpring& Scene) {
  Scene.AddParticle(MakeVector(20, 10), MakeVector(0, 0), 0);
  Scene.AddParticle(MakeVector(20, 30), MakeVector(0.5, 0), 2);
  Scene.AddSpring(0, 1, 20);
  Scene.AddSpring(1, 0, 20);
  Scene.SetSelected(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication Application(*Argc, *Argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  const std::uint8_t Flags = Data[0];
  const std::string Text(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  FormatSettings.DecimalSeparator = (Flags & 1) != 0 ? ',' : '.';
  const bool Replace = (Flags & 2) == 0;

  TBitmapImage Image(96, 64);
  TMassSpring Scene(&Image);
  BuildStartScene(Scene);
  const std::string Before = Scene.SaveToText();
  try {
    Scene.LoadFromText(Text, Replace);
  } catch (const Exception& Error) {
    CheckMessage(Error);
    if (Scene.SaveToText() != Before || Scene.GetSelected() != 1) Finding("a failed load changed the scene");
    return 0;
  }
  if (Scene.GetSelected() != -1) Finding("a load kept the selection");
  const int Count = int(Scene.Particles().size());
  for (const TParticles& Particle : Scene.Particles())
    for (const TSpring& Spring : Particle.Springs)
      if (Spring.Target < 0 || Spring.Target >= Count) Finding("a spring names no vertex");

  // What is saved reads back and saves the same.
  const std::string Saved = Scene.SaveToText();
  TBitmapImage Other(96, 64);
  TMassSpring Reloaded(&Other);
  try {
    Reloaded.LoadFromText(Saved, true);
  } catch (const Exception&) {
    Finding("a saved text does not read back");
  }
  if (Reloaded.SaveToText() != Saved) Finding("a reloaded text saves differently");

  Scene.SetShowWeights((Flags & 8) != 0);
  for (int I = 0; I < kSteps; ++I) {
    try {
      Scene.Step((Flags & 4) != 0, 0.005);
    } catch (const EMathError& Error) {
      CheckMessage(Error);
      break;
    }
  }
  Scene.Draw();
  return 0;
}
