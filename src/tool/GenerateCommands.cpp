// The family generate: a ready shape written as a scene text, one command
// for each shape.
#include <climits>

#include "platform/core/NullImage.h"
#include "platform/core/NumberText.h"
#include "scene/DrawingArea.h"
#include "scene/UnitMassSpring.h"
#include "shapes/Shapes.h"
#include "tool/Commands.h"
#include "tool/ToolFiles.h"

namespace {

// The scene text of the shape alone, as step writes a scene.
void WriteShape(const TArguments& Arguments, TToolStreams& Streams, const TShape& Shape) {
  // Each Run function ends here with its filled shape, so placing the shape, choosing the
  // separator and writing the text are done in one place for the whole family.
  const TVector At = Arguments.Point("--at");
  // The separator is state shared by the whole program, so it is set before SaveToText turns the
  // numbers into text.
  FormatSettings.DecimalSeparator = Arguments.DecimalSeparator();
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  try {
    AddShape(Scene, Shape, At);
  } catch (const EShapeError& Error) {
    // The generator names the field at fault and the option takes its spelling from that: a
    // Parameter() of "rows" is reported as "--rows: ...". The option words declared below must
    // therefore match the names the shapes use in their errors.
    throw EUsageError("--" + Error.Parameter() + ": " + Error.Message());
  }
  WriteOutput(Arguments, Streams, Scene.SaveToText() + "\r\n");
}

// A size of the shape: any whole number, which the generator checks.
TOption Count(const char* Name, const char* Value, const char* Help) {
  // Required, so there is no default to fall back on. The Run functions read these options with
  // INT_MIN as the lowest value, which lets zero and negative numbers through to the generator's
  // own check.
  return Required(Valued(Name, TValueKind::Integer, Value, Help));
}

// The default is declared as text, so an option left out is read the same way as one that was
// typed, and the Run functions need no fallback value.
TOption Distance(const char* Name, const char* Value, const char* Help, double Default) {
  return Valued(Name, TValueKind::Real, Value, Help, ShortestText(Default));
}

TOption MassOption(double Default) {
  return Distance("--mass", "M", "hmotnosť každého vrcholu (0 = pevné vrcholy)", Default);
}

// What every shape takes: where it stands, where it goes, its numbers' separator.
TOptionGroup PlacingOptions() {
  TOptionGroup Group = {
      Valued("--at", TValueKind::Point, "X,Y", "ľavý horný roh tvaru, s desatinnou bodkou", "20,20"),
      Valued("--out", TValueKind::File, "SÚBOR", "súbor so scénou; bez tejto voľby alebo s „-“ štandardný výstup")};
  // Taken by position: it must stay the last of SurfaceOptions(), otherwise another option would
  // be offered here and WriteShape would ask for a separator that was not declared.
  Group.push_back(SurfaceOptions().back());  // --decimal-separator
  return Group;
}

// The two-word name, such as "generate grid", makes the command a member of the family in the
// usage text. Scene stays unset because nothing is loaded, and SubjectOf then names the command by
// its last word, "grid".
TCommand Shape(const char* Word, TOptionGroup Own, std::string Help,
               void (*Run)(const TArguments&, TToolStreams&)) {
  TCommand Command;
  Command.Name = std::string("generate ") + Word;
  Command.Options = Options({std::move(Own), PlacingOptions()});
  Command.Help = std::move(Help);
  Command.Run = Run;
  return Command;
}

void RunGrid(const TArguments& Arguments, TToolStreams& Streams) {
  TGridShape Grid;
  Grid.Columns = Arguments.Integer("--columns", INT_MIN);
  Grid.Rows = Arguments.Integer("--rows", INT_MIN);
  Grid.Spacing = Arguments.Real("--spacing");
  Grid.Mass = Arguments.Real("--mass");
  // Choice pairs the values with the option's words by position, so this list must keep the order
  // of the WordOption in GenerateCommands: "corners", the second word, gives TGridFixed::Corners.
  Grid.Fixed = Arguments.Choice("--fixed", {TGridFixed::Top, TGridFixed::Corners, TGridFixed::None});
  Grid.Diagonals = Arguments.Choice("--diagonals", {TDiagonals::None, TDiagonals::One, TDiagonals::Both});
  WriteShape(Arguments, Streams, Grid);
}

void RunChain(const TArguments& Arguments, TToolStreams& Streams) {
  TChainShape Chain;
  Chain.Vertices = Arguments.Integer("--vertices", INT_MIN);
  Chain.Spacing = Arguments.Real("--spacing");
  Chain.Mass = Arguments.Real("--mass");
  // The same pairing by position, with the chain's own words: first, both, none.
  Chain.Fixed = Arguments.Choice("--fixed", {TChainFixed::First, TChainFixed::Both, TChainFixed::None});
  WriteShape(Arguments, Streams, Chain);
}

void RunRing(const TArguments& Arguments, TToolStreams& Streams) {
  TRingShape Ring;
  Ring.Vertices = Arguments.Integer("--vertices", INT_MIN);
  // Unlike the spacing of the other shapes, the radius is declared as required and has no default.
  Ring.Radius = Arguments.Real("--radius");
  Ring.Mass = Arguments.Real("--mass");
  Ring.Spokes = Arguments.Switch("--spokes");
  WriteShape(Arguments, Streams, Ring);
}

void RunBridge(const TArguments& Arguments, TToolStreams& Streams) {
  TBridgeShape Bridge;
  Bridge.Panels = Arguments.Integer("--panels", INT_MIN);
  Bridge.Width = Arguments.Real("--width");
  Bridge.Height = Arguments.Real("--height");
  Bridge.Mass = Arguments.Real("--mass");
  WriteShape(Arguments, Streams, Bridge);
}

}  // namespace

