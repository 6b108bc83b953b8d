// The command trace: the CSV of chosen vertices, every few steps.
#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "scene/UnitMassSpring.h"
#include "tool/Commands.h"
#include "tool/ToolFiles.h"
#include "tool/Trace.h"

namespace {

void RunTrace(const TArguments& Arguments, TToolStreams& Streams) {
  TTraceSettings Settings;
  Settings.Steps = Arguments.Integer("--steps", 0);
  Settings.Every = Arguments.Integer("--every", 1);
  for (const std::string& Text : Arguments.All("--vertex"))
    Settings.Vertices.push_back(IntegerValue("--vertex", Text, 0));
  int Width = 0, Height = 0;
  Arguments.Size(Width, Height);
  Settings.Tearing = Arguments.Switch("--tearing");
  FormatSettings.DecimalSeparator = Arguments.DecimalSeparator();

  TNullImage Image(Width, Height);
  TMassSpring Scene(&Image);
  LoadScene(Scene, Arguments.Scene(), Streams.In);
  ApplyPhysicsOptions(Arguments, Scene);
  for (const int Vertex : Settings.Vertices) CheckIndex("--vertex", Vertex, Scene);
  CheckOutput(Arguments);
  WriteOutput(Arguments, Streams, TraceScene(Scene, Settings));
}

}  // namespace

TCommand TraceCommand() {
  const TTraceSettings Trace;
  TCommand Command;
  Command.Name = "trace";
  Command.Scene = "SÚBOR";
  Command.Options = Options(
      {{StepsOption(Trace.Steps), EveryOption(Trace.Every, "počet krokov medzi dvoma riadkami vrcholu"),
        Repeated(Valued("--vertex", TValueKind::Integer, "INDEX", "sledovaný vrchol; bez tejto voľby všetky")),
        Valued("--out", TValueKind::File, "STOPA.csv", "súbor CSV; bez tejto voľby alebo s „-“ štandardný výstup")},
       SimulationOptions(),
       PhysicsOptions(),
       SurfaceOptions()});
  const std::string Header(TraceHeader, std::string(TraceHeader).find('\n'));
  Command.Help = "vykoná N krokov (predvolene " + std::to_string(Trace.Steps) +
                 ") ako step a zapíše CSV s hlavičkou " + Header + ": pre krok 0 a každý K-ty krok "
                 "(predvolene " + std::to_string(Trace.Every) +
                 ") riadok za každý zadaný vrchol (bez --vertex za všetky); čas v sekundách, rýchlosť v pixeloch "
                 "za krok, čísla s bodkou v najkratšom presnom tvare.";
  Command.Run = RunTrace;
  return Command;
}
