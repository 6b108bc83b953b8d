#pragma once
// Scenes built in code: grids of vertices joined to their right and lower
// neighbours, and a few small scenes worth opening.
#include "scene/UnitMassSpring.h"

struct TGridOptions {
  int Columns = 10;
  int Rows = 10;
  double Left = 40;
  double Top = 40;
  double Spacing = 20;  // also the rest length of every spring
  double Mass = 1;
  double HemMass = -1;  // the mass of the bottom row; below 0, Mass
};

// Appends a grid to the scene, a hanging cloth: Columns x Rows vertices, the
// top row fixed, each joined to its right and lower neighbour by a spring of
// rest length Spacing.
void AddGrid(TMassSpring& Scene, const TGridOptions& Options);

// A grid of about Count vertices (a square of side round(sqrt(Count))) that
// fits the drawing area at its design size (scene/DrawingArea.h).
TGridOptions GridOfAbout(int Count);

// Small scenes for the sample files.
void AddBridge(TMassSpring& Scene);         // a deck hung between two fixed vertices
void AddPendulumChain(TMassSpring& Scene);  // a chain hanging from one fixed vertex
