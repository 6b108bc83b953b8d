#include "window/view/MotionView.h"

#include "window/SceneDocument.h"

TMotionView::TMotionView(TSceneDocument& Document, double Dt) : FDocument(Document), FOverlay(Dt) {
  FDocument.Scene().SetOverlay(&FOverlay);
}

TMotionView::~TMotionView() { FDocument.Scene().SetOverlay(nullptr); }

std::vector<int> TMotionView::Traced() const {
  if (!FDocument.Marked().empty()) return FDocument.Marked();
  const int Inspected = FDocument.Inspected();
  return Inspected >= 0 ? std::vector<int>{Inspected} : std::vector<int>();
}

void TMotionView::Stepped() { FOverlay.Record(FDocument.Scene(), Traced()); }

bool TMotionView::StartAfresh() {
  if (!FOverlay.Paths()) return false;
  FOverlay.ClearPaths();
  Stepped();
  return true;
}

void TMotionView::SetPaths(bool On) {
  FOverlay.SetPaths(On);
  // The path starts where the vertices stand.
  Stepped();
}

void TMotionView::SetVelocities(bool On) { FOverlay.SetVelocities(On); }
