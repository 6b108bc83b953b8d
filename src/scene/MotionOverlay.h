#pragma once
// What the motion looks like, drawn over the scene when asked: the path of
// chosen vertices over the last seconds as a thin line, and each moving
// vertex's velocity as an arrow, scaled so that a typical speed is visible,
// with the scale in a legend in the top left corner. Both off at start; off,
// nothing is drawn and the picture is the scene's alone.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Canvas.h"
#include "scene/PathHistory.h"
#include "scene/UnitMassSpring.h"

// Drawn by the scene at the end of its Draw, when it is given one
// (TMassSpring::SetOverlay).
class TSceneOverlay {
 public:
  virtual ~TSceneOverlay() = default;
  virtual void Draw(const TMassSpring& Scene, TCanvas& Canvas) const = 0;
};

class TMotionOverlay : public TSceneOverlay {
 public:
  // Dt: the simulated time of one step, in seconds.
  explicit TMotionOverlay(double Dt) : FDt(Dt) {}

  // The path kept: this many steps (3 s of 5 ms), of at most the first
  // MaxTraced vertices traced (so at most 960 KB of positions).
  static constexpr std::size_t TrailSteps = 600;
  static constexpr std::size_t MaxTraced = 100;
  // An arrow of this many pixels shows the legend's speed.
  static constexpr int ArrowUnit = 40;
  static constexpr TColor PathColor = RGB(128, 0, 160);
  static constexpr TColor ArrowColor = RGB(210, 0, 140);

  bool Paths() const { return FPaths; }
  bool Velocities() const { return FVelocities; }
  // Switching paths on or off forgets the paths kept.
  void SetPaths(bool On);
  void SetVelocities(bool On) { FVelocities = On; }

  // After a step (or a change of what is traced): the positions of Traced
  // (the first MaxTraced of them in the scene) added to their paths; other
  // vertices than the last row's start the paths again. Nothing is kept
  // while paths are off.
  void Record(const TMassSpring& Scene, const std::vector<int>& Traced);
  void ClearPaths() { FHistory.Clear(); }
  // The scene was put Steps steps back: the paths lose their newest Steps
  // positions.
  void DropNewest(long long Steps) { FHistory.DropNewest(Steps); }
  // Whether the paths kept are those of Traced in Scene (or none is kept).
  bool Traces(const TMassSpring& Scene, const std::vector<int>& Traced) const;
  const TPathHistory& History() const { return FHistory; }

  // The speed, in pixels per second, that an arrow ArrowUnit long shows for
  // the scene as it is: the 1, 2, 5, 10, ... value nearest above the mean
  // speed of its moving vertices; 0 when none moves.
  double ArrowSpeed(const TMassSpring& Scene) const;
  // The legend's text for that speed: "šípka 40 px = 200 px/s".
  static std::string LegendText(double Speed);

  void Draw(const TMassSpring& Scene, TCanvas& Canvas) const override;

 private:
  void DrawPaths(TCanvas& Canvas) const;
  // The arrows; the legend's speed, 0 when none is drawn.
  double DrawArrows(const TMassSpring& Scene, TCanvas& Canvas) const;

  double FDt;
  bool FPaths = false;
  bool FVelocities = false;
  TPathHistory FHistory{int(TrailSteps), int(MaxTraced)};
  // Traced without the vertices not in the scene, when it has any.
  std::vector<int> FInScene;
  const std::vector<int>& InScene(const TMassSpring& Scene, const std::vector<int>& Traced);
};
