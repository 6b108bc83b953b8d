// The scene model and its editing operations.
#include <climits>

#include "SceneFixture.h"

using testing::ElementsAre;

// The model of a scene and its editing operations.
using Model = SceneTest;

TEST_F(Model, CreateTakesItsBoundsFromTheImageAndResizeMovesNoVertex) {
  EXPECT_EQ(Scene.FloorY(), 500);
  EXPECT_EQ(Scene.RightX(), 679);
  EXPECT_EQ(Scene.GetDragged(), -1);
  EXPECT_TRUE(Scene.ShowWeights());
  EXPECT_EQ(Gravity.X, 0.0);
  EXPECT_EQ(Gravity.Y, 9.81);
  EXPECT_TRUE(Canvas().Calls.empty()) << "creating the scene draws nothing";

  Add(650, 480, 1);
  Image.SetSize(800, 400);
  Scene.UpdateBounds();
  EXPECT_EQ(Scene.FloorY(), 370);
  EXPECT_EQ(Scene.RightX(), 800);
  EXPECT_EQ(P(0).Position.X, 650);
  EXPECT_EQ(P(0).Position.Y, 480);
}

TEST_F(Model, SelectionStartsAtZeroUntilTheWindowSetsIt) {
  // The fixture's scene has its selection set; a fresh one has not.
  TRecordingImage Surface(100, 100);
  TMassSpring Fresh(&Surface);
  EXPECT_EQ(Fresh.GetSelected(), 0);
}

TEST_F(Model, FindParticleUsesAStrictWindowOfFifteenPixels) {
  EXPECT_EQ(Scene.FindParticle(0, 0), -1) << "empty scene";
  Add(100, 100, 1);
  const struct {
    int X, Y, Expected;
  } Cases[] = {
      {114, 86, 0},           {86, 114, 0},           {100, 100, 0},  // inside, up to 14 away on each axis
      {115, 100, -1},         {85, 100, -1},                          // exactly 15 on x is outside
      {100, 85, -1},          {100, 115, -1},                         // exactly 15 on y is outside
      {INT_MAX, INT_MAX, -1}, {INT_MIN, INT_MIN, -1},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Scene.FindParticle(Case.X, Case.Y), Case.Expected) << Case.X << "," << Case.Y;
}

TEST_F(Model, FindParticleTakesTheHighestIndexUnderThePoint) {
  Add(100, 100, 1);
  Add(105, 100, 1);
  Add(300, 300, 1);
  Add(95, 104, 0);
  EXPECT_EQ(Scene.FindParticle(100, 100), 3);
  EXPECT_EQ(Scene.FindParticle(112, 100), 1);
}

TEST_F(Model, MoveDraggedClampsToTheBoundsAndKeepsTheVelocity) {
  Add(100, 100, 1, 3, -4);
  Scene.SetDragged(0);
  const struct {
    int X, Y;
    double ExpectedX, ExpectedY;
  } Cases[] = {
      {-20, 540, 0, 500},         {684, 7, 679, 7},     {250, 250, 250, 250},
      {INT_MIN, INT_MAX, 0, 500}, {679, 500, 679, 500},
  };
  for (const auto& Case : Cases) {
    Scene.MoveDragged(Case.X, Case.Y);
    EXPECT_EQ(P(0).Position.X, Case.ExpectedX);
    EXPECT_EQ(P(0).Position.Y, Case.ExpectedY);
    EXPECT_EQ(P(0).Velocity.X, 3);
    EXPECT_EQ(P(0).Velocity.Y, -4);
  }
}

TEST_F(Model, MoveDraggedWithAnIndexThatNamesNoVertexTouchesNothing) {
  Add(100, 100, 1);
  for (const int Stale : {-1, 1, 5}) {
    Scene.SetDragged(Stale);
    Scene.MoveDragged(10, 10);
    EXPECT_EQ(P(0).Position.X, 100);
    EXPECT_EQ(P(0).Position.Y, 100);
  }
}

