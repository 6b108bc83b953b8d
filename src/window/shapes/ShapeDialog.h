#pragma once
// "Vložiť tvar": a dialog that sets up one of the ready shapes (a grid or
// cloth, a chain, a ring, a truss bridge) with a live preview. The fields
// start at the shapes' defaults (Shapes.h), and then at what they held when
// the dialog last closed over the same window; Shape() is what they give.
// OK hands the shape to Insert; a shape Insert refuses keeps the dialog
// open, with the reason under the fields.
#include <QDialog>
#include <functional>

#include "shapes/Shapes.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QStackedWidget;
class QLabel;
class TNumberBox;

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

  // Puts the shape into the scene, or raises an Exception that says why not.
  std::function<void(const TShape&)> Insert;
  void accept() override;
  void done(int Result) override;

  // The fields, by shape (the page of ShapeKind shown).
  QComboBox* ShapeKind;  // "Mriežka (látka)", "Reťaz", "Kruh", "Priehradový most"
  QSpinBox* GridColumns;
  QSpinBox* GridRows;
  TNumberBox* GridSpacing;
  TNumberBox* GridMass;
  QComboBox* GridFixed;      // the top row, the top corners, none
  QComboBox* GridDiagonals;  // none, one way, both ways
  QSpinBox* ChainVertices;
  TNumberBox* ChainSpacing;
  TNumberBox* ChainMass;
  QComboBox* ChainFixed;  // the first end, both ends, none
  QSpinBox* RingVertices;
  TNumberBox* RingRadius;
  TNumberBox* RingMass;
  QCheckBox* RingSpokes;
  QSpinBox* BridgePanels;
  TNumberBox* BridgeWidth;
  TNumberBox* BridgeHeight;
  TNumberBox* BridgeMass;
  TShapePreview* Preview;
  QLabel* Message;  // why the last OK was refused; empty otherwise

 private:
  void UpdatePreview();
  void Remember() const;
  void Recall();
  QStackedWidget* FPages;
};
