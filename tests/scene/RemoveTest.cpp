// Removing vertices with the spring entries that point to them, and putting
// them back exactly; the marked vertices and the held ones.
#include <cstring>

#include "SceneFixture.h"

namespace {

// Compares the stored bytes, which is stricter than == on the coordinates: 0.0 and -0.0 count as
// different here.
bool SameBits(const TVector& A, const TVector& B) { return std::memcmp(&A, &B, sizeof(TVector)) == 0; }

// Four vertices; 0 and 1 are joined twice, 2 is joined to itself, and each
// list holds its entries in an order that a careless put-back would change.
const char* const Fixture =
    "%0#0#1#0#0#3#1#10#2#20#1#11#"
    "%10#0#1#0#0#3#0#10#3#30#0#11#"
    "%20#0#1#0#0#2#0#20#2#5#"
    "%30#0#1#0#0#1#1#30#";

// One removal from Fixture. A null Expected means the text must stay as it was before the call,
// while an empty one means that no vertex is left. Indices are in ascending order because the test
// also compares them with the sorted marks.
struct TRemoveCase {
  const char* Name;
  std::vector<int> Indices;
  const char* Expected;
};

// In a record the sixth field counts the spring entries, and a target and a rest length follow for
// each. Take OneInTheMiddle: vertex 0 loses both entries to 1, and its entry 2#20 becomes 1#20
// because old vertex 2 is now vertex 1. The self-join 2#5 becomes 1#5 for the same reason, and the
// last vertex is left with a count of 0.
const TRemoveCase RemoveCases[] = {
    {"Nothing", {}, nullptr},
    {"OneInTheMiddle", {1}, "%0#0#1#0#0#1#1#20#%20#0#1#0#0#2#0#20#1#5#%30#0#1#0#0#0#"},
    {"OneJoinedToItself", {2}, "%0#0#1#0#0#2#1#10#1#11#%10#0#1#0#0#3#0#10#2#30#0#11#%30#0#1#0#0#1#1#30#"},
    {"FirstAndLast", {0, 3}, "%10#0#1#0#0#0#%20#0#1#0#0#1#1#5#"},
    {"Every", {0, 1, 2, 3}, ""},
};

class Remove : public SceneTest, public testing::WithParamInterface<TRemoveCase> {};

}  // namespace

// Goes through the text twice: once with the vertices out, to see the renumbered targets, and once
// after the put-back, to see that targets, rest lengths and the order inside each list are all
// back.
TEST_P(Remove, TakesTheVerticesAndTheirEntriesAndPutsBackTheSameText) {
  Scene.LoadFromText(Fixture, true);
  const std::string Before = Scene.SaveToText();
  TMassSpring::TRemoval Removal = Scene.RemoveParticles(GetParam().Indices);
  EXPECT_EQ(Scene.SaveToText(), GetParam().Expected ? GetParam().Expected : Before);
  EXPECT_EQ(Scene.Particles().size(), 4 - GetParam().Indices.size());
  // The removal record carries what was taken out, so it has to be applied to the same scene that
  // produced it.
  Scene.PutBackParticles(Removal);
  EXPECT_EQ(Scene.SaveToText(), Before);
  EXPECT_EQ(Scene.Marked(), GetParam().Indices) << "the vertices put back are marked";
}