TEST_F(Model, AddSpringAddsOneDirectionOnly) {
  Add(0, 0, 1);
  Add(10, 0, 1);
  Scene.AddSpring(0, 1, 50);
  ASSERT_EQ(P(0).Springs.size(), 1u);
  EXPECT_EQ(P(0).Springs[0].Target, 1);
  EXPECT_EQ(P(0).Springs[0].RestLength, 50.0);
  EXPECT_TRUE(P(1).Springs.empty());
}

TEST_F(Model, DisconnectRemovesTheFirstMatchingEntryOfEachDirection) {
  for (int I = 0; I < 5; ++I) Add(I * 10, 0, 1);
  // Vertex 0: (1,100) (2,50) (3,70): removing 2 keeps the others in order.
  Scene.AddSpring(0, 1, 100);
  Scene.AddSpring(0, 2, 50);
  Scene.AddSpring(0, 3, 70);
  Scene.Disconnect(0, 2);
  EXPECT_THAT(Targets(P(0)), ElementsAre(1, 3));
  EXPECT_EQ(P(0).Springs[1].RestLength, 70);

  // Two parallel pairs between 1 and 4: each disconnect removes one pair.
  Join(1, 4, 20);
  Join(1, 4, 30);
  Scene.Disconnect(1, 4);
  ASSERT_THAT(Targets(P(4)), ElementsAre(1));
  EXPECT_EQ(P(4).Springs[0].RestLength, 30) << "the first entry goes, the second stays";
  Scene.Disconnect(4, 1);
  EXPECT_TRUE(P(4).Springs.empty());
  EXPECT_TRUE(P(1).Springs.empty());

  // Only one direction held: that one goes, the other list is untouched.
  Scene.AddSpring(3, 2, 10);
  Scene.Disconnect(2, 3);
  EXPECT_TRUE(P(3).Springs.empty());
  Scene.Disconnect(2, 3);  // nothing left: no change, no failure
  EXPECT_THAT(Targets(P(0)), ElementsAre(1, 3));
}

TEST_F(Model, AddParticleAppendsAVertexWithAnEmptySpringList) {
  Add(1, 2, 0, 3, 4);
  EXPECT_EQ(P(0).Mass, 0);
  EXPECT_EQ(P(0).Velocity.X, 3);
  EXPECT_EQ(P(0).Velocity.Y, 4);
  EXPECT_TRUE(P(0).Springs.empty());
}

TEST_F(Model, ClearEmptiesTheSceneDropsSelectionAndDragAndRepaints) {
  Scene.Clear();  // on an empty scene it still resets and repaints
  EXPECT_EQ(Scene.GetSelected(), -1);
  EXPECT_EQ(Canvas().Of(TCanvasCall::Rectangle).size(), 2u);

  Add(10, 10, 1);
  Add(20, 20, 1);
  Join(0, 1, 50);
  Scene.SetSelected(1);
  Scene.SetDragged(1);
  Canvas().Calls.clear();
  Scene.Clear();
  EXPECT_TRUE(Scene.Particles().empty());
  EXPECT_EQ(Scene.GetSelected(), -1);
  EXPECT_EQ(Scene.GetDragged(), -1) << "a drag held through Clear must not name a vanished vertex";
  EXPECT_TRUE(Canvas().Of(TCanvasCall::Ellipse).empty());
  EXPECT_EQ(Canvas().Of(TCanvasCall::Rectangle).size(), 2u);
}

TEST_F(Model, DistanceIsWorkedOutInExtendedPrecision) {
  EXPECT_EQ(Distance(0, 0, 3, 4), 5.0L);
  // sqrt(2) in the extended format differs from the double nearest to it.
  const long double Root2 = Distance(0, 0, 1, 1);
  EXPECT_EQ(Root2, sqrtl(2.0L));
  EXPECT_NE(Root2, (long double)(double)Root2);
}
