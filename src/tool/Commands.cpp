/*
 * Gathers the declared commands into one table and builds the option groups they share, with the
 * code that carries the physics options into a scene. The table and the family list are built at
 * their first use and live until the program ends, so pointers into them stay valid.
 * LoadCommandScene loads the file first and applies the options after it, because they start from
 * the settings the scene already has.
 */
#include "tool/Commands.h"

#include "platform/core/NumberText.h"
#include "scene/Physics.h"
#include "scene/UnitMassSpring.h"
#include "tool/ToolFiles.h"

const std::vector<TCommand>& ToolCommands() {
  static const std::vector<TCommand> Commands = [] {
    std::vector<TCommand> All = SceneCommands();
    All.push_back(TraceCommand());
    // The shapes are moved out of the temporary vector, which the loop keeps alive until it ends.
    for (TCommand& Shape : GenerateCommands()) All.push_back(std::move(Shape));
    return All;
  }();
  return Commands;
}

const std::vector<TCommandFamily>& ToolFamilies() {
  static const std::vector<TCommandFamily> Families = {GenerateFamily()};
  return Families;
}

TOption StepsOption(int Default) {
  return Valued("--steps", TValueKind::Integer, "N", "počet krokov simulácie", std::to_string(Default));
}

TOption EveryOption(int Default, const char* Help) {
  return Valued("--every", TValueKind::Integer, "K", Help, std::to_string(Default));
}

TOptionGroup SurfaceOptions() {
  return {Valued("--size", TValueKind::Size, "ŠxV", "šírka a výška plochy v pixeloch, od 1 do 32768",
                 DesignSizeText()),
          [] {
            // With no default declared, an absent option stays distinguishable from a given one.
            // ZNAK replaces only the value shown in the usage; the two words still decide what is
            // accepted and completed.
            TOption Separator = WordOption("--decimal-separator", {".", ","},
                                           "desatinný oddeľovač reálnych čísel scény, . alebo , "
                                           "(predvolene používateľov)");
            Separator.Value = "ZNAK";
            return Separator;
          }()};
}

TOptionGroup SimulationOptions() {
  return {WordOption("--tearing", {"on", "off"}, "či sa najnapätejšie spojenie odtrhne", "on")};
}

namespace {

// The textbook model's numbers on the command line.
struct TPhysicsOption {
  const char* Name;
  TPhysicsQuantity Quantity;
  const char* Value;
};
// Both PhysicsOptions and ApplyPhysicsOptions walk this table, so a row added here is declared and
// applied alike.
constexpr TPhysicsOption PhysicsNumberOptions[] = {
    {"--spring-constant", TPhysicsQuantity::SpringConstant, "K"},
    {"--gravity", TPhysicsQuantity::Gravity, "G"},
    {"--damping", TPhysicsQuantity::Damping, "B"},
    {"--scale", TPhysicsQuantity::Scale, "S"},
    {"--restitution", TPhysicsQuantity::Restitution, "E"},
};

}  // namespace

TOptionGroup PhysicsOptions() {
  // The order of the models must match the list given to Choice in ApplyPhysicsOptions, which
  // picks by position; swapping one alone would silently select the wrong model.
  TOptionGroup Group = {WordOption("--physics", {ModelName(TPhysicsModel::Original), ModelName(TPhysicsModel::Newton)},
                                   "model fyziky: pôvodný alebo učebnicový (Hookove pružiny v jednotkách SI); "
                                   "predvolene podľa súboru")};
  const TPhysicsSettings Defaults;
  for (const TPhysicsOption& Option : PhysicsNumberOptions) {
    const TPhysicsQuantityInfo& Info = PhysicsQuantity(Option.Quantity);
    std::string Help = std::string(Info.Name) + " " + Info.Key;
    // A quantity without a unit has an empty string here, and the help then leaves the unit out.
    if (*Info.Unit != 0) Help += std::string(" v ") + Info.Unit;
    Help += " učebnicového modelu, s desatinnou bodkou; predvolene podľa súboru, inak " +
            ShortestText(Defaults.*Info.Field);
    Group.push_back(Valued(Option.Name, TValueKind::Real, Option.Value, Help));
  }
  return Group;
}

void ApplyPhysicsOptions(const TArguments& Arguments, TMassSpring& Scene) {
  // Changes go to this copy and reach the scene only at the end, so a refused option leaves the
  // scene's physics as it was.
  TPhysicsSettings Settings = Scene.Physics();
  if (Arguments.Has("--physics"))
    Settings.Model = Arguments.Choice("--physics", {TPhysicsModel::Original, TPhysicsModel::Newton});
  // The model is settled before the numbers, so "--gravity 5 --physics newton" works in either
  // order, while "--physics original" with a number is refused even for a scene in the textbook
  // model.
  for (const TPhysicsOption& Option : PhysicsNumberOptions) {
    if (!Arguments.Has(Option.Name)) continue;
    if (Settings.Model != TPhysicsModel::Newton)
      throw EUsageError(std::string(Option.Name) +
                        ": platí len pre učebnicový model; scéna je v pôvodnom modeli, zvoľte --physics newton");
    const double Value = Arguments.Real(Option.Name);
    const std::string Error = PhysicsValueError(Option.Quantity, Value);
    if (!Error.empty()) throw EUsageError(std::string(Option.Name) + ": " + Error);
    Settings.*PhysicsQuantity(Option.Quantity).Field = Value;
  }
  Scene.SetPhysics(Settings);
}

void LoadCommandScene(TMassSpring& Scene, const TArguments& Arguments, TToolStreams& Streams) {
  LoadScene(Scene, Arguments.Scene(), Streams.In, Streams.Progress);
  ApplyPhysicsOptions(Arguments, Scene);
}