INSTANTIATE_TEST_SUITE_P(Cases, Remove, testing::ValuesIn(RemoveCases),
                         [](const testing::TestParamInfo<TRemoveCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SceneTest, RemovalRenumbersTheJoinsFirstEndTheDragAndTheMarks) {
  Scene.LoadFromText(Fixture, true);
  Scene.SetSelected(3);
  Scene.SetDragged(2);
  Scene.SetMarked({0, 2, 3});
  TMassSpring::TRemoval Removal = Scene.RemoveParticles({1});
  // Indices above the removed vertex 1 drop by one: the selection goes from 3 to 2, the drag from
  // 2 to 1, and the marks 0, 2, 3 become 0, 1, 2.
  EXPECT_EQ(Scene.GetSelected(), 2);
  EXPECT_EQ(Scene.GetDragged(), 1);
  EXPECT_EQ(Scene.Marked(), (std::vector<int>{0, 1, 2}));
  Scene.PutBackParticles(Removal);
  EXPECT_EQ(Scene.GetSelected(), 3);
  EXPECT_EQ(Scene.GetDragged(), 2);

  // The selection is at 3 and the drag at 2 again after the put-back, so this removal hits both
  // and each has to become -1 instead of naming another vertex.
  Removal = Scene.RemoveParticles({2, 3});
  EXPECT_EQ(Scene.GetSelected(), -1) << "the join's first end went with its vertex";
  EXPECT_EQ(Scene.GetDragged(), -1);
}

TEST_F(SceneTest, PutBackGoesToTheEndOfAListThatTearingShortened) {
  Scene.LoadFromText(Fixture, true);
  TMassSpring::TRemoval Removal = Scene.RemoveParticles({2});
  // Vertex 0 held (1,10) (2,20) (1,11). The entry to 2 sat in second place, and after these two
  // calls that place no longer exists, so the put-back has to settle for the end of the empty
  // list.
  Scene.Disconnect(0, 1);
  Scene.Disconnect(0, 1);  // vertex 0 has no entry left
  Scene.PutBackParticles(Removal);
  EXPECT_EQ(Targets(P(0)), (std::vector<int>{2}));
  EXPECT_EQ(Targets(P(2)), (std::vector<int>{0, 2}));
}

TEST_F(SceneTest, MarksAreSortedWithinRangeAndDrawnAsAnOrangeRing) {
  Add(100, 100, 1);
  Add(200, 100, 0);
  // The repeated 1 is merged, and 5 and -1 name no vertex in a scene of two, so a single mark is
  // left.
  Scene.SetMarked({1, 5, -1, 1});
  EXPECT_EQ(Scene.Marked(), std::vector<int>{1});
  Scene.Draw();
  const auto Ellipses = Canvas().Of(TCanvasCall::Ellipse);
  ASSERT_EQ(Ellipses.size(), 3u) << "two disks and one ring";
  // The ring comes before the disk of its own vertex, which is then painted over its middle. Its
  // box starts 8 pixels left of and above the vertex at 200, 100.
  EXPECT_EQ(Ellipses[1].X1, 192);
  EXPECT_EQ(Ellipses[1].Y1, 92);
  EXPECT_EQ(Ellipses[1].Pen.Color, MarkColor);
  EXPECT_EQ(Ellipses[1].Brush.Color, MarkColor);
  EXPECT_EQ(Ellipses[2].Brush.Color, clLime) << "a fixed vertex stays green inside its ring";
  EXPECT_TRUE(Scene.IsMarked(1));
  EXPECT_FALSE(Scene.IsMarked(0));
  std::vector<TParticles> Tail;
  Scene.TakeParticles(1, Tail);
  EXPECT_TRUE(Scene.Marked().empty()) << "a mark goes with its vertex";
}

TEST_F(SceneTest, HeldVerticesStayWhereTheyAreAndTheOthersMoveAsBefore) {
  // Two free vertices falling; the first is held in one scene only. The
  // second moves the same in both.
  TRecordingImage OtherImage(DesignImageWidth, DesignImageHeight);
  TMassSpring Other(&OtherImage);
  // Both scenes get the same three vertices, so the hold set below is the one difference between
  // them.
  for (TMassSpring* S : {&Scene, &Other}) {
    S->AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
    S->AddParticle(MakeVector(300, 100), MakeVector(0, 0), 2);
    S->AddParticle(MakeVector(320, 100), MakeVector(0, 0), 0);
  }
  // The ends are 20 pixels apart and the rest length is 15, so the spring pulls on vertex 1 from
  // the first step. Each direction is a separate entry.
  Scene.AddSpring(1, 2, 15);
  Scene.AddSpring(2, 1, 15);
  Other.AddSpring(1, 2, 15);
  Other.AddSpring(2, 1, 15);
  Scene.SetHeld({0});
  EXPECT_TRUE(Scene.Held(0));
  EXPECT_FALSE(Scene.Held(1));
  for (int I = 0; I < 10; ++I) {
    Scene.Step(true, 0.005);
    Other.Step(true, 0.005);
  }
  EXPECT_EQ(P(0).Position.Y, 100.0);
  EXPECT_GT(Other.Particles()[0].Position.Y, 100.0);
  // Bits are compared, not rounded values, so a hold that merely changed the rounding of the other
  // vertices would fail too.
  for (int I : {1, 2}) {
    EXPECT_TRUE(SameBits(P(I).Position, Other.Particles()[std::size_t(I)].Position)) << I;
    EXPECT_TRUE(SameBits(P(I).Velocity, Other.Particles()[std::size_t(I)].Velocity)) << I;
  }
}

// Entries that lead out of the copied set are dropped, and the rest are renumbered by position in
// the set. For {1, 3}, vertex 1 keeps just its entry 3#30, written as 1#30, and vertex 3 keeps
// 1#30, written as 0#30.
TEST_F(SceneTest, ACopyKeepsTheEntriesBetweenTheCopiedVerticesCountedFromTheFirst) {
  Scene.LoadFromText(Fixture, true);
  const struct {
    std::vector<int> Indices;
    const char* Expected;
  } Cases[] = {
      {{}, ""},
      {{1, 3}, "%10#0#1#0#0#1#1#30#%30#0#1#0#0#1#0#30#"},
      {{0, 1}, "%0#0#1#0#0#2#1#10#1#11#%10#0#1#0#0#2#0#10#0#11#"},
      {{2}, "%20#0#1#0#0#1#0#5#"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TMassSpring::TextOf(Scene.CopyParticles(Case.Indices)), Case.Expected) << Case.Expected;
}
