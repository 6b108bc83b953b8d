#pragma once
// "Presúvať vrcholy": a press on a vertex takes hold of it (a press on empty
// space keeps what is held), every move puts the held vertex at the pointer
// within the bounds and repaints, a release lets go. Press to release is one
// undo entry.
#include "window/tools/MouseTool.h"

class TMoveTool : public TMouseTool {
 public:
  using TMouseTool::TMouseTool;
  void MouseDown(const TMouseInput& Input) override;
  bool MouseMove(const TMouseInput& Input) override;
  void MouseUp(const TMouseInput& Input) override;
};
