#include "platform/widgets/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/core/VectorState.h"

namespace {

// The pixel under the pointer, in the control's coordinates.
QPoint PixelAt(const QMouseEvent* Event) {
  const QPointF P = Event->position();
  return QPoint(int(std::floor(P.x())), int(std::floor(P.y())));
}

}  // namespace

TImageControl::TImageControl(QWidget* Parent) : QWidget(Parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  // The bitmap covers the control; nothing behind it needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TCanvas& TImageControl::Canvas() {
  if (FPicture.Width() == 0 || FPicture.Height() == 0) FPicture.SetSize(width(), height());
  // The scene asks for the canvas many times per picture: one update is enough.
  if (!FRepaintAsked) {
    FRepaintAsked = true;
    update();
  }
  return FPicture.Canvas();
}

void TImageControl::paintEvent(QPaintEvent*) {
  FRepaintAsked = false;
  {
    QPainter Painter(this);
    const QImage& Bitmap = FPicture.Bitmap();
    Painter.drawImage(0, 0, Bitmap);
    // Parts of the control the bitmap does not cover (only until the owner
    // sizes it) show the window's face colour.
    const QRegion Rest = QRegion(rect()) - QRegion(Bitmap.rect());
    for (const QRect& R : Rest) Painter.fillRect(R, palette().color(QPalette::Window));
    if (!FFrame.isNull()) {
      // Drawn on the control, over the bitmap, which it leaves as it is.
      QPen Pen(Qt::black);
      Pen.setStyle(Qt::DashLine);
      Painter.setPen(Pen);
      Painter.setBrush(Qt::NoBrush);
      Painter.drawRect(FFrame.normalized());
    }
  }
  ClearVectorState();  // the next tick's step runs at full speed
}

void TImageControl::SetFrame(const QRect& Frame) {
  if (Frame == FFrame) return;
  FFrame = Frame;
  update();
}

void TImageControl::mousePressEvent(QMouseEvent* Event) {
  const QPoint P = PixelAt(Event);
  if (OnMouseDown) OnMouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
}

void TImageControl::mouseDoubleClickEvent(QMouseEvent* Event) { mousePressEvent(Event); }

void TImageControl::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint P = PixelAt(Event);
  if (OnMouseMove) OnMouseMove(Event->modifiers(), P.x(), P.y());
}

void TImageControl::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint P = PixelAt(Event);
  if (OnMouseUp) OnMouseUp(Event->button(), Event->modifiers(), P.x(), P.y());
}
