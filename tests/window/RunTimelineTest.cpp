// The timeline of a run: every step it has passed through is given back
// exactly, whatever the byte budget has thinned and whichever tearing switch
// each step had, and within the budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "platform/core/NullImage.h"
#include "samples/GridScene.h"
#include "scene/Physics.h"
#include "scene/DrawingArea.h"
#include "window/SceneCommands.h"
#include "window/time/RunTimeline.h"
#include "window/time/Speed.h"

namespace {

struct TTimelineCase {
  const char* Name;
  int States;  // the budget, in copies of the grid's vertex list
  int Steps;
  int TearingEvery;  // the switch flips every so many steps, off first; 0: always on
  bool Textbook = false;  // the scene follows the textbook model
};

class RunTimeline : public ::testing::TestWithParam<TTimelineCase> {};

std::string TextAfter(const std::vector<TParticles>& Vertices, const TPhysicsSettings& Physics = {}) {
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  Scene.SetPhysics(Physics);
  std::vector<TParticles> Copy = Vertices;
  Scene.ExchangeParticles(Copy);
  return Scene.SaveToText();
}

TEST_P(RunTimeline, GivesBackEveryStepExactlyWithinItsBudget) {
  const TTimelineCase& Case = GetParam();
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  if (Case.Textbook) Scene.SetPhysics(NewtonPhysics());
  AddGrid(Scene, GridOfAbout(60));
  // Pairs of vertices five rest lengths apart: their springs tear one a
  // step while the switch is on, and only then.
  for (int Pair = 0; Pair < 5; ++Pair) {
    const int A = int(Scene.Particles().size());
    Scene.AddParticle(MakeVector(400, 100 + 40 * Pair), MakeVector(0, 0), 5);
    Scene.AddParticle(MakeVector(450, 100 + 40 * Pair), MakeVector(0, 0), 5);
    Scene.AddSpring(A, A + 1, 10);
    Scene.AddSpring(A + 1, A, 10);
  }
  const std::size_t Budget = std::size_t(Case.States) * KeptBytes(Scene.Particles());
  TRunTimeline Timeline(Budget);
  Timeline.Begin(Scene, 100, TickSeconds);
  ASSERT_TRUE(Timeline.Active());
  std::vector<std::string> Texts{Scene.SaveToText()};
  for (int Step = 0; Step < Case.Steps; ++Step) {
    const bool Tearing = Case.TearingEvery == 0 || (Step / Case.TearingEvery) % 2 == 1;
    Scene.Step(Tearing, TickSeconds);
    Timeline.Stepped(Scene, Tearing, TickSeconds);
    Texts.push_back(Scene.SaveToText());
  }
  EXPECT_EQ(Timeline.First(), 100);
  EXPECT_EQ(Timeline.Last(), 100 + Case.Steps);
  EXPECT_LE(Timeline.HeldBytes(), Budget);
  for (int Step = 0; Step <= Case.Steps; ++Step)
    ASSERT_EQ(TextAfter(Timeline.StateAt(100 + Step), Scene.Physics()), Texts[std::size_t(Step)]) << Step;

  // Cut back, the run goes on from there as a run of its own would.
  const int Back = Case.Steps / 3;
  Timeline.Truncate(100 + Back);
  EXPECT_EQ(Timeline.Last(), 100 + Back);
  std::vector<TParticles> Present = Timeline.StateAt(100 + Back);
  Scene.ExchangeParticles(Present);
  Scene.Step(false, TickSeconds);
  Timeline.Stepped(Scene, false, TickSeconds);
  EXPECT_EQ(TextAfter(Timeline.StateAt(100 + Back + 1), Scene.Physics()), Scene.SaveToText());
  EXPECT_EQ(TextAfter(Timeline.StateAt(100 + Back), Scene.Physics()), Texts[std::size_t(Back)]);
}

const TTimelineCase TimelineCases[] = {
    {"roomy", 1000, 70, 0},
    {"thinned_twice", 5, 150, 0},
    {"tearing_switched", 6, 120, 7},
    {"two_states_only", 2, 90, 5},
    {"textbook_model", 5, 150, 7, true},
};
INSTANTIATE_TEST_SUITE_P(Budgets, RunTimeline, ::testing::ValuesIn(TimelineCases), TCaseName());

TEST(RunTimelineBounds, OtherBoundsAnotherDtOrModelStartItOverFromTheSceneAsItIs) {
  TNullImage Image(DesignImageWidth, DesignImageHeight);
  TMassSpring Scene(&Image);
  AddGrid(Scene, GridOfAbout(30));
  TRunTimeline Timeline;
  Timeline.Begin(Scene, 0, TickSeconds);
  for (int I = 0; I < 5; ++I) {
    Scene.Step(true, TickSeconds);
    Timeline.Stepped(Scene, true, TickSeconds);
  }
  Scene.Step(true, 0.01);
  Timeline.Stepped(Scene, true, 0.01);
  EXPECT_EQ(Timeline.First(), 6) << "a step of another Dt cannot be worked out again";
  EXPECT_EQ(Timeline.Last(), 6);
  EXPECT_EQ(TextAfter(Timeline.StateAt(6)), Scene.SaveToText());
  Scene.SetPhysics(NewtonPhysics());
  Scene.Step(true, 0.01);
  Timeline.Stepped(Scene, true, 0.01);
  EXPECT_EQ(Timeline.First(), 7) << "a step of another model cannot be worked out again";
  EXPECT_EQ(TextAfter(Timeline.StateAt(7), Scene.Physics()), Scene.SaveToText());

  TMassSpring Huge(&Image);
  AddGrid(Huge, GridOfAbout(30));
  TRunTimeline Small(KeptBytes(Huge.Particles()));
  Small.Begin(Huge, 0, TickSeconds);
  EXPECT_FALSE(Small.Active()) << "one state over half the budget: nothing kept";
}

}  // namespace
