#pragma once
// The scene's physics: which model the step follows, and the settings of the
// textbook model (Hooke's springs, gravity, damping and bounces in SI units).
//
// The original model is the program's own motion (SceneStep.cpp), which has
// nothing to set; the textbook model (NewtonStep.cpp) takes the numbers
// below. A scene of the original model is written as it always was; a scene
// of the textbook model is written with a physics record before its vertex
// records (PhysicsRecord).
#include <array>
#include <string>
#include <string_view>

enum class TPhysicsModel { Original, Newton };

struct TPhysicsSettings {
  TPhysicsModel Model = TPhysicsModel::Original;
  double SpringConstant = 50;  // k in N/m, one for every spring
  double Gravity = 9.81;       // g in m/s², downwards
  double Damping = 0;          // b in 1/s: the force -b m v
  double Restitution = 0.8;    // e: a bounce multiplies the normal velocity by -e
  double Scale = 100;          // S in pixels per metre

  bool operator==(const TPhysicsSettings& Other) const {
    return Model == Other.Model && SpringConstant == Other.SpringConstant && Gravity == Other.Gravity &&
           Damping == Other.Damping && Restitution == Other.Restitution && Scale == Other.Scale;
  }
  bool operator!=(const TPhysicsSettings& Other) const { return !(*this == Other); }
};

// The settings of the textbook model with every number at its default.
inline TPhysicsSettings NewtonPhysics() {
  TPhysicsSettings Settings;
  Settings.Model = TPhysicsModel::Newton;
  return Settings;
}

// The numbers of the textbook model, each with its key in the scene text,
// its Slovak name, its unit and the range it must lie in (both ends
// included).
enum class TPhysicsQuantity { SpringConstant, Gravity, Damping, Restitution, Scale };
struct TPhysicsQuantityInfo {
  TPhysicsQuantity Quantity;
  const char* Key;   // "k", "g", "b", "e", "S"
  const char* Name;  // "tuhosť pružín", ...
  const char* Unit;  // "N/m", "m/s²", "1/s", "" (e has none), "px/m"
  double Minimum;
  double Maximum;
  double TPhysicsSettings::*Field;
};
extern const std::array<TPhysicsQuantityInfo, 5> PhysicsQuantities;
const TPhysicsQuantityInfo& PhysicsQuantity(TPhysicsQuantity Quantity);

// Empty when Value may be the quantity's value, else the Slovak reason,
// "b (tlmenie) musí byť od 0 do 100 1/s, nie 150." (numbers with the user's
// decimal separator).
std::string PhysicsValueError(TPhysicsQuantity Quantity, double Value);
// Throws EConvertError with the reason of the first number out of range.
void CheckPhysicsSettings(const TPhysicsSettings& Settings);

// The gravity presets of the settings dialog.
struct TGravityPreset {
  const char* Name;  // "Zem", "Mesiac", "Mars", "Jupiter", "bez gravitácie"
  double Gravity;    // m/s²
};
extern const std::array<TGravityPreset, 5> GravityPresets;

// The model's name on the command line and in the scene text: "original",
// "newton"; ModelByName says false for any other text.
const char* ModelName(TPhysicsModel Model);
bool ModelByName(std::string_view Name, TPhysicsModel& Model);

// The settings as messages and the window show them: "pôvodný model", or
// "učebnicový model (k = 50 N/m, g = 9,81 m/s², b = 0 1/s, e = 0,8,
// S = 100 px/m)", with the user's decimal separator.
std::string PhysicsText(const TPhysicsSettings& Settings);

// The physics record that opens the scene text of a textbook-model scene,
//   %fyzika#newton#k#50#g#9.81#b#0#e#0.8#S#100#
// (reals with the user's decimal separator); empty for the original model,
// whose scene text is only its vertex records. A reader of vertex records
// alone refuses it at its first field, which is no number, so such a text is
// never taken for vertices.
std::string PhysicsRecord(const TPhysicsSettings& Settings);
// The record's first field, which tells it from a vertex record.
constexpr std::string_view PhysicsRecordTag = "fyzika";
// The longest record PhysicsRecord writes, for which the scene file limit
// keeps room (SceneFile.h).
constexpr int LongestPhysicsRecord = 1 + (6 + 1) + (8 + 1) + 5 * (1 + 1 + 22 + 1);
