// The kept states of a run and the steps worked out again from them.
#include "window/time/RunTimeline.h"

#include <cstring>

#include "platform/core/NullImage.h"
#include "window/SceneCommands.h"

void TRunTimeline::Begin(const TMassSpring& Scene, long long First, double Dt) {
  Clear();
  if (KeptBytes(Scene.Particles()) > FByteBudget / 2) return;
  FDt = Dt;
  FRightX = Scene.RightX();
  FFloorY = Scene.FloorY();
  FPhysics = Scene.Physics();
  Keep(Scene, First);
}

void TRunTimeline::Clear() {
  std::vector<TKept>().swap(FKept);
  std::vector<bool>().swap(FBreak);
  FSpacing = FirstSpacing;
  FHeldBytes = 0;
}

void TRunTimeline::Stepped(const TMassSpring& Scene, bool BreakSprings, double Dt) {
  if (!Active()) return;
  const long long Step = Last() + 1;
  if (std::memcmp(&Dt, &FDt, sizeof Dt) != 0 || Scene.RightX() != FRightX || Scene.FloorY() != FFloorY ||
      Scene.Physics() != FPhysics) {
    Begin(Scene, Step, Dt);
    return;
  }
  FBreak.push_back(BreakSprings);
  if ((Step - First()) % FSpacing == 0) Keep(Scene, Step);
}

void TRunTimeline::Truncate(long long Step) {
  if (!Active() || Step >= Last()) return;
  if (Step < First()) {
    Clear();
    return;
  }
  while (FKept.back().Step > Step) {
    FHeldBytes -= KeptBytes(FKept.back().Vertices);
    FKept.pop_back();
  }
  FBreak.resize(std::size_t(Step - First()));
}

std::vector<TParticles> TRunTimeline::StateAt(long long Step) const {
  // The last copy at or before Step, and the steps from it on a scene that
  // paints nothing, within the bounds and with the physics the run had.
  std::size_t K = FKept.size() - 1;
  while (K > 0 && FKept[K].Step > Step) --K;
  std::vector<TParticles> Vertices = FKept[K].Vertices;
  if (FKept[K].Step == Step) return Vertices;
  TNullImage Nothing(FRightX, FFloorY + 30);
  TMassSpring Scratch(&Nothing);
  Scratch.UpdateBounds();
  Scratch.SetPhysics(FPhysics);
  Scratch.ExchangeParticles(Vertices);
  for (long long S = FKept[K].Step; S < Step; ++S)
    Scratch.Step(FBreak[std::size_t(S - First())], FDt);
  Scratch.ExchangeParticles(Vertices);
  return Vertices;
}

void TRunTimeline::Keep(const TMassSpring& Scene, long long Step) {
  FKept.push_back({Step, Scene.Particles()});
  FHeldBytes += KeptBytes(FKept.back().Vertices);
  while (FHeldBytes > FByteBudget && FKept.size() > 2) Thin();
}

void TRunTimeline::Thin() {
  // Every copy at a multiple of the doubled spacing stays, the first with
  // them; the last one may go, the steps after it are worked out again.
  FSpacing *= 2;
  const long long From = First();
  std::vector<TKept> Kept;
  FHeldBytes = 0;
  for (TKept& State : FKept)
    if ((State.Step - From) % FSpacing == 0) {
      FHeldBytes += KeptBytes(State.Vertices);
      Kept.push_back(std::move(State));
    }
  FKept.swap(Kept);
}
