#pragma once
// "Zobraziť → Dráhy" and "Zobraziť → Vektory rýchlosti" in the window: the
// motion overlay (scene/MotionOverlay.h) drawn over the scene,
// the paths of the marked vertices, or of the inspected one when none is
// marked, recorded at every step. A step back or a move on the timeline takes
// back as many of the newest positions as steps; other vertices traced, or
// the scene put elsewhere by undo or redo, start the paths again.
#include <vector>

#include "scene/MotionOverlay.h"
#include "window/SceneDocument.h"

class TMotionView {
 public:
  // Draws over Document's scene from now on; Dt is the step's time.
  TMotionView(TSceneDocument& Document, double Dt);
  ~TMotionView();
  TMotionView(const TMotionView&) = delete;
  TMotionView& operator=(const TMotionView&) = delete;

  // The vertices whose paths are drawn now.
  std::vector<int> Traced() const;
  // After every notice of the scene document, before the picture is drawn again.
  void Changed(TSceneChanges Changes);
  // After every step.
  void Stepped();
  // Before undo or redo: the paths start again where the vertices are put.
  void Forget() { FOverlay.ClearPaths(); }
  // Another scene (a load in place of this one, a cleared area): the paths
  // start again where the vertices stand; true when the picture changed
  // (the caller repaints).
  bool StartAfresh();
  // The menu items' switches; the caller repaints.
  void SetPaths(bool On);
  void SetVelocities(bool On);
  const TMotionOverlay& Overlay() const { return FOverlay; }

 private:
  // Traced(), without a copy.
  const std::vector<int>& TracedNow();

  TSceneDocument& FDocument;
  TMotionOverlay FOverlay;
  std::vector<int> FInspected;  // the inspected vertex, traced when none is marked
  long long FRecordedAt = 0;    // the scene document's step of the newest position kept
};
