// The simulation step: forces, damping, rest, motion, bounces, tearing and
// the errors that end a step.
#include <cfloat>
#include <cmath>

#include "SceneFixture.h"
#include "platform/core/Exceptions.h"

namespace {
constexpr double Dt = 0.005;
// Expected figures below are written to 7-10 significant digits, or pinned
// to the last bit (in hex) where a slip in the order or the precision of the
// arithmetic changes only the last bits.
constexpr double Close = 5e-7;
constexpr double Pinned = 0;
}  // namespace

// The simulation step of a scene on the window's start surface.
using Step = SceneTest;

TEST_F(Step, FreeVertexHangingOnASpringFromAFixedOneIsPulledBackUp) {
  Add(100, 100, 0);
  Add(100, 180, 2);
  Join(0, 1, 50);
  Scene.Step(true, Dt);
  EXPECT_EQ(P(0).Position.X, 100);
  EXPECT_EQ(P(0).Position.Y, 100);
  EXPECT_EQ(P(1).Position.X, 100);
  EXPECT_NEAR(P(1).Position.Y, 177.888345, Close);
  EXPECT_EQ(P(1).Velocity.X, 0);
  EXPECT_NEAR(P(1).Velocity.Y, -2.111655, Close);
  EXPECT_EQ(P(1).Springs.size(), 1u) << "ratio 1.56 does not tear";
  EXPECT_EQ(Canvas().Of(TCanvasCall::Rectangle).size(), 2u) << "the step repaints";
}

TEST_F(Step, OneFreeVertexRestsOnTheGroundBouncesOffTheEdgesAndHangsOnASpring) {
  const struct {
    const char* Name;
    double X, Y, VX, VY;
    double ExpectedX, ExpectedY, ExpectedVX, ExpectedVY;
    double Within = Close;
    double Mass = 1;
    int RestLength = 0;  // of a spring to a fixed vertex at (100, 100); 0: none
  } Cases[] = {
      {"comes to rest just above the ground", 200, 499.5, 0, 0.5, 200, 499.5, 0, 0},
      {"bounces off the ground", 200, 499, 0, 3, 200, 497.819655, 0, -2.544276},
      {"bounces off the ground, then the right wall", 678, 499, 2, 3, 678.04, 497.819655, -1.568, -2.544276},
      {"lies on the ground line moving down: rest, no bounce", 200, 500, 0, 0.5, 200, 500, 0, 0},
      {"bounces off the left edge", 1, 100, -3, 0, 1.94, 100.240345, 2.352, 0.240345},
      {"bounces off the top edge", 100, 1, 0, -3, 100, 1.699655, 0, 2.159724},
      {"lands exactly on the ground line: no bounce", 200, 0x1.f0d1d4e8fb00cp+8, 0, 3, 200, 500, 0,
       0x1.97158b827fa1ap+1, Pinned},
      {"starts exactly on the edge of the rest band, slow: no rest", 200, 499, 0, 0.5, 200, 499.730345, 0,
       0.730345},
      {"damped by the extended 0.98, not by the double nearest to it", 200, 100, 0, 0.3, 200,
       0x1.92232b55ef1fep+6, 0, 0x1.1195aaf78fefp-1, Pinned},
      // (Dt F) / m; (F / m) Dt differs in the last bit, down in the first, across in the second.
      {"hangs on a spring: the change of velocity is Dt times the force, over the mass", 142, 217, 0, 0,
       0x1.111ffdb70163fp+7, 0x1.942f9a6b79634p+7, -0x1.5c00491fd3818p+2, -0x1.dd06594869cc5p+3, Pinned, 1.5,
       50},
      {"hangs on a spring: the same across", 179, 203, 0, 0, 0x1.4d4750c12144ap+7, 0x1.763fbbd67edd2p+7,
       -0x1.8b8af3edebb63p+3, -0x1.fc044298122e6p+3, Pinned, 1.5, 40},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TRecordingImage Surface(679, 530);
    TMassSpring One(&Surface);
    One.AddParticle(MakeVector(Case.X, Case.Y), MakeVector(Case.VX, Case.VY), Case.Mass);
    if (Case.RestLength != 0) {
      One.AddParticle(MakeVector(100, 100), MakeVector(0, 0), 0);
      One.AddSpring(0, 1, Case.RestLength);
      One.AddSpring(1, 0, Case.RestLength);
    }
    One.Step(true, Dt);
    const TParticles& V = One.Particles()[0];
    EXPECT_NEAR(V.Position.X, Case.ExpectedX, Case.Within);
    EXPECT_NEAR(V.Position.Y, Case.ExpectedY, Case.Within);
    EXPECT_NEAR(V.Velocity.X, Case.ExpectedVX, Case.Within);
    EXPECT_NEAR(V.Velocity.Y, Case.ExpectedVY, Case.Within);
  }
}

