#pragma once
// Traces for analysis: the simulation run for a number of steps, the values
// of chosen vertices written as CSV every few steps.
#include <string>
#include <vector>

class TMassSpring;

struct TTraceSettings {
  int Steps = 1000;          // simulation steps of StepSeconds
  int Every = 1;             // steps between two rows of a vertex
  bool Tearing = true;       // the tearing switch of every step
  std::vector<int> Vertices;  // the vertices traced, in this order; empty: all
};

// The header row of a trace, with its line end; a scene of the textbook
// model has the same columns, named with their units (time_s, mass_kg, x_px,
// vx_px_per_step, ...).
extern const char* const TraceHeader;
extern const char* const TextbookTraceHeader;

// Appends to Csv the rows of step Step of Scene: one per vertex of Vertices
// (every vertex when it is empty) with the step, the time Step x StepSeconds
// (multiplied in double arithmetic), the vertex index and the vertex's mass,
// position and velocity as the scene holds them. Numbers are in the
// shortest form that reads back to the same double, with a point, whatever
// the locale; each row ends with "\n". Costs a pass over the vertices traced.
void AppendTraceRows(std::string& Csv, const TMassSpring& Scene, int Step, const std::vector<int>& Vertices);

// The whole trace of Scene (loaded; the vertices of Settings are in it):
// the header, then the rows of step 0 and of every Every-th step up to
// Settings.Steps. A step's error says which step it was ("krok N: ...").
std::string TraceScene(TMassSpring& Scene, const TTraceSettings& Settings);
