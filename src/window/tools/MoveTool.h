#pragma once
// "Presúvať vrcholy": a press on a vertex that is not marked takes hold of
// it, every move puts the held vertex at the pointer within the bounds and
// repaints, a release lets go; press to release is one undo entry. A press
// on a marked vertex takes hold of every marked vertex, and moves carry them
// together (one entry too). A press on empty space, while nothing is held,
// starts a selection frame: the vertices inside it at the release become
// the marked ones (with Shift they are added to them); a press and release
// on empty space without a move between clears the marks.
#include "window/tools/MouseTool.h"

class TMoveTool : public TMouseTool {
 public:
  using TMouseTool::TMouseTool;
  void MouseDown(const TMouseInput& Input) override;
  bool MouseMove(const TMouseInput& Input) override;
  void MouseUp(const TMouseInput& Input) override;
  QString Caption() const override { return QStringLiteral("Presúvať vrcholy"); }
  // The selection frame being drawn, from the press to the pointer.
  QRect Overlay() const override { return FFraming ? QRect(FFrom, FTo) : QRect(); }

 private:
  bool FFraming = false;
  QPoint FFrom;
  QPoint FTo;
};
