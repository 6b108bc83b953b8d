#include "platform/widgets/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/widgets/ErrorGuard.h"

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
  FRefresh.setSingleShot(true);
  FRefresh.setTimerType(Qt::PreciseTimer);
  connect(&FRefresh, &QTimer::timeout, this, [this] { Guarded(this, [this] { RefreshDue(); }); });
}

TBitmapImage& TImageControl::Picture() {
  MakeLatest();
  return FPicture;
}

double TImageControl::RefreshPeriod() const {
  const QScreen* Screen = screen();
  const double Rate = Screen != nullptr ? double(Screen->refreshRate()) : 0;
  // A screen that tells no rate (or an absurd one) is taken for 60 hertz.
  return Rate >= 10 && Rate <= 1000 ? 1 / Rate : 1.0 / 60;
}

TImageControl::TScreenPaced::TScreenPaced(TImageControl& Control)
    : FControl(Control), FUncaught(std::uncaught_exceptions()) {
  if (!Control.OnRedraw) return;
  const TClock::time_point Now = TClock::now();
  const auto Period = std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(Control.RefreshPeriod()));
  if (Now >= Control.FNextRefresh) {
    // Due: this tick's picture is made now, and the refreshes after it
    // keep to the period (one long behind starts over from now).
    Control.FNextRefresh = Now - Control.FNextRefresh < Period ? Control.FNextRefresh + Period : Now + Period;
    Control.FStale = false;
    Control.FRefresh.stop();
    return;
  }
  Control.FHeld = true;
  Control.FStale = true;
  if (!Control.FRefresh.isActive()) {
    const auto Wait = std::chrono::ceil<std::chrono::milliseconds>(Control.FNextRefresh - Now);
    Control.FRefresh.start(int(Wait.count()));
  }
}

TImageControl::TScreenPaced::~TScreenPaced() {
  FControl.FHeld = false;
  // A tick that failed may have drawn nothing: the picture of the scene as
  // the failure left it is made at the refresh.
  if (std::uncaught_exceptions() > FUncaught && FControl.OnRedraw) {
    FControl.FStale = true;
    if (!FControl.FRefresh.isActive()) FControl.FRefresh.start(0);
  }
}

void TImageControl::MakeLatest() {
  if (!FStale || !OnRedraw) return;
  FStale = false;
  const bool Held = std::exchange(FHeld, false);
  try {
    OnRedraw();
  } catch (...) {
    FHeld = Held;
    throw;
  }
  FHeld = Held;
}

void TImageControl::RefreshDue() {
  if (!FStale) return;
  // A hidden or minimised window shows nothing: its picture is made when
  // it is painted again.
  if (!isVisible() || (window() != nullptr && window()->isMinimized())) return;
  const auto Period = std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(RefreshPeriod()));
  const TClock::time_point Now = TClock::now();
  FNextRefresh = Now - FNextRefresh < Period ? FNextRefresh + Period : Now + Period;
  MakeLatest();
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
  // A picture made for this paint asks for no other.
  FRepaintAsked = true;
  try {
    MakeLatest();
  } catch (...) {
    FRepaintAsked = false;
    throw;
  }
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
