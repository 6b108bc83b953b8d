#pragma once
// The states a run has passed through, kept so that the scene can be put
// back exactly at any of its steps: a copy of the vertex list every Spacing
// steps and the tearing switch of every step. A step in between is worked
// out again from the copy before it, on a scene of its own that paints
// nothing and follows the run's physics; the step gives the same bits every time, so the state found is
// the one the run had.
//
// The copies are kept within a byte budget: when they outgrow it, every
// other one is dropped and the spacing doubles, so that a long run costs
// more time per jump, never more memory.
#include <cstddef>
#include <vector>

#include "scene/UnitMassSpring.h"

class TRunTimeline {
 public:
  static constexpr std::size_t DefaultByteBudget = std::size_t(64) << 20;
  static constexpr long long FirstSpacing = 16;

  explicit TRunTimeline(std::size_t ByteBudget = DefaultByteBudget) : FByteBudget(ByteBudget) {}

  // Starts over at step First of the clock from the scene as it is now, with
  // its bounds and physics; nothing is kept when one state would take more than half the
  // budget (the timeline is then not Active).
  void Begin(const TMassSpring& Scene, long long First, double Dt);
  // Forgets everything; not Active afterwards.
  void Clear();
  bool Active() const { return !FKept.empty(); }

  // The steps that can be reached: First() to Last(), both included.
  long long First() const { return Active() ? FKept.front().Step : 0; }
  long long Last() const { return First() + (long long)FBreak.size(); }

  // After the scene made one more step with BreakSprings and Dt, from the
  // state of Last(). A step with another Dt, bounds or physics than the
  // timeline's starts it over from the scene as it now is.
  void Stepped(const TMassSpring& Scene, bool BreakSprings, double Dt);
  // The steps after Step forgotten: the run goes on from there.
  void Truncate(long long Step);

  // The vertex list as it was at Step (First() to Last()).
  std::vector<TParticles> StateAt(long long Step) const;

  long long Spacing() const { return FSpacing; }
  std::size_t HeldBytes() const { return FHeldBytes; }

 private:
  struct TKept {
    long long Step;
    std::vector<TParticles> Vertices;
  };
  void Keep(const TMassSpring& Scene, long long Step);
  void Thin();

  std::size_t FByteBudget;
  std::vector<TKept> FKept;      // ascending by step, the first at First()
  std::vector<bool> FBreak;      // the tearing switch of step First() + 1 + I
  long long FSpacing = FirstSpacing;
  std::size_t FHeldBytes = 0;
  double FDt = 0;
  int FRightX = 0;  // the bounds the steps were made within
  int FFloorY = 0;
  TPhysicsSettings FPhysics;  // the model and the numbers the steps followed
};
