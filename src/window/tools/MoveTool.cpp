/*
 * Tells three gestures apart at the press: carrying the marked vertices, dragging one vertex, or
 * drawing a selection frame. The document holds the state of the first two, the tool that of the
 * frame.
 */
#include "window/tools/MoveTool.h"

#include <algorithm>
#include <vector>

#include "window/SceneDocument.h"

void TMoveTool::MouseDown(const TMouseInput& Input) {
  const int Hit = FDocument.Scene().FindParticle(Input.X, Input.Y);
  if (Hit != -1 && FDocument.Scene().IsMarked(Hit)) {
    FDocument.BeginMoveMarked(Input.X, Input.Y);
  } else if (Hit != -1) {
    FDocument.BeginDrag(Hit);
  } else if (!FDocument.Dragging()) {
    FFraming = true;
    FFrom = FTo = QPoint(Input.X, Input.Y);
  }
}

bool TMoveTool::MouseMove(const TMouseInput& Input) {
  if (FDocument.MovingMarked()) {
    FDocument.MoveMarkedTo(Input.X, Input.Y);
    return true;
  }
  if (FFraming) {
    FTo = QPoint(Input.X, Input.Y);
    return false;  // the frame is drawn over the picture, which stays
  }
  FDocument.DragTo(Input.X, Input.Y);
  return true;  // also when nothing is held
}

void TMoveTool::MouseUp(const TMouseInput& Input) {
  if (FFraming) {
    FFraming = false;
    // The ends are compared, not the path: a frame drawn back to its starting point also clears
    // the marks.
    if (FTo == FFrom) {
      FDocument.Mark({});
    } else {
      // Normalized, so that a frame drawn up or to the left works too.
      const QRect Box = QRect(FFrom, FTo).normalized();
      const double Left = Box.left(), Right = Box.right(), Top = Box.top(), Bottom = Box.bottom();
      std::vector<int> Inside;
      // A marked vertex inside the frame is then listed twice.
      if (Input.Shift & Qt::ShiftModifier) Inside = FDocument.Marked();
      const std::vector<TParticles>& Particles = FDocument.Scene().Particles();
      for (std::size_t I = 0; I < Particles.size(); ++I) {
        const TVector& P = Particles[I].Position;
        if (Left <= P.X && P.X <= Right && Top <= P.Y && P.Y <= Bottom) Inside.push_back(int(I));
      }
      FDocument.Mark(std::move(Inside));
    }
  }
  // Both run at every release, also when neither gesture had begun.
  FDocument.EndMoveMarked();
  FDocument.EndDrag();
}
