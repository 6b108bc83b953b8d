#pragma once
// Scenes built in code with the shape generator (shapes/Shapes.h): grids of
// vertices joined to their right and lower neighbours, and a few small scenes
// worth opening.
#include "scene/UnitMassSpring.h"

struct TGridOptions {
  int Columns = 10;
  int Rows = 10;
  double Left = 40;
  double Top = 40;
  double Spacing = 20;  // the springs rest at the distances of their ends
  double Mass = 1;
  double HemMass = -1;  // the mass of the bottom row; below 0, Mass
};

// Appends a grid to the scene, a hanging cloth: Columns x Rows vertices, the
// top row fixed, each joined to its right and lower neighbour by a spring of
// rest length Spacing, their distance (the generator's grid).
void AddGrid(TMassSpring& Scene, const TGridOptions& Options);

// A grid of about Count vertices (a square of side round(sqrt(Count))) that
// fits the drawing area at its design size (scene/DrawingArea.h).
TGridOptions GridOfAbout(int Count);

// Small scenes for the sample files.
// A truss bridge of 12 panels, 40 x 35, its deck of mass 2 and its top chord
// of mass 1, every spring 40 long at rest.
void AddBridge(TMassSpring& Scene);
// A chain of 9 vertices from a fixed one, each 30 to the right of and 10
// below the one before, masses 2, 2, 3, 3, 4, 4, 5, 5, links 30 long at rest.
void AddPendulumChain(TMassSpring& Scene);
