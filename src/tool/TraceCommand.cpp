// The command trace: the CSV of chosen vertices, every few steps.
#include <memory>

#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "scene/UnitMassSpring.h"
#include "tool/Commands.h"
#include "tool/ProgressLine.h"
#include "tool/ToolFiles.h"
#include "tool/Trace.h"

namespace {

// Whatever can be refused is checked ahead of the first simulated step: vertex indices as soon as
// the scene is loaded, then the output, and last, inside WriteTrace, the room for the trace.
void RunTrace(const TArguments& Arguments, TToolStreams& Streams) {
  TTraceSettings Settings;
  Settings.Steps = Arguments.Integer("--steps", 0);
  Settings.Every = Arguments.Integer("--every", 1);
  // Nothing sorts these or removes duplicates: rows follow this order within a step, and an index
  // listed twice gets two rows.
  for (const std::string& Text : Arguments.All("--vertex"))
    Settings.Vertices.push_back(IntegerValue("--vertex", Text, 0));
  int Width = 0, Height = 0;
  Arguments.Size(Width, Height);
  Settings.Tearing = Arguments.Switch("--tearing");
  Settings.Style = Arguments.Choice("--csv-style", {TCsvStyle::Point, TCsvStyle::Comma});
  FormatSettings.DecimalSeparator = Arguments.DecimalSeparator();

  // Declared before Scene, which is given its address, so that it is destroyed after Scene.
  TNullImage Image(Width, Height);
  TMassSpring Scene(&Image);
  LoadCommandScene(Scene, Arguments, Streams);
  // The trace indexes the vertex list without a check of its own, so this has to stay ahead of
  // WriteTrace.
  for (const int Vertex : Settings.Vertices) CheckIndex("--vertex", Vertex, Scene);
  CheckOutput(Arguments);
  std::unique_ptr<TTerminalProgress> Bar;
  if (Streams.Progress != nullptr) Bar = std::make_unique<TTerminalProgress>(*Streams.Progress, "stopa");
  // An empty name makes WriteTrace use Streams.Out; without a progress stream Bar is null and no
  // steps are reported.
  WriteTrace(Scene, Settings, ToStandardOutput(Arguments) ? QString() : QString::fromStdString(Arguments.Text("--out")),
             Streams.Out, Bar.get());
}

}  // namespace

TCommand TraceCommand() {
  // Default settings supply the numbers quoted in the options and the help, so both follow
  // TTraceSettings.
  const TTraceSettings Trace;
  TCommand Command;
  Command.Name = "trace";
  Command.Scene = "SÚBOR";
  Command.Options = Options(
      {{StepsOption(Trace.Steps), EveryOption(Trace.Every, "počet krokov medzi dvoma riadkami vrcholu"),
        Repeated(Valued("--vertex", TValueKind::Integer, "INDEX", "sledovaný vrchol; bez tejto voľby všetky")),
        Valued("--out", TValueKind::File, "STOPA.csv", "súbor CSV; bez tejto voľby alebo s „-“ štandardný výstup"),
        WordOption("--csv-style", {"point", "comma"},
                   "čísla s desatinnou bodkou a čiarkami medzi poľami (point), alebo s desatinnou čiarkou "
                   "a bodkočiarkami pre tabuľkový procesor so slovenským nastavením (comma)",
                   "point")},
       SimulationOptions(),
       PhysicsOptions(),
       SurfaceOptions()});
  // With 10 steps and a row every 4, the rows are for steps 0, 4 and 8.
  Command.Help = "vykoná N krokov (predvolene " + std::to_string(Trace.Steps) +
                 ") ako step a zapíše CSV s hlavičkou " + TraceHeaderText(TCsvStyle::Point) + ": pre krok 0 a každý K-ty krok "
                 "(predvolene " + std::to_string(Trace.Every) +
                 ") riadok za každý zadaný vrchol (bez --vertex za všetky); čas v sekundách, rýchlosť v pixeloch "
                 "za krok, čísla v najkratšom presnom tvare. Riadky zapisuje priebežne, na termináli ukazuje priebeh; "
                 "stopu, ktorá sa na miesto výstupu nezmestí, odmietne pred prvým krokom.";
  Command.Run = RunTrace;
  return Command;
}