TEST_F(Step, TwoFreeVerticesUseTheStartPositionsOfBoth) {
  Add(100, 100, 1);
  Add(200, 100, 1);
  Join(0, 1, 50);
  Scene.Step(true, Dt);
  EXPECT_NEAR(P(0).Velocity.X, 19.6, Close);
  EXPECT_NEAR(P(1).Velocity.X, -19.6, Close);
  EXPECT_NEAR(P(0).Velocity.Y, 0.240345, Close);
  EXPECT_NEAR(P(0).Position.X, 119.6, Close);
  EXPECT_NEAR(P(1).Position.X, 180.4, Close);
  EXPECT_NEAR(P(1).Position.Y, 100.240345, Close);
  // The order of the vertices does not change the result: mirror images.
  EXPECT_EQ(P(0).Position.X - 100, 200 - P(1).Position.X);
  EXPECT_EQ(P(0).Velocity.Y, P(1).Velocity.Y);
}

TEST_F(Step, FallingGainsTheSameSpeedWhateverTheMass) {
  for (const double Mass : {0.5, 1.0, 7.25, 1000.0, -3.0}) {
    TRecordingImage Surface(679, 530);
    TMassSpring One(&Surface);
    One.AddParticle(MakeVector(300, 100), MakeVector(0, 0), Mass);
    One.Step(true, Dt);
    EXPECT_NEAR(One.Particles()[0].Velocity.Y, 0.24525 * 0.98, 1e-12) << Mass;
  }
}

TEST_F(Step, LeavesFixedAndDraggedVerticesExactlyAsTheyWere) {
  Add(100, 100, 0, 1.5, -2.5);  // a fixed vertex keeps even a velocity it holds
  Add(300, 300, 2, 4, 5);       // dragged
  Add(200, 300, 1);
  Join(0, 2, 20);
  Join(1, 2, 20);
  Scene.SetDragged(1);
  Scene.Step(false, Dt);
  EXPECT_EQ(P(0).Position.X, 100);
  EXPECT_EQ(P(0).Velocity.Y, -2.5);
  EXPECT_EQ(P(1).Position.X, 300);
  EXPECT_EQ(P(1).Velocity.X, 4);
  EXPECT_EQ(P(1).Velocity.Y, 5);
  EXPECT_NE(P(2).Position.X, 200) << "the free vertex is pulled";
}

TEST_F(Step, SelfEntryPullsNothingAndOneWayEntryPullsOnlyItsHolder) {
  Add(100, 100, 1);
  Add(300, 100, 1);
  Scene.AddSpring(0, 0, 10);  // onto itself
  Scene.AddSpring(1, 0, 50);  // one way: held by vertex 1 only
  Scene.Step(false, Dt);
  EXPECT_EQ(P(0).Velocity.X, 0) << "neither the self entry nor vertex 1's entry moves vertex 0 sideways";
  EXPECT_LT(P(1).Velocity.X, 0) << "vertex 1 is pulled towards vertex 0";
}

TEST_F(Step, ReflectsVerticesLeftOutsideByASmallerWindow) {
  Image.SetSize(800, 400);
  Scene.UpdateBounds();
  Add(200, 450, 1);  // below the ground line 370
  Add(900, 100, 1);  // beyond the right wall 800
  Scene.Step(true, Dt);
  EXPECT_EQ(P(0).Position.X, 200);
  EXPECT_EQ(P(0).Position.Y, 290);
  EXPECT_EQ(P(0).Velocity.Y, 0);
  EXPECT_EQ(P(1).Position.X, 700);
  EXPECT_NEAR(P(1).Position.Y, 100.240345, Close);
  EXPECT_EQ(P(1).Velocity.X, 0);
  EXPECT_NEAR(P(1).Velocity.Y, 0.240345, Close);
}

