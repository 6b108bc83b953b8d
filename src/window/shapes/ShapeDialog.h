#pragma once
// "Vložiť tvar": a dialog that sets up one of the ready shapes (a grid or
// cloth, a chain, a ring, a truss bridge) with a live preview. The fields
// start at the shapes' defaults (Shapes.h); Shape() is what they give.
#include <QDialog>

#include "shapes/Shapes.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QStackedWidget;
class QLabel;

// Draws a shape scaled into the widget: springs, then vertices (fixed ones
// green), or the message of the first parameter out of range; below them a
// note on what the generator chose itself (a wheel's heavier centre).
class TShapePreview : public QWidget {
 public:
  explicit TShapePreview(QWidget* Parent = nullptr);
  void SetShape(const TShape& Shape);
  QSize sizeHint() const override { return {260, 200}; }
  const QString& Error() const { return FError; }
  const QString& Note() const { return FNote; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  std::vector<TParticles> FVertices;
  QString FError;
  QString FNote;
};

class TShapeDialog : public QDialog {
 public:
  explicit TShapeDialog(QWidget* Parent = nullptr);

  // The shape the fields give now.
  TShape Shape() const;

  // The fields, by shape (the page of ShapeKind shown).
  QComboBox* ShapeKind;  // "Mriežka (látka)", "Reťaz", "Kruh", "Priehradový most"
  QSpinBox* GridColumns;
  QSpinBox* GridRows;
  QDoubleSpinBox* GridSpacing;
  QDoubleSpinBox* GridMass;
  QComboBox* GridFixed;      // the top row, the top corners, none
  QComboBox* GridDiagonals;  // none, one way, both ways
  QSpinBox* ChainVertices;
  QDoubleSpinBox* ChainSpacing;
  QDoubleSpinBox* ChainMass;
  QComboBox* ChainFixed;  // the first end, both ends, none
  QSpinBox* RingVertices;
  QDoubleSpinBox* RingRadius;
  QDoubleSpinBox* RingMass;
  QCheckBox* RingSpokes;
  QSpinBox* BridgePanels;
  QDoubleSpinBox* BridgeWidth;
  QDoubleSpinBox* BridgeHeight;
  QDoubleSpinBox* BridgeMass;
  TShapePreview* Preview;

 private:
  void UpdatePreview();
  QStackedWidget* FPages;
};
