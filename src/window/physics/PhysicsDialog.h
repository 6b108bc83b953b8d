#pragma once
// "Animácia → Fyzika…": the scene's model of motion (the original one, or
// the textbook one) and the textbook model's numbers, each with its unit,
// gravity also from presets (Zem, Mesiac, Mars, Jupiter, bez gravitácie).
// OK checks every number (with the user's decimal separator) and keeps the
// dialog open with the Slovak reason of the first one that does not do, its
// field focused; Settings() is then what the fields give.
#include <QDialog>
#include <array>

#include "scene/Physics.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TPhysicsDialog : public QDialog {
 public:
  TPhysicsDialog(QWidget* Parent, const TPhysicsSettings& Settings);

  // The settings accepted (the ones given until OK accepts).
  const TPhysicsSettings& Settings() const { return FSettings; }

  void accept() override;

  QComboBox* Model;    // "pôvodný", "učebnicový"
  std::array<QLineEdit*, PhysicsQuantities.size()> Numbers;  // in the order of PhysicsQuantities
  QComboBox* Presets;  // a gravity to put in the field of g
  QLabel* Error;       // the reason OK did not accept, or hidden

 private:
  // The numbers can be typed only for the textbook model.
  void ModelChosen();
  TPhysicsSettings FSettings;
};
