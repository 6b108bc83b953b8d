#include "samples/GridScene.h"

#include <algorithm>
#include <cmath>

#include "shapes/Shapes.h"

namespace {

void Append(TMassSpring& Scene, std::vector<TParticles> Vertices) { Scene.AppendParticles(Vertices); }

}  // namespace

void AddGrid(TMassSpring& Scene, const TGridOptions& Options) {
  TGridShape Grid;
  Grid.Columns = Options.Columns;
  Grid.Rows = Options.Rows;
  Grid.Spacing = Options.Spacing;
  Grid.Mass = Options.Mass;
  std::vector<TParticles> Vertices =
      MakeShape(Grid, MakeVector(Options.Left, Options.Top), int(Scene.Particles().size()));
  // The bottom row, unless it is the fixed top row.
  if (Options.HemMass >= 0 && Grid.Rows > 1)
    for (std::size_t I = Vertices.size() - std::size_t(Grid.Columns); I < Vertices.size(); ++I)
      Vertices[I].Mass = Options.HemMass;
  Append(Scene, std::move(Vertices));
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
  TBridgeShape Bridge;
  Bridge.Panels = 12;
  Bridge.Width = 40;
  Bridge.Height = 35;
  Bridge.Mass = 2;
  // Every spring 40 long at rest: the diagonals start a little stretched.
  std::vector<TParticles> Vertices =
      MakeShape(Bridge, MakeVector(100, 215), int(Scene.Particles().size()), 40);
  // The top chord is lighter than the deck.
  for (std::size_t I = std::size_t(Bridge.Panels) + 1; I < Vertices.size(); ++I) Vertices[I].Mass = 1;
  Append(Scene, std::move(Vertices));
}

void AddPendulumChain(TMassSpring& Scene) {
  TChainShape Chain;
  Chain.Vertices = 9;
  Chain.Spacing = 30;
  Chain.Drop = 10;
  // Links 30 long at rest, so the chain starts a little stretched.
  std::vector<TParticles> Vertices = MakeShape(Chain, MakeVector(340, 60), int(Scene.Particles().size()), 30);
  // Whole masses, 2 to 5, heavier down the chain, so that the sample file
  // reads under either decimal separator.
  for (std::size_t I = 1; I < Vertices.size(); ++I) Vertices[I].Mass = double(1 + (I + 1) / 2);
  Append(Scene, std::move(Vertices));
}
