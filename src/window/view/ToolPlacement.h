#pragma once
// Where the tool windows (the inspector, the plot, the guide, ...) open:
// inside the screen's available area, outside the drawing area where there
// is room, else beside it over the control column, and never beyond the
// screen. Once shown, a window stays where the user puts it for the rest of
// the run, also when it is hidden and shown again or made anew.
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// What a tool window is placed among, all in the screen's coordinates.
struct TToolRoom {
  QRect Screen;               // the screen's available area
  QRect Main;                 // the main window, with its frame
  QRect Drawing;              // the drawing area
  std::vector<QRect> Others;  // the other tool windows shown, with their frames
};

// The frame of a tool window that would like the size Wanted and can be
// made as small as Least: inside Room.Screen (shrunk to it if it is larger);
// covering as little of the drawing area as it can (nothing where the
// screen has room), then as little of the other tool windows, then keeping
// its size, then covering as little of the main window, and then as near
// as it can be to the right of the main window, level with its top.
QRect PlaceToolWindow(const TToolRoom& Room, QSize Wanted, QSize Least);

class QWidget;

// Places the tool windows of a main window by PlaceToolWindow when each is
// first shown, and keeps them where the user leaves them: a window shown
// again, or made again under the same object name, opens where it was. A
// window the user has not moved is placed again when the main window
// changes its size (a zoom, full screen), so that it stays off the drawing
// area as it grows.
class TToolPlacer : public QObject {
 public:
  // Drawing: the main window's drawing area. Both outlive the placer (it is
  // a child of Main).
  TToolPlacer(QWidget* Main, QWidget* Drawing);

  // Tool, a window of the main window with an object name, is placed from
  // now on.
  void Manage(QWidget* Tool);

  // The room Tool would be placed in now.
  TToolRoom RoomFor(const QWidget* Tool) const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Place(QWidget* Tool);
  // Tool by PlaceToolWindow, wherever it was.
  void PlaceAfresh(QWidget* Tool);
  // The shown windows the user has not moved, placed afresh.
  void FollowMain();

  QWidget* FMain;
  QWidget* FDrawing;
  std::vector<QPointer<QWidget>> FTools;
  QHash<QString, QPoint> FLeftAt;  // where each window's frame was when last hidden
  QHash<QString, QPoint> FPlacedAt;  // where the placer last put each window
};
