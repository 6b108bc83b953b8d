#include "window/tools/MoveTool.h"

#include "window/SceneDocument.h"

void TMoveTool::MouseDown(const TMouseInput& Input) {
  const int Hit = FDocument.Scene().FindParticle(Input.X, Input.Y);
  if (Hit != -1) FDocument.BeginDrag(Hit);
}

bool TMoveTool::MouseMove(const TMouseInput& Input) {
  FDocument.DragTo(Input.X, Input.Y);
  return true;  // also when nothing is held
}

void TMoveTool::MouseUp(const TMouseInput&) { FDocument.EndDrag(); }
