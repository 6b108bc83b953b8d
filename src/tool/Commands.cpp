#include "tool/Commands.h"

const std::vector<TCommand>& ToolCommands() {
  static const std::vector<TCommand> Commands = [] {
    std::vector<TCommand> All = SceneCommands();
    All.push_back(TraceCommand());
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
