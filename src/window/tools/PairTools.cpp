/*
 * Collects two vertices over two presses, with the first kept in the document, and hands them to
 * the derived tool's Pair.
 */
#include "window/tools/PairTools.h"

#include "window/SceneDocument.h"

void TPairTool::MouseDown(const TMouseInput& Input) {
  const int Hit = FDocument.Scene().FindParticle(Input.X, Input.Y);
  if (Hit == -1) return;
  const int Selected = FDocument.Selected();
  if (Selected == -1) {
    FDocument.Select(Hit);
    return;
  }
  // Pressing the same vertex twice passes it as both ends.
  Pair(Selected, Hit);
  FDocument.Select(-1);
}

void TConnectTool::Pair(int First, int Second) {
  FDocument.Connect(First, Second, FSettings.NewSpringRestLength(First, Second));
}

void TDisconnectTool::Pair(int First, int Second) { FDocument.Disconnect(First, Second); }
