#include "samples/GridScene.h"

#include <algorithm>
#include <cmath>

namespace {

void Join(TMassSpring& Scene, int A, int B, int RestLength) {
  Scene.AddSpring(A, B, RestLength);
  Scene.AddSpring(B, A, RestLength);
}

}  // namespace

void AddGrid(TMassSpring& Scene, const TGridOptions& Options) {
  const int First = int(Scene.Particles().size());
  const auto Index = [&](int Column, int Row) { return First + Row * Options.Columns + Column; };
  for (int Row = 0; Row < Options.Rows; ++Row)
    for (int Column = 0; Column < Options.Columns; ++Column) {
      const bool Fixed = Row == 0;
      const bool Hem = Row == Options.Rows - 1 && Options.HemMass >= 0;
      Scene.AddParticle(
          MakeVector(Options.Left + Column * Options.Spacing, Options.Top + Row * Options.Spacing),
          MakeVector(0, 0),
          Fixed ? 0
          : Hem ? Options.HemMass
                : Options.Mass);
    }
  // Rest lengths are whole pixels, as the editor makes them.
  const int RestLength = std::max(1, int(std::lround(Options.Spacing)));
  for (int Row = 0; Row < Options.Rows; ++Row)
    for (int Column = 0; Column < Options.Columns; ++Column) {
      if (Column + 1 < Options.Columns) Join(Scene, Index(Column, Row), Index(Column + 1, Row), RestLength);
      if (Row + 1 < Options.Rows) Join(Scene, Index(Column, Row), Index(Column, Row + 1), RestLength);
    }
}

TGridOptions GridOfAbout(int Count) {
  TGridOptions Options;
  Options.Columns = Options.Rows = std::max(1, int(std::lround(std::sqrt(double(Count)))));
  Options.Left = 20;
  Options.Top = 20;
  Options.Spacing = std::max(1.0, std::floor(450.0 / Options.Columns));
  return Options;
}

void AddBridge(TMassSpring& Scene) {
  const int First = int(Scene.Particles().size());
  const int Segments = 12;
  for (int I = 0; I <= Segments; ++I) {
    const bool Anchor = I == 0 || I == Segments;
    Scene.AddParticle(MakeVector(100 + I * 40, 250), MakeVector(0, 0), Anchor ? 0 : 2);
  }
  for (int I = 0; I < Segments; ++I) Join(Scene, First + I, First + I + 1, 40);
  // A truss above the deck keeps it from sagging into a rope.
  const int Truss = int(Scene.Particles().size());
  for (int I = 0; I < Segments; ++I) Scene.AddParticle(MakeVector(120 + I * 40, 215), MakeVector(0, 0), 1);
  for (int I = 0; I < Segments; ++I) {
    Join(Scene, Truss + I, First + I, 40);
    Join(Scene, Truss + I, First + I + 1, 40);
    if (I + 1 < Segments) Join(Scene, Truss + I, Truss + I + 1, 40);
  }
}

void AddPendulumChain(TMassSpring& Scene) {
  const int First = int(Scene.Particles().size());
  Scene.AddParticle(MakeVector(340, 60), MakeVector(0, 0), 0);
  // Whole masses, 1 to 5, so that the sample file reads under either decimal
  // separator.
  for (int I = 1; I <= 8; ++I)
    Scene.AddParticle(MakeVector(340 + I * 30, 60 + I * 10), MakeVector(0, 0), double(1 + (I + 1) / 2));
  for (int I = 0; I < 8; ++I) Join(Scene, First + I, First + I + 1, 30);
}
