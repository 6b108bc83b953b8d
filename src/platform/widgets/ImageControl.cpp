#include "platform/widgets/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/widgets/ErrorGuard.h"

#include "platform/core/VectorState.h"

namespace {

// Runs Do with Flag During, and leaves Flag After, also when Do throws.
template <class TDo>
void Flagged(bool& Flag, TDo&& Do, bool During = true, bool After = false) {
  Flag = During;
  try {
    Do();
  } catch (...) {
    Flag = After;
    throw;
  }
  Flag = After;
}

}  // namespace

QPoint TImageControl::UnitAt(const QMouseEvent* Event) const {
  const QPointF P = Event->position() - QPointF(PictureOrigin());
  if (FZoom == 1) return QPoint(int(std::floor(P.x())), int(std::floor(P.y())));
  // The unit under the middle of the control's pixel under the pointer.
  return QPoint(int(std::floor((std::floor(P.x()) + 0.5) / FZoom)), int(std::floor((std::floor(P.y()) + 0.5) / FZoom)));
}

QSize TImageControl::World() const {
  if (!FHeldWorld.isEmpty()) return FHeldWorld;
  if (FZoom == 1) return size();
  return QSize(int(std::nearbyint(width() / FZoom)), int(std::nearbyint(height() / FZoom)));
}

void TImageControl::SetZoom(double Zoom) {
  if (!(Zoom > 0) || !std::isfinite(Zoom)) return;
  FZoom = Zoom;
}

void TImageControl::HoldWorld(QSize World, bool Until) {
  FHeldWorld = World;
  FHeldUntilSized = Until;
}

void TImageControl::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The control has grown (or shrunk) to the held world at the zoom: from
  // now on its size tells the world again, the same one.
  if (FHeldUntilSized && !FHeldWorld.isEmpty() &&
      size() == QSize(int(std::nearbyint(FHeldWorld.width() * FZoom)), int(std::nearbyint(FHeldWorld.height() * FZoom)))) {
    FHeldWorld = QSize();
    FHeldUntilSized = false;
  }
}

void TImageControl::SizePicture() {
  FRatio = devicePixelRatioF();
  const QSize Units = World();
  // The control's own pixels on the screen, all of them (at a ratio of 1.5
  // an odd number of units is a pixel more than their size rounded), unless
  // the world is held.
  FPicture.SetSize(Units.width(), Units.height(), Scale(),
                   FHeldWorld.isEmpty() ? (QSizeF(size()) * FRatio).toSize() : QSize());
}

QPoint TImageControl::PictureOrigin() const {
  if (FHeldWorld.isEmpty()) return QPoint(0, 0);
  // The held world in the middle of the control.
  const QSize Shown(int(std::nearbyint(FHeldWorld.width() * FZoom)), int(std::nearbyint(FHeldWorld.height() * FZoom)));
  return QPoint(std::max(0, (width() - Shown.width()) / 2), std::max(0, (height() - Shown.height()) / 2));
}

const QImage& TImageControl::UnitPicture() {
  MakeLatest();
  if (FPicture.Scale() == 1 || !OnRedraw) return FPicture.Bitmap();
  FUnitPicture.SetSize(FPicture.Width(), FPicture.Height());
  Flagged(FDrawingUnit, OnRedraw);
  return FUnitPicture.Bitmap();
}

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
  const bool Held = FControl.FHeld;
  FControl.FHeld = false;
  // A tick that made its picture shows it now, while its paint can still
  // come before the next tick (which would otherwise find the picture
  // stale and make it again); a failure is reported by the paint.
  if (!Held && FControl.FRepaintAsked && std::uncaught_exceptions() == FUncaught) {
    try {
      FControl.ShowChanged();
    } catch (...) {
      FControl.update();
    }
  }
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
  Flagged(FHeld, OnRedraw, false, FHeld);
  if (!FPainting && FRepaintAsked) ShowChanged();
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
  if (FDrawingUnit) return FUnitPicture.Canvas();
  if (FPicture.Width() == 0 || FPicture.Height() == 0) SizePicture();
  // The scene asks for the canvas many times per picture: one showing is
  // enough, once the picture is drawn, of what it changed.
  if (!FRepaintAsked) {
    FRepaintAsked = true;
    QMetaObject::invokeMethod(this, [this] { Guarded(this, [this] { ShowChanged(); }); }, Qt::QueuedConnection);
  }
  return FPicture.Canvas();
}

