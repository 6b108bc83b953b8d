#pragma once
// The drawing area: a control that shows a bitmap and is itself the image
// the scene draws on. Its size is the control's size; its canvas is the
// bitmap's, whose size its owner sets (the first use of the canvas gives an
// empty bitmap the control's size). Whatever is drawn is shown at the next
// paint: a picture, once drawn, asks for a repaint of what it changed (the
// canvas tells the boxes), at the end of the tick or refresh that made it,
// else from the event loop.
//
// Pictures at the screen's pace: the animation's ticks come faster than a
// screen refreshes (200 a second against some 60), so a tick that runs
// while a TScreenPaced of the control lives is told that the control does
// not paint now (Paints() false: the scene lists and rasterises nothing)
// when a picture has been made less than one refresh of the control's
// screen before; at the next refresh the control has the picture made from
// the scene as it then stands (OnRedraw), which is the latest tick's. So at
// most one picture a refresh is made and shown, and a stopped animation's
// last tick is shown within one refresh. Whatever reads the picture
// (Picture(), a paint of the control, a grab) gets it made first, so a
// recording, a test or a hidden window that is shown again sees the
// latest tick's exact picture. Every other drawing (an edit, a single
// step, a load) is made and shown at once, as before.
//
// Mouse input goes to three callbacks with coordinates in the units of the
// drawing (the control's pixels at zoom 1): presses of any button (the
// second press of a double click is one more press), moves with or without
// a button held (while a button is held after a press here, moves outside
// the control arrive too, with outside coordinates), and releases.
//
// Zoom and the screen's pixels: the drawing is made at Scale() = the
// screen's device pixel ratio times Zoom() bitmap pixels a unit, and shown
// pixel for pixel on the screen. The units the scene sees (Width(),
// Height(): the bounds its step uses) are the control's size divided by the
// zoom; while the world is held (HoldWorld), they stay as they were
// whatever the control's size, and the picture lies in the middle of the
// control, the rest of it in the window's face colour, where a press (and
// its release) does nothing.
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "platform/qt/BitmapImage.h"
#include "platform/core/Canvas.h"

class TImageControl : public QWidget, public TImage {
 public:
  using TMouseButtonEvent =
      std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
  using TMouseMoveEvent = std::function<void(Qt::KeyboardModifiers Shift, int X, int Y)>;

  explicit TImageControl(QWidget* Parent = nullptr);

  // The size in units of the drawing (what the scene takes its bounds
  // from): the control's size at zoom 1.
  int Width() const override { return World().width(); }
  int Height() const override { return World().height(); }
  QSize World() const;

  // Units of the drawing to the control's pixels (1 by default), and the
  // bitmap's pixels to each unit: that times the screen's device pixel ratio.
  double Zoom() const { return FZoom; }
  double Scale() const { return FZoom * FRatio; }
  // Sets the zoom; the picture is sized and made again at the next
  // SizePicture.
  void SetZoom(double Zoom);
  // Keeps the world at World (while not empty) whatever the control's size
  // until it is let go (an empty size); a control as large as the world at
  // the zoom lets it go by itself when Until is true.
  void HoldWorld(QSize World, bool Until = false);
  bool WorldHeld() const { return !FHeldWorld.isEmpty(); }
  // Gives the bitmap the world's size at the present scale (the screen's
  // pixel ratio read again), keeping what fits.
  void SizePicture();
  // Where the picture's top left corner lies in the control.
  QPoint PictureOrigin() const;

  // The latest picture at one bitmap pixel a unit (what recordings keep):
  // the bitmap itself at scale 1, else the scene drawn again (OnRedraw)
  // into a picture of its own.
  const QImage& UnitPicture();
  TCanvas& Canvas() override;
  // False while a paced tick's picture waits for the screen's next refresh.
  bool Paints() const override { return !FHeld; }

  // The bitmap shown, with the latest picture made; its size is set by the
  // owner.
  TBitmapImage& Picture();

  // Makes the picture again from the scene as it stands (the scene's
  // Draw); set by the owner. Without it, no picture is held back.
  std::function<void()> OnRedraw;

  // For the life of one animation tick: its picture is made now only when
  // the screen's next refresh is due, else at that refresh.
  class TScreenPaced {
   public:
    explicit TScreenPaced(TImageControl& Control);
    ~TScreenPaced();
    TScreenPaced(const TScreenPaced&) = delete;
    TScreenPaced& operator=(const TScreenPaced&) = delete;

   private:
    TImageControl& FControl;
    int FUncaught;  // exceptions on their way when the tick began
  };

  // Seconds from one refresh of the control's screen to the next.
  double RefreshPeriod() const;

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
  void resizeEvent(QResizeEvent* Event) override;

 private:
  using TClock = std::chrono::steady_clock;
  // Makes the picture held back, if any.
  void MakeLatest();
  // The control's pixels that show what the picture's drawing changed since
  // last asked (all of it when the canvas cannot tell).
  QRegion TakeChanged();
  // After a picture is listed: drawn, and what it changed shown.
  void ShowChanged();
  // The refresh due: the held picture made and shown.
  void RefreshDue();

  // The unit of the drawing under the pointer.
  QPoint UnitAt(const QMouseEvent* Event) const;

  TBitmapImage FPicture;
  TBitmapImage FUnitPicture;  // the picture at scale 1 when the scale is another
  bool FDrawingUnit = false;  // the scene draws into FUnitPicture now
  double FZoom = 1;
  double FRatio = 1;          // the screen's device pixel ratio the picture was sized for
  QSize FHeldWorld;           // the world held, or empty
  bool FHeldUntilSized = false;
  bool FPressBeside = false;  // the last press was beside the held world's picture
  bool FRepaintAsked = false;  // a picture waits to be shown (ShowChanged)
  bool FPainting = false;      // in paintEvent
  QRect FFrame;
  bool FHeld = false;   // a paced tick runs whose picture waits
  bool FStale = false;  // the picture shown is older than the scene's last tick
  TClock::time_point FNextRefresh{};  // when the next picture may be made
  QTimer FRefresh;                    // at FNextRefresh, while a picture waits
};