TEST_F(Step, TearsTheMostStretchedSpringOnlyWhenTearingIsOn) {
  Add(0, 100, 0);
  Add(300, 100, 0);
  Add(600, 100, 0);
  Join(0, 1, 50);
  Join(1, 2, 50);

  Scene.Step(false, Dt);
  EXPECT_EQ(P(1).Springs.size(), 2u) << "no tearing with tearing off, whatever the stretch";

  // Both ratios are 6; the entry (0, 50) of vertex 1 is met first.
  Scene.Step(true, Dt);
  EXPECT_THAT(Targets(P(0)), testing::IsEmpty());
  EXPECT_THAT(Targets(P(1)), testing::ElementsAre(2));
  EXPECT_THAT(Targets(P(2)), testing::ElementsAre(1));

  Scene.Step(true, Dt);  // at most one spring a step
  EXPECT_THAT(Targets(P(2)), testing::IsEmpty());
}

TEST_F(Step, AmongManyBeyondFourTheFirstOfTheLargestRatiosTears) {
  // Pairs of fixed vertices, met in this order: ratio 6, a smaller 5, the
  // largest 6.0000000005 (closer above the first than the margin of the
  // look in doubles), then the same again.
  const struct {
    double Length;
    int RestLength;
  } Pairs[] = {{300, 50}, {250, 50}, {12000000001, 2000000000}, {12000000001, 2000000000}};
  double Y = 100;
  for (const auto& Pair : Pairs) {
    const int A = Add(0, Y, 0);
    Join(A, Add(Pair.Length, Y, 0), Pair.RestLength);
    Y += 100;
  }
  Scene.Step(true, Dt);
  for (int Vertex = 0; Vertex < 8; ++Vertex) {
    SCOPED_TRACE(Vertex);
    EXPECT_EQ(P(Vertex).Springs.empty(), Vertex == 4 || Vertex == 5);
  }
}