QRegion TImageControl::TakeChanged() {
  const TQtCanvas::TChanged Changed = FPicture.Canvas().TakeChanged();
  if (Changed.All) return QRegion(rect());
  QRegion Region;
  const QPoint Origin = PictureOrigin();
  for (const TPixelBox& Box : Changed.Boxes) {
    // The control's pixels that show any of the box's bitmap pixels.
    const int L = int(std::floor(double(Box.L) / FRatio)), T = int(std::floor(double(Box.T) / FRatio));
    const int R = int(std::ceil(double(Box.R) / FRatio)), B = int(std::ceil(double(Box.B) / FRatio));
    Region += QRect(QPoint(L, T) + Origin, QPoint(R - 1, B - 1) + Origin);
  }
  return Region;
}

void TImageControl::ShowChanged() {
  FRepaintAsked = false;
  // A hidden window's picture is drawn and shown whole when it is painted.
  if (!isVisible()) {
    update();
    return;
  }
  FPicture.Bitmap();
  const QRegion Changed = TakeChanged();
  if (!Changed.isEmpty()) update(Changed);
}

void TImageControl::paintEvent(QPaintEvent* Event) {
  // A picture made for this paint asks for no other; what it changed
  // beyond this paint's region is shown next.
  Flagged(FPainting, [this] { Flagged(FRepaintAsked, [this] { MakeLatest(); }); });
  FPicture.Bitmap();
  const QRegion Beyond = TakeChanged() - Event->region();
  if (!Beyond.isEmpty()) update(Beyond);
  // A screen of another pixel ratio (the window moved to it): the picture
  // is made again for its pixels.
  if (devicePixelRatioF() != FRatio && FPicture.Width() > 0) {
    SizePicture();
    if (OnRedraw) OnRedraw();
  }
  {
    QPainter Painter(this);
    const QImage& Bitmap = FPicture.Bitmap();
    const QPoint Origin = PictureOrigin();
    QRect Covered;
    if (FRatio == 1) {
      Painter.drawImage(Origin, Bitmap);
      Covered = QRect(Origin, Bitmap.size());
    } else {
      // Pixel for pixel on the screen: the same pixels, told their ratio
      // (a view of them, not a copy).
      QImage View(const_cast<uchar*>(Bitmap.constBits()), Bitmap.width(), Bitmap.height(), Bitmap.bytesPerLine(),
                  Bitmap.format());
      View.setDevicePixelRatio(FRatio);
      Painter.drawImage(Origin, View);
      Covered = QRect(Origin, (QSizeF(Bitmap.size()) / FRatio).toSize());
    }
    // Parts of the control the bitmap does not cover (until the owner sizes
    // it, and beside a held world) show the window's face colour.
    const QRegion Rest = QRegion(rect()) - QRegion(Covered);
    for (const QRect& R : Rest) Painter.fillRect(R, palette().color(QPalette::Window));
    if (!FFrame.isNull()) {
      // Drawn on the control, over the bitmap, which it leaves as it is.
      QPen Pen(Qt::black);
      Pen.setStyle(Qt::DashLine);
      Painter.setPen(Pen);
      Painter.setBrush(Qt::NoBrush);
      QRect Frame = FFrame.normalized();
      if (FZoom != 1 || !Origin.isNull()) {
        const auto At = [&](int V) { return int(std::nearbyint(V * FZoom)); };
        Frame = QRect(QPoint(At(Frame.left()), At(Frame.top())) + Origin,
                      QPoint(At(Frame.right()), At(Frame.bottom())) + Origin);
      }
      Painter.drawRect(Frame);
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
  const QPoint P = UnitAt(Event);
  // Beside a held world (full screen) the control shows no scene: a press
  // there, and its release, do nothing.
  FPressBeside = !FHeldWorld.isEmpty() && !QRect(QPoint(0, 0), FHeldWorld).contains(P);
  if (FPressBeside) return;
  if (OnMouseDown) OnMouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
}

void TImageControl::mouseDoubleClickEvent(QMouseEvent* Event) { mousePressEvent(Event); }

void TImageControl::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint P = UnitAt(Event);
  if (OnMouseMove) OnMouseMove(Event->modifiers(), P.x(), P.y());
}

void TImageControl::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint P = UnitAt(Event);
  if (std::exchange(FPressBeside, false)) return;
  if (OnMouseUp) OnMouseUp(Event->button(), Event->modifiers(), P.x(), P.y());
}
