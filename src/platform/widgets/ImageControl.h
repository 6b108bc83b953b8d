#pragma once
// The drawing area: a control that shows a bitmap and is itself the image
// the scene draws on. Its size is the control's size; its canvas is the
// bitmap's, whose size its owner sets (the first use of the canvas gives an
// empty bitmap the control's size). Whatever is drawn is shown at the next
// paint; every use of the canvas asks for one.
//
// Mouse input goes to three callbacks with coordinates in the control's
// pixels: presses of any button (the second press of a double click is one
// more press), moves with or without a button held (while a button is held
// after a press here, moves outside the control arrive too, with outside
// coordinates), and releases.
#include <QWidget>
#include <functional>

#include "platform/qt/BitmapImage.h"
#include "platform/core/Canvas.h"

class TImageControl : public QWidget, public TImage {
 public:
  using TMouseButtonEvent =
      std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
  using TMouseMoveEvent = std::function<void(Qt::KeyboardModifiers Shift, int X, int Y)>;

  explicit TImageControl(QWidget* Parent = nullptr);

  // The control's size (what the scene takes its bounds from).
  int Width() const override { return width(); }
  int Height() const override { return height(); }
  TCanvas& Canvas() override;

  // The bitmap shown; its size is set by the owner.
  TBitmapImage& Picture() { return FPicture; }

  // A dashed rectangle shown over the bitmap (a selection being drawn),
  // without touching the bitmap; a null rectangle shows none.
  void SetFrame(const QRect& Frame);
  const QRect& Frame() const { return FFrame; }

  TMouseButtonEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseButtonEvent OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  TBitmapImage FPicture;
  bool FRepaintAsked = false;  // an update() is on its way
  QRect FFrame;
};
