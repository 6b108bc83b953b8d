#include "tool/Trace.h"

#include <charconv>

#include "scene/Physics.h"
#include "scene/SceneMeasures.h"
#include "scene/UnitMassSpring.h"
#include "tool/Animate.h"

const char* const TraceHeader = "step,time,vertex,mass,x,y,vx,vy\n";
const char* const TextbookTraceHeader =
    "step,time_s,vertex,mass_kg,x_px,y_px,vx_px_per_step,vy_px_per_step\n";

namespace {

// Room for a row: two integers and six doubles in their shortest forms (at
// most 11 and 24 characters), the commas and the line end.
constexpr int TraceRowRoom = 2 * 11 + 6 * 24 + 8;

char* Field(char* Out, double Value) { return std::to_chars(Out, Out + 24, Value).ptr; }

}  // namespace

void AppendTraceRows(std::string& Csv, const TMassSpring& Scene, int Step, const std::vector<int>& Vertices) {
  char Row[TraceRowRoom];
  // The step and the time, the same in every row of the step.
  char* const Start = [&] {
    char* Out = std::to_chars(Row, Row + 11, Step).ptr;
    *Out++ = ',';
    Out = Field(Out, SimulatedTime(Step));
    *Out++ = ',';
    return Out;
  }();
  const std::vector<TParticles>& Particles = Scene.Particles();
  const auto Append = [&](int Index) {
    const TParticles& Vertex = Particles[std::size_t(Index)];
    char* Out = std::to_chars(Start, Start + 11, Index).ptr;
    for (const double Value :
         {Vertex.Mass, Vertex.Position.X, Vertex.Position.Y, Vertex.Velocity.X, Vertex.Velocity.Y}) {
      *Out++ = ',';
      Out = Field(Out, Value);
    }
    *Out++ = '\n';
    Csv.append(Row, Out);
  };
  if (Vertices.empty())
    for (int Index = 0; Index < int(Particles.size()); ++Index) Append(Index);
  else
    for (const int Index : Vertices) Append(Index);
}

std::string TraceScene(TMassSpring& Scene, const TTraceSettings& Settings) {
  std::string Csv = Scene.Physics().Model == TPhysicsModel::Newton ? TextbookTraceHeader : TraceHeader;
  AppendTraceRows(Csv, Scene, 0, Settings.Vertices);
  for (int Step = 1; Step <= Settings.Steps; ++Step) {
    NumberedStep(Scene, Settings.Tearing, StepSeconds, Step);
    if (Step % Settings.Every == 0) AppendTraceRows(Csv, Scene, Step, Settings.Vertices);
  }
  return Csv;
}
