/*
 * Describes the physics settings in one table and derives the range check, the readable text and
 * the record from it. Each row carries a member pointer, through which the loops read the setting,
 * so a row added to the table reaches all three. For the original model the text is a fixed name
 * and the record is empty.
 */
#include "scene/Physics.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

// The ranges keep the step within reach: a spring constant of 10^5 N/m on
// the lightest vertices still needs few enough sub-steps (NewtonStep.cpp),
// and the scale spans a scene of kilometres to one of millimetres.
const std::array<TPhysicsQuantityInfo, 5> PhysicsQuantities = {{
    {TPhysicsQuantity::SpringConstant, "k", "tuhosť pružín", "N/m", 0, 100000, &TPhysicsSettings::SpringConstant},
    {TPhysicsQuantity::Gravity, "g", "gravitačné zrýchlenie", "m/s²", 0, 100, &TPhysicsSettings::Gravity},
    {TPhysicsQuantity::Damping, "b", "tlmenie", "1/s", 0, 100, &TPhysicsSettings::Damping},
    {TPhysicsQuantity::Restitution, "e", "koeficient odrazu", "", 0, 1, &TPhysicsSettings::Restitution},
    {TPhysicsQuantity::Scale, "S", "mierka", "px/m", 1, 100000, &TPhysicsSettings::Scale},
}};

const std::array<TGravityPreset, 5> GravityPresets = {{
    {"Zem", 9.81},
    {"Mesiac", 1.62},
    {"Mars", 3.71},
    {"Jupiter", 24.79},
    {"bez gravitácie", 0},
}};

const TPhysicsQuantityInfo& PhysicsQuantity(TPhysicsQuantity Quantity) {
  // The enumerator's value is the row index, unchecked, so the table's rows must stand in the
  // order of those values.
  return PhysicsQuantities[std::size_t(Quantity)];
}

namespace {

// "9,81 m/s²", "0,8": a number with its unit, if it has one.
std::string WithUnit(double Value, const char* Unit) {
  std::string Text = FloatToStr(Value);
  if (*Unit != 0) Text += std::string(" ") + Unit;
  return Text;
}

}  // namespace

// An empty result means accepted. Both limits are allowed: a restitution of 1 passes, 1.5 gives
// the message.
std::string PhysicsValueError(TPhysicsQuantity Quantity, double Value) {
  const TPhysicsQuantityInfo& Info = PhysicsQuantity(Quantity);
  if (Value >= Info.Minimum && Value <= Info.Maximum) return {};  // a NaN fails both
  return std::string(Info.Key) + " (" + Info.Name + ") musí byť od " + FloatToStr(Info.Minimum) + " do " +
         WithUnit(Info.Maximum, Info.Unit) + ", nie " + FloatToStr(Value) + ".";
}

// Throws at the first value out of range, in table order, whichever model is set.
void CheckPhysicsSettings(const TPhysicsSettings& Settings) {
  for (const TPhysicsQuantityInfo& Info : PhysicsQuantities) {
    const std::string Error = PhysicsValueError(Info.Quantity, Settings.*Info.Field);
    if (!Error.empty()) throw EConvertError(Error);
  }
}

const char* ModelName(TPhysicsModel Model) { return Model == TPhysicsModel::Newton ? "newton" : "original"; }

// The match is exact, case included; Model keeps its value when no name fits.
bool ModelByName(std::string_view Name, TPhysicsModel& Model) {
  for (const TPhysicsModel Each : {TPhysicsModel::Original, TPhysicsModel::Newton})
    if (Name == ModelName(Each)) {
      Model = Each;
      return true;
    }
  return false;
}

std::string PhysicsText(const TPhysicsSettings& Settings) {
  if (Settings.Model == TPhysicsModel::Original) return "pôvodný model";
  std::string Text = "učebnicový model (";
  for (const TPhysicsQuantityInfo& Info : PhysicsQuantities) {
    // Relies on the spring constant being the first row; otherwise the list would open with a
    // comma.
    if (Info.Quantity != TPhysicsQuantity::SpringConstant) Text += ", ";
    Text += std::string(Info.Key) + " = " + WithUnit(Settings.*Info.Field, Info.Unit);
  }
  return Text + ")";
}

// After the tag and the model come key and value in turn, each closed by #, as in k#50#g#9,81#.
// Renaming a key or reordering the table changes the record.
std::string PhysicsRecord(const TPhysicsSettings& Settings) {
  if (Settings.Model == TPhysicsModel::Original) return {};
  std::string Record = "%" + std::string(PhysicsRecordTag) + "#" + ModelName(Settings.Model) + "#";
  for (const TPhysicsQuantityInfo& Info : PhysicsQuantities)
    Record += std::string(Info.Key) + "#" + FloatToStr(Settings.*Info.Field) + "#";
  return Record;
}
