/*
 * Keeps the motion overlay's recorded positions in line with the scene document's step counter.
 * Each step records the traced vertices; a change without a step trims or clears the paths by
 * comparing the counter with FRecordedAt and the vertices with those traced, then records again if
 * nothing is left.
 */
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

// The reference points at the document's marks or at FInspected, which the next call may refill,
// so use it at once.
const std::vector<int>& TMotionView::TracedNow() {
  if (!FDocument.Marked().empty()) return FDocument.Marked();
  const int Inspected = FDocument.Inspected();
  FInspected.clear();
  if (Inspected >= 0) FInspected.push_back(Inspected);
  return FInspected;
}

void TMotionView::Stepped() {
  FOverlay.Record(FDocument.Scene(), TracedNow());
  FRecordedAt = FDocument.Steps();
}

void TMotionView::Changed(TSceneChanges Changes) {
  if (Changes & TSceneChange::Step) {
    Stepped();
    return;
  }
  if (!FOverlay.Paths()) return;
  // Put back some steps, the paths end where the vertices are now; put
  // forward (the timeline), they start again there.
  const long long Now = FDocument.Steps();
  // Recorded at step 10 and now at 7, the 3 newest positions go.
  if (Now < FRecordedAt) FOverlay.DropNewest(FRecordedAt - Now);
  if (Now > FRecordedAt || !FOverlay.Traces(FDocument.Scene(), TracedNow())) FOverlay.ClearPaths();
  FRecordedAt = Now;
  if (FOverlay.History().Rows() == 0) Stepped();
}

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
