#include "window/view/WindowZoom.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/widgets/ImageControl.h"

const std::vector<int>& TWindowZoom::Steps() {
  static const std::vector<int> Percents{100, 125, 150, 200, 300, 400};
  return Percents;
}

TWindowZoom::TWindowZoom(QMainWindow& Window, TImageControl& Image, std::function<void()> Refit)
    : FWindow(Window), FImage(Image), FRefit(std::move(Refit)) {}

double TWindowZoom::Percent() const { return FFullScreen ? FImage.Zoom() * 100 : FPercent; }

double TWindowZoom::FittingZoom(QSize World, QSize Room) {
  if (World.isEmpty() || Room.isEmpty()) return 1;
  return std::min(double(Room.width()) / World.width(), double(Room.height()) / World.height());
}

QSize TWindowZoom::WindowSizeFor(QSize World, double Zoom, QSize Window, QSize Image) {
  const QSize Shown(int(std::nearbyint(World.width() * Zoom)), int(std::nearbyint(World.height() * Zoom)));
  return Window - Image + Shown;
}

bool TWindowZoom::ZoomIn() {
  const auto& S = Steps();
  const auto Next = std::upper_bound(S.begin(), S.end(), FPercent);
  return Next != S.end() && ZoomTo(*Next);
}

bool TWindowZoom::ZoomOut() {
  const auto& S = Steps();
  const auto Next = std::lower_bound(S.begin(), S.end(), FPercent);
  return Next != S.begin() && ZoomTo(*(Next - 1));
}

bool TWindowZoom::ActualSize() { return ZoomTo(100); }

bool TWindowZoom::ZoomTo(int Percent) {
  if (FFullScreen) return false;
  if (Percent == FPercent) return true;
  const double Zoom = Percent / 100.0;
  const QSize World = FImage.World();
  const QSize Wanted = WindowSizeFor(World, Zoom, FWindow.size(), FImage.size());
  // The window with its frame must fit on its screen.
  const QSize Frame = FWindow.frameGeometry().size() - FWindow.geometry().size();
  if (const QScreen* Screen = FWindow.screen()) {
    const QRect Room = Screen->availableGeometry();
    if (Wanted.width() + Frame.width() > Room.width() || Wanted.height() + Frame.height() > Room.height()) {
      QApplication::beep();
      return false;
    }
  }
  if (FWindow.isMaximized()) FWindow.showNormal();
  FPercent = Percent;
  FImage.HoldWorld(World, true);
  FImage.SetZoom(Zoom);
  FWindow.resize(Wanted);
  // Kept inside the screen, its top left where it was as far as it can be.
  if (const QScreen* Screen = FWindow.screen()) {
    const QRect Room = Screen->availableGeometry();
    const QRect Outer = FWindow.frameGeometry();
    const int X = std::max(Room.left(), std::min(Outer.left(), Room.right() + 1 - Outer.width()));
    const int Y = std::max(Room.top(), std::min(Outer.top(), Room.bottom() + 1 - Outer.height()));
    if (X != Outer.left() || Y != Outer.top()) FWindow.move(X, Y);
  }
  // A window the window system has not resized yet shows the world held,
  // at the new zoom, until it has.
  FRefit();
  LetGoSoon();
  return true;
}

void TWindowZoom::EnterFullScreen() {
  if (FFullScreen) return;
  FFullScreen = true;
  FWasMaximized = FWindow.isMaximized();
  FImage.HoldWorld(FImage.World());
  FWindow.showFullScreen();
  Resized();
  FRefit();
}

void TWindowZoom::LeaveFullScreen() {
  if (!FFullScreen) return;
  FFullScreen = false;
  const QSize World = FImage.World();
  FImage.SetZoom(FPercent / 100.0);
  // Held until the window is back at its size.
  FImage.HoldWorld(World, true);
  if (FWasMaximized)
    FWindow.showMaximized();
  else
    FWindow.showNormal();
  FRefit();
  LetGoSoon();
}

void TWindowZoom::LetGoSoon() {
  // Once the window system has had the time to give the window its size:
  // if it gave another one (a window manager's limit), the world follows
  // the drawing area as at any resize.
  QTimer::singleShot(SettleMilliseconds, &FWindow, [this, Generation = ++FGeneration] {
    if (Generation != FGeneration || FFullScreen || !FImage.WorldHeld()) return;
    FImage.HoldWorld(QSize());
    FRefit();
  });
}

void TWindowZoom::Resized() {
  if (!FFullScreen || !FImage.WorldHeld()) return;
  FImage.SetZoom(std::max(0.25, FittingZoom(FImage.World(), FImage.size())));
}