std::vector<TCommand> GenerateCommands() {
  // These default shapes only lend their numbers to the option defaults. The word defaults, such
  // as "top" and "none", are written out below, and since the Run functions overwrite those
  // fields, the words here decide what an omitted option means.
  const TGridShape Grid;
  const TChainShape Chain;
  const TRingShape Ring;
  const TBridgeShape Bridge;
  return {
      Shape("grid",
            {Count("--columns", "C", "počet stĺpcov"), Count("--rows", "R", "počet riadkov"),
             Distance("--spacing", "S", "rozostup vrcholov v pixeloch", Grid.Spacing), MassOption(Grid.Mass),
             WordOption("--fixed", {"top", "corners", "none"}, "pevné vrcholy: horný rad, rohy alebo žiadne", "top"),
             WordOption("--diagonals", {"none", "one", "both"}, "uhlopriečky každého štvorca", "none")},
            "vypíše ako scénu mriežku stĺpcov a riadkov, každý vrchol spojený s pravým a dolným susedom, s --diagonals aj naprieč.", RunGrid),
      Shape("chain",
            {Count("--vertices", "N", "počet vrcholov"),
             Distance("--spacing", "S", "rozostup vrcholov v pixeloch", Chain.Spacing), MassOption(Chain.Mass),
             WordOption("--fixed", {"first", "both", "none"}, "pevné vrcholy: prvý, oba konce alebo žiadny",
                        "first")},
            "vypíše ako scénu reťaz vrcholov doprava.", RunChain),
      Shape("ring",
            {Count("--vertices", "N", "počet vrcholov na obvode"), Required(Valued("--radius", TValueKind::Real, "R", "polomer v pixeloch")),
             MassOption(Ring.Mass), WordOption("--spokes", {"on", "off"}, "spice do stredového vrcholu", "on")},
            "vypíše ako scénu kruh vrcholov, predvolene so spicami do stredu.", RunRing),
      Shape("bridge",
            {Count("--panels", "N", "počet polí"),
             Distance("--width", "W", "šírka poľa v pixeloch", Bridge.Width),
             Distance("--height", "H", "výška poľa v pixeloch", Bridge.Height), MassOption(Bridge.Mass)},
            "vypíše ako scénu priehradový most s pevnými koncami.", RunBridge),
  };
}

TCommandFamily GenerateFamily() {
  // The word must equal the first word of the names that Shape builds, by which the usage text
  // finds the family. The defaults in this help are plain text, not taken from the shapes, so a
  // changed default has to be changed here too.
  return {"generate", "tvar",
          "vytvorí tvar s ľavým horným rohom v bode --at (predvolene 20,20) a vypíše ho ako scénu. Predvolene: "
          "rozostup 20, hmotnosť 1 (0 = pevné vrcholy); mriežka s pevným horným radom bez uhlopriečok, reťaz "
          "s pevným prvým vrcholom, kruh so spicami do stredu, most s poľami 40 x 35 a pevnými koncami."};
}
