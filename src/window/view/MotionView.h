#pragma once
// "Zobraziť → Dráhy" and "Zobraziť → Vektory rýchlosti" in the window: the
// motion overlay (scene/MotionOverlay.h) drawn over the scene,
// the paths of the marked vertices, or of the inspected one when none is
// marked, recorded at every step.
#include <vector>

#include "scene/MotionOverlay.h"

class TSceneDocument;

class TMotionView {
 public:
  // Draws over Document's scene from now on; Dt is the step's time.
  TMotionView(TSceneDocument& Document, double Dt);
  ~TMotionView();
  TMotionView(const TMotionView&) = delete;
  TMotionView& operator=(const TMotionView&) = delete;

  // The vertices whose paths are drawn now.
  std::vector<int> Traced() const;
  // After every step.
  void Stepped();
  // Another scene (a load in place of this one, a cleared area): the paths
  // start again where the vertices stand; true when the picture changed
  // (the caller repaints).
  bool StartAfresh();
  // The menu items' switches; the caller repaints.
  void SetPaths(bool On);
  void SetVelocities(bool On);
  const TMotionOverlay& Overlay() const { return FOverlay; }

 private:
  TSceneDocument& FDocument;
  TMotionOverlay FOverlay;
};
