#pragma once
// Traces for analysis: the simulation run for a number of steps, the values
// of chosen vertices written as CSV every few steps. The rows go to their
// file or stream as they are made, a few hundred kilobytes at a time, so a
// trace of any length needs no more memory than its scene.
#include <QString>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CsvText.h"
#include "platform/core/Progress.h"

class TMassSpring;

struct TTraceSettings {
  int Steps = 1000;           // simulation steps of StepSeconds
  int Every = 1;              // steps between two rows of a vertex
  bool Tearing = true;        // the tearing switch of every step
  std::vector<int> Vertices;  // the vertices traced, in this order; empty: all
  TCsvStyle Style = TCsvStyle::Point;
};

// The header row of a trace in Style, without its line end: the column names
// step, time, vertex, mass, x, y, vx, vy between the style's separators. A
// scene of the textbook model has the same columns, named with their units
// (time_s, mass_kg, x_px, vx_px_per_step, ...).
std::string TraceHeaderText(TCsvStyle Style);

// The trace of Scene (loaded; the vertices of Settings are in it): the header
// step,time,vertex,mass,x,y,vx,vy (for a textbook-model scene the same
// columns named with their units: step,time_s,vertex,mass_kg,x_px,y_px,
// vx_px_per_step,vy_px_per_step), then for step 0 and every Every-th step up
// to Settings.Steps a row per vertex of Settings.Vertices (every vertex when
// it is empty) with the step, the time (SimulatedTime: the double nearest
// to Step x StepSeconds), the vertex index and the vertex's mass, position and
// velocity as the scene holds them, in the CSV style of Settings. Write gets
// the text in order, in pieces; Progress, when given, hears of the steps
// done. A step's error says which step it was ("krok N: ...").
void TraceScene(TMassSpring& Scene, const TTraceSettings& Settings,
                const std::function<void(std::string_view)>& Write, TProgress* Progress = nullptr);

// The least number of bytes the trace can take: every field as short as its
// values allow (the vertex, its mass and the step exactly, each other number
// one character).
std::int64_t LeastTraceBytes(const TMassSpring& Scene, const TTraceSettings& Settings);

// Writes the trace to the file FileName, or to Out when FileName is empty.
// The file is written beside its place and put there only when complete; on
// any failure an existing file stays as it was. A trace that cannot fit in
// the free space of the file's file system (or of the regular file standard
// output goes to) is refused before the first step, with both sizes.
void WriteTrace(TMassSpring& Scene, const TTraceSettings& Settings, const QString& FileName, std::ostream& Out,
                TProgress* Progress = nullptr);