TEST_F(Step, OnlyASpringStretchedBeyondFourTimesItsRestLengthTears) {
  const struct {
    const char* Name;
    int RestLength;
    bool OneWay;
    bool Dragged;
    bool Tears;
  } Cases[] = {
      {"ratio 6 between fixed vertices", 50, false, false, true},
      {"ratio 3.75 stays", 80, false, false, false},
      {"ratio exactly 4 stays", 75, false, false, false},
      {"a one-way entry at the higher end tears alone", 50, true, false, true},
      {"a spring to the dragged vertex can tear", 50, false, true, true},
      {"a negative rest length never tears", -50, false, false, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TRecordingImage Surface(679, 530);
    TMassSpring Two(&Surface);
    Two.AddParticle(MakeVector(100, 100), MakeVector(0, 0), 0);
    Two.AddParticle(MakeVector(400, 100), MakeVector(0, 0), Case.Dragged ? 1 : 0);
    Two.AddSpring(1, 0, Case.RestLength);
    if (!Case.OneWay) Two.AddSpring(0, 1, Case.RestLength);
    if (Case.Dragged) Two.SetDragged(1);
    Two.Step(true, Dt);
    EXPECT_EQ(Two.Particles()[1].Springs.empty(), Case.Tears);
    EXPECT_EQ(Two.Particles()[0].Springs.empty(), Case.Tears || Case.OneWay);
  }
}

TEST_F(Step, OnAnEmptySceneOnlyRepaints) {
  Scene.Step(true, Dt);
  EXPECT_EQ(Canvas().Calls.size(), 2u);
}

TEST_F(Step, ZeroRestLengthEndsTheStepAfterTheWriteBackWithoutTearOrRepaint) {
  const struct {
    const char* Name;
    double SecondX;
    bool Invalid;  // both ends on one point: 0 / 0
  } Cases[] = {{"apart: division by zero", 160, false}, {"on one point: invalid operation", 100, true}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TRecordingImage Surface(679, 530);
    TMassSpring Two(&Surface);
    Two.AddParticle(MakeVector(100, 100), MakeVector(0, 0), 0);
    Two.AddParticle(MakeVector(Case.SecondX, 100), MakeVector(0, 0), 0);
    Two.AddParticle(MakeVector(300, 100), MakeVector(0, 0), 1);  // moves: shows the write-back
    Two.AddParticle(MakeVector(100, 300), MakeVector(0, 0), 0);
    Two.AddParticle(MakeVector(600, 300), MakeVector(0, 0), 0);
    Two.AddSpring(1, 0, 0);
    Two.AddSpring(0, 1, 0);
    Two.AddSpring(4, 3, 50);  // ratio 10, would tear
    Two.AddSpring(3, 4, 50);
    if (Case.Invalid)
      EXPECT_THROW(Two.Step(true, Dt), EInvalidOp);
    else
      EXPECT_THROW(Two.Step(true, Dt), EZeroDivide);
    EXPECT_NE(Two.Particles()[2].Position.Y, 100) << "positions were written back";
    EXPECT_EQ(Two.Particles()[4].Springs.size(), 1u) << "no spring tore";
    EXPECT_TRUE(Surface.Recorder().Calls.empty()) << "no repaint";

    // With tearing off the step goes through and the drawing copes.
    Two.Step(false, Dt);
    EXPECT_FALSE(Surface.Recorder().Calls.empty());
  }
}

TEST_F(Step, OverflowInTheMotionLeavesTheSceneExactlyAsItWas) {
  Add(100, 100, 0);
  Add(100, 400, 1e-160);  // a huge pull on a tiny mass
  Add(300, 300, 1, 2, 3);
  Join(0, 1, 10);
  const std::string Before = Scene.SaveToText();
  EXPECT_THROW(Scene.Step(true, Dt), EOverflow);
  EXPECT_EQ(Scene.SaveToText(), Before);
  EXPECT_EQ(P(2).Position.X, 300);
  EXPECT_TRUE(Canvas().Calls.empty());
}

TEST_F(Step, AFarOffSpringHeldByItsLowerEndEndsTheStepThereWhenItsRatioLeavesTheRange) {
  // Fixed ends at -X and +X, one entry held by the lower end (which never
  // tears): only its ratio, 2X, can end the step, and only beyond the
  // double range; far-off positions are looked at entry by entry.
  const struct {
    double X;
    const char* Error;  // the message, or nullptr when the step goes through
  } Cases[] = {
      {1e308, "Pretečenie pri výpočte natiahnutia pružiny (vrchol 0, pružina k vrcholu 1)."},
      {5e307, nullptr},  // ratio 1e308: far off, but in range
      {1e300, nullptr},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.X);
    TRecordingImage Surface(679, 530);
    TMassSpring Far(&Surface);
    Far.AddParticle(MakeVector(-Case.X, 100), MakeVector(0, 0), 0);
    Far.AddParticle(MakeVector(Case.X, 100), MakeVector(0, 0), 0);
    Far.AddParticle(MakeVector(200, 200), MakeVector(0, 0), 1);
    Far.AddSpring(0, 1, 1);
    if (Case.Error == nullptr) {
      Far.Step(true, Dt);
    } else {
      try {
        Far.Step(true, Dt);
        ADD_FAILURE() << "no error";
      } catch (const EOverflow& Error) {
        EXPECT_STREQ(Error.what(), Case.Error);
      }
    }
    EXPECT_NE(Far.Particles()[2].Position.Y, 200) << "positions were written back";
    EXPECT_EQ(Far.Particles()[0].Springs.size(), 1u) << "an entry held by the lower end never tears";
  }
}

TEST_F(Step, OverflowInTheTearingRatioEndsTheStepAfterTheWriteBack) {
  // A rest length of the smallest double gives a ratio beyond the double range.
  Scene.LoadFromText("%100#100#0#0#0#0#%400#100#0#0#0#1#0#4.94065645841247E-324#%200#200#1#0#0#0#", true);
  ASSERT_EQ(P(1).Springs[0].RestLength, DBL_TRUE_MIN);
  EXPECT_THROW(Scene.Step(true, Dt), EOverflow);
  EXPECT_NE(P(2).Position.Y, 200) << "positions were written back";
  EXPECT_EQ(P(1).Springs.size(), 1u);
}
