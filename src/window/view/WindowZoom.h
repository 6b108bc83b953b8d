#pragma once
// The zoom of the drawing area ("Zobraziť → Zväčšiť", "Zmenšiť",
// "Skutočná veľkosť") and full screen ("Celá obrazovka"): the world (the
// bounds the step uses) keeps its size; only its units grow on the screen.
//
// A zoom step resizes the window so that the drawing area is the world
// times the zoom (the controls keep their size), within the screen's
// available area: a step whose window would not fit is not taken. Full
// screen fills the screen, with the world shown at the largest zoom that
// fits beside the controls, which stay where they are; leaving it brings
// back the window and the zoom it had. Resizing the window by hand (or
// maximising it) resizes the world, at the zoom it has, as before.
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QMainWindow;
class TImageControl;

class TWindowZoom {
 public:
  // The zoom steps, in per cent of the world's units.
  static const std::vector<int>& Steps();

  // Window: the main window, whose drawing area Image is; Refit sizes the
  // picture and the scene's bounds to the drawing area and repaints, as a
  // resize of the window does.
  TWindowZoom(QMainWindow& Window, TImageControl& Image, std::function<void()> Refit);

  // How long a window system may take to give the window its new size.
  static constexpr int SettleMilliseconds = 1000;

  // The next step up or down from the present zoom, or 100 %; false when
  // the step is not taken (none left, the window would not fit on its
  // screen, or full screen, whose zoom is its own).
  bool ZoomIn();
  bool ZoomOut();
  bool ActualSize();
  // Zoom in per cent; in full screen the one that fits.
  double Percent() const;

  bool FullScreen() const { return FFullScreen; }
  void EnterFullScreen();
  void LeaveFullScreen();
  void ToggleFullScreen() { FFullScreen ? LeaveFullScreen() : EnterFullScreen(); }

  // Called at every resize of the window's client area, before the
  // picture is sized: in full screen, the zoom that fits the area.
  void Resized();

  // The largest zoom at which a world of World units fits into Room
  // pixels.
  static double FittingZoom(QSize World, QSize Room);
  // The window's size for the drawing area to show World at Zoom, the
  // window being Window large with a drawing area of Image now.
  static QSize WindowSizeFor(QSize World, double Zoom, QSize Window, QSize Image);

 private:
  bool ZoomTo(int Percent);
  // Lets the world held go after SettleMilliseconds, unless it is held again.
  void LetGoSoon();

  QMainWindow& FWindow;
  TImageControl& FImage;
  std::function<void()> FRefit;
  int FGeneration = 0;  // of the holds let go later
  int FPercent = 100;       // the step, outside full screen
  bool FFullScreen = false;
  bool FWasMaximized = false;
};
