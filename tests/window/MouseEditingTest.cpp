// Mouse editing in the drawing area: what a press, a move and a release do
// in each mode, and when a change of mode drops the selection.
#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <set>

#include "WindowTestSupport.h"

namespace {

// Drives the form with simulated mouse input, then reads the outcome from the scene: its
// particles, the selected index and the dragged index, where -1 stands for none. The fixture seeds
// two vertices before each test, so the first vertex a test adds has index 2. Repaints are
// detected through the bitmap: a mark is painted over it, the action runs, and the mark's
// disappearance shows that the scene was drawn again. The parameterised suites build on the same
// fixture and vary the slider position, the pointer's target or the mode.
constexpr unsigned Red = 0xFF0000, White = 0xFFFFFF;

// Two vertices, v0 at (100, 100) and v1 at (200, 100), both with mass 2.
class MouseEditing : public TWindowTest {
 protected:
  // The base set-up has to come first, since the lines after it already use the scene and the
  // form.
  void SetUp() override {
    TWindowTest::SetUp();
    Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 2);
    Scene().AddParticle(MakeVector(200, 100), MakeVector(0, 0), 2);
    // The connection tests expect this value back as the rest length of each spring joined with
    // the mouse.
    Form().TrackBar2->setValue(37);
    Scene().Draw();
  }

  // Paints a red mark at (300, 300) that only a repaint of the scene removes.
  void MarkBitmap() {
    // Painting goes straight to the bitmap and leaves the scene's data alone, so drawing the scene
    // wipes the mark out.
    TCanvas& Canvas = Form().Image1->Canvas();
    Canvas.Pen.Color = Canvas.Brush.Color = clRed;
    Canvas.Rectangle(300, 300, 310, 310);
    // Pen and brush leave red again, so that later drawing on this canvas doesn't start with the
    // mark's colours.
    Canvas.Pen.Color = clBlack;
    Canvas.Brush.Color = clWhite;
    // Without a visible mark, Repainted would report a repaint that never happened. A failure here
    // returns from this helper only; the calling test runs on.
    ASSERT_EQ(Pixel(305, 305), Red);
  }
  // Samples a point inside the marked square and takes white as proof of a repaint. This holds
  // only while no vertex or spring is drawn over that point, so tests that use it must act
  // elsewhere.
  bool Repainted() { return Pixel(305, 305) == White; }

  // Copies a vertex's springs as pairs of target and rest length, in stored order, so a whole list
  // can be compared at once. A comparison therefore also checks the order and the number of
  // parallel springs.
  std::vector<std::pair<int, double>> Springs(int Index) const {
    std::vector<std::pair<int, double>> Result;
    for (const TSpring& S : MassSpring->Particles()[std::size_t(Index)].Springs)
      Result.emplace_back(S.Target, S.RestLength);
    return Result;
  }
  using TSprings = std::vector<std::pair<int, double>>;
};

// ---- Adding vertices ----

struct TMassCase {
  // Each slider step adds half a unit of mass, starting from 1: position 10 gives 1 + 9 * 0.5 =
  // 5.5.
  int Position;
  double Mass;
};
// GoogleTest accepts only letters, digits and underscores in a case name and needs each to be
// unique, hence "position_10" rather than the mass with its decimal point.
std::string CaseName(const TMassCase& C) { return "position_" + std::to_string(C.Position); }
// GoogleTest finds this by overload and prints its text for the parameter when a case fails.
void PrintTo(const TMassCase& C, std::ostream* Out) {
  *Out << "slider at " << C.Position << " gives mass " << C.Mass;
}

class FixedMass : public MouseEditing, public ::testing::WithParamInterface<TMassCase> {};

TEST_P(FixedMass, AddModePlacesAVertexAtRestWithTheSliderMass) {
  // With the box checked the mass would be random and the slider ignored.
  Form().CheckBox2->setChecked(false);
  Form().TrackBar1->setValue(GetParam().Position);
  Click(321, 123);
  // Stops the test before index 2 is read from a list that may be too short.
  ASSERT_EQ(Scene().Particles().size(), 3u);
  const TParticles& Added = Scene().Particles()[2];
  EXPECT_EQ(Added.Position.X, 321);
  EXPECT_EQ(Added.Position.Y, 123);
  // Exact comparison works because multiples of one half have an exact binary form.
  EXPECT_EQ(Added.Mass, GetParam().Mass);
  EXPECT_EQ(Added.Velocity.X, 0);
  EXPECT_EQ(Added.Velocity.Y, 0);
  EXPECT_TRUE(Added.Springs.empty());
}

INSTANTIATE_TEST_SUITE_P(SliderEnds, FixedMass,
                         ::testing::Values(TMassCase{1, 1.0}, TMassCase{2, 1.5}, TMassCase{10, 5.5},
                                           TMassCase{19, 10.0}),
                         TCaseName());

TEST_F(MouseEditing, RandomMassesLieInOneToTenAndVary) {
  ASSERT_TRUE(Form().CheckBox2->isChecked());
  // This position would give exactly 10 if the slider were used, which the strict upper bound
  // below rejects.
  Form().TrackBar1->setValue(19);
  std::set<double> Masses;
  for (int I = 0; I < 40; ++I) Click(20 + I * 10, 300);
  ASSERT_EQ(Scene().Particles().size(), 42u);
  for (std::size_t I = 2; I < 42; ++I) {
    const double Mass = Scene().Particles()[I].Mass;
    EXPECT_GE(Mass, 1.0);
    EXPECT_LT(Mass, 10.0);
    Masses.insert(Mass);
  }
  // The set drops equal values, so this asks for more than 30 different masses out of 40 clicks
  // and tolerates a few repeats.
  EXPECT_GT(Masses.size(), 30u);
}

TEST_F(MouseEditing, AddModesMakeNoHitTestAndNoClamp) {
  // On top of v0, and inside the ground band below the ground line.
  Click(100, 100);
  ChooseMode(Form().RadioButton3);
  Click(50, 520);
  ASSERT_EQ(Scene().Particles().size(), 4u);
  EXPECT_EQ(Scene().Particles()[2].Position.X, 100);
  // A vertex dragged to the same height would stop at 500; one that is added stays where it was
  // clicked.
  EXPECT_EQ(Scene().Particles()[3].Position.Y, 520);
  EXPECT_EQ(Scene().Particles()[3].Mass, 0);  // fixed, whatever the mass controls say
  EXPECT_EQ(Pixel(50, 520), 0x00FF00u);       // drawn as a lime disk
}

TEST_F(MouseEditing, AnyButtonPressesAlike) {
  // All three clicks hit the same point, and each still adds a vertex: 2 + 3 = 5.
  for (Qt::MouseButton Button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) Click(300, 200, Button);
  EXPECT_EQ(Scene().Particles().size(), 5u);
}

TEST_F(MouseEditing, DoubleClickIsTwoPresses) {
  DoubleClick(300, 200);
  ASSERT_EQ(Scene().Particles().size(), 4u);
  EXPECT_EQ(Scene().Particles()[2].Position.X, Scene().Particles()[3].Position.X);

  // In add-connection mode: selects the vertex, then joins it to itself.
  ChooseMode(Form().RadioButton2);
  DoubleClick(100, 100);
  // A join stores one spring at each end. Here both ends are vertex 0, so its own list receives
  // both.
  EXPECT_EQ(Springs(0), (TSprings{{0, 37}, {0, 37}}));
  EXPECT_EQ(Scene().GetSelected(), -1);
}

// ---- Connections ----

TEST_F(MouseEditing, AddConnectionSelectsThenJoinsWithTheSliderLength) {
  ChooseMode(Form().RadioButton2);
  // Slightly off the centre of v0 at (100, 100): a press need not be exact to hit a vertex.
  Click(105, 95);
  EXPECT_EQ(Scene().GetSelected(), 0);
  Click(400, 400);  // empty space: nothing changes
  EXPECT_EQ(Scene().GetSelected(), 0);
  EXPECT_TRUE(Springs(0).empty());
  Click(200, 110);
  EXPECT_EQ(Springs(0), (TSprings{{1, 37}}));
  EXPECT_EQ(Springs(1), (TSprings{{0, 37}}));
  EXPECT_EQ(Scene().GetSelected(), -1);
  // Joining again adds a parallel pair.
  Click(100, 100);
  Click(200, 100);
  // Existing springs don't block a new join between the same two vertices.
  EXPECT_EQ(Springs(0), (TSprings{{1, 37}, {1, 37}}));
}

TEST_F(MouseEditing, DeleteConnectionRemovesOnePairPerPress) {
  // AddSpring fills in one direction only, so each connection takes two calls. The lengths 50 and
  // 60 tell the two parallel connections apart.
  Scene().AddSpring(0, 1, 50);
  Scene().AddSpring(1, 0, 50);
  Scene().AddSpring(0, 1, 60);
  Scene().AddSpring(1, 0, 60);
  ChooseMode(Form().RadioButton5);
  Click(100, 100);
  Click(200, 100);
  // The pair added first is gone and the later one remains, at both ends.
  EXPECT_EQ(Springs(0), (TSprings{{1, 60}}));
  EXPECT_EQ(Springs(1), (TSprings{{0, 60}}));
  EXPECT_EQ(Scene().GetSelected(), -1);

  // Between vertices that are not joined: nothing to remove, selection dropped.
  Scene().AddParticle(MakeVector(300, 100), MakeVector(0, 0), 1);
  Click(100, 100);
  Click(300, 100);
  EXPECT_EQ(Springs(0), (TSprings{{1, 60}}));
  EXPECT_TRUE(Springs(2).empty());
  EXPECT_EQ(Scene().GetSelected(), -1);
}

TEST_F(MouseEditing, OverlappingVerticesGiveTheLastAdded) {
  Scene().AddParticle(MakeVector(105, 105), MakeVector(0, 0), 1);  // v2 overlaps v0
  ChooseMode(Form().RadioButton2);
  // This point is nearer to v0 (about 2.8 away) than to v2 (about 4.2), so the result shows that
  // the order of adding decides, not the distance.
  Click(102, 102);
  EXPECT_EQ(Scene().GetSelected(), 2);
}

TEST_F(MouseEditing, EveryPressRepaintsInEveryMode) {
  for (QRadioButton* Mode : {Form().RadioButton1, Form().RadioButton2, Form().RadioButton5,
                             Form().RadioButton3, Form().RadioButton4}) {
    SCOPED_TRACE(Mode->text().toStdString());
    ChooseMode(Mode);
    // Marked only after the mode is chosen, since a change of mode can repaint too and would hide
    // whether the press did.
    MarkBitmap();
    Click(450, 450);  // empty space
    EXPECT_TRUE(Repainted());
  }
}

// ---- Dragging ----

TEST_F(MouseEditing, MoveModePressPicksTheVertexToDrag) {
  ChooseMode(Form().RadioButton4);
  Press(100, 100);
  EXPECT_EQ(Scene().GetDragged(), 0);
  // Ends the first drag, so that the -1 below comes from a press that began with nothing held.
  Release(100, 100);
  Press(400, 400);  // empty space: no drag
  EXPECT_EQ(Scene().GetDragged(), -1);
  Release(400, 400);
}

struct TDragCase {
  const char* Name;
  int X, Y;             // where the pointer goes, in Image1's pixels
  // X is held to 0..679 and Y to 0..500, each on its own: a pointer at (2000, -2000) gives (679,
  // 0).
  double WantX, WantY;  // where the dragged vertex ends up
};
void PrintTo(const TDragCase& C, std::ostream* Out) {
  *Out << C.Name << ": pointer at " << C.X << ", " << C.Y << " puts the vertex at " << C.WantX << ", "
       << C.WantY;
}

class DragClamp : public MouseEditing, public ::testing::WithParamInterface<TDragCase> {};

TEST_P(DragClamp, DraggedVertexFollowsThePointerWithinTheBounds) {
  ChooseMode(Form().RadioButton4);
  Press(100, 100);
  // An intermediate stop, so the final position has to follow from the last move and not from a
  // single jump.
  Move(150, 150);
  Move(GetParam().X, GetParam().Y);
  // A reference into the scene's list, so the checks after the release read the vertex's current
  // values. Adding a vertex in between could invalidate it.
  const TParticles& V = Scene().Particles()[0];
  EXPECT_EQ(V.Position.X, GetParam().WantX);
  EXPECT_EQ(V.Position.Y, GetParam().WantY);
  // Leaving the area clamps the vertex but doesn't end the drag.
  EXPECT_EQ(Scene().GetDragged(), 0);
  Release(GetParam().X, GetParam().Y);
  EXPECT_EQ(Scene().GetDragged(), -1);
  // The drag gives the vertex no velocity.
  EXPECT_EQ(V.Velocity.X, 0);
  EXPECT_EQ(V.Velocity.Y, 0);
}

// Points outside Image1 reach it while the button is held (the right column,
// the menu bar, beyond the window).
INSTANTIATE_TEST_SUITE_P(Edges, DragClamp,
                         ::testing::Values(TDragCase{"inside", 250, 300, 250, 300},
                                           TDragCase{"ground_band", 250, 520, 250, 500},
                                           TDragCase{"over_the_right_column", 750, 200, 679, 200},
                                           TDragCase{"left_of_the_area", -5, 200, 0, 200},
                                           TDragCase{"over_the_menu", 300, -20, 300, 0},
                                           TDragCase{"below_the_window", 300, 700, 300, 500},
                                           TDragCase{"far_corner", 2000, -2000, 679, 0}),
                         TCaseName());

TEST_F(MouseEditing, MovesInMoveModeRepaintEvenWithNothingDragged) {
  ChooseMode(Form().RadioButton4);
  MarkBitmap();
  // No press came before, so the repaint can't depend on a vertex being held.
  Move(400, 420);
  EXPECT_TRUE(Repainted());
  EXPECT_EQ(Scene().Particles()[0].Position.X, 100);
}

TEST_F(MouseEditing, MovesInOtherModesDoNothing) {
  // With a vertex already marked as dragged, a move that was wrongly handled would shift it.
  // Otherwise the position check would pass for lack of anything to move.
  Scene().SetDragged(0);
  for (QRadioButton* Mode :
       {Form().RadioButton1, Form().RadioButton2, Form().RadioButton5, Form().RadioButton3}) {
    SCOPED_TRACE(Mode->text().toStdString());
    ChooseMode(Mode);
    MarkBitmap();
    Move(400, 420);
    EXPECT_FALSE(Repainted());
    EXPECT_EQ(Scene().Particles()[0].Position.X, 100);
  }
}

TEST_F(MouseEditing, ReleaseDoesNotRepaint) {
  ChooseMode(Form().RadioButton4);
  Press(100, 100);
  // Has to follow the press, which repaints and would wipe out an earlier mark.
  MarkBitmap();
  Release(100, 100);
  EXPECT_FALSE(Repainted());
  EXPECT_EQ(Scene().GetDragged(), -1);
}

struct TOtherModeCase {
  const char* Name;
  // A pointer to member, because the parameters are set up without a form at hand; each test
  // applies it to its own form.
  QRadioButton* TForm1::*Mode;
};
void PrintTo(const TOtherModeCase& C, std::ostream* Out) { *Out << C.Name; }

class ReleaseInMode : public MouseEditing, public ::testing::WithParamInterface<TOtherModeCase> {};

// A release ends a drag only in move mode. Otherwise the drag goes on: back
// in move mode the vertex follows the pointer with no button held.
TEST_P(ReleaseInMode, ReleaseOutsideMoveModeKeepsTheDrag) {
  ChooseMode(Form().RadioButton4);
  Press(100, 100);
  ChooseMode(Form().*GetParam().Mode);  // the mode changes while the button is held
  Release(100, 100);
  EXPECT_EQ(Scene().GetDragged(), 0);

  ChooseMode(Form().RadioButton4);
  Move(130, 170);
  EXPECT_EQ(Scene().Particles()[0].Position.X, 130);
  EXPECT_EQ(Scene().Particles()[0].Position.Y, 170);
  // The next press and release in move mode end it.
  Press(400, 400);
  // A press on empty space doesn't clear a drag that is already under way; only the release does.
  EXPECT_EQ(Scene().GetDragged(), 0);
  Release(400, 400);
  EXPECT_EQ(Scene().GetDragged(), -1);
}

INSTANTIATE_TEST_SUITE_P(OtherModes, ReleaseInMode,
                         ::testing::Values(TOtherModeCase{"add_vertices", &TForm1::RadioButton1},
                                           TOtherModeCase{"add_connections", &TForm1::RadioButton2},
                                           TOtherModeCase{"delete_connections", &TForm1::RadioButton5},
                                           TOtherModeCase{"add_fixed_vertices", &TForm1::RadioButton3}),
                         TCaseName());

TEST_F(MouseEditing, ClearingDuringADragDropsIt) {
  ChooseMode(Form().RadioButton4);
  Press(100, 100);
  // Queued before the menu item is triggered, because the question comes up during that call and
  // needs its answer ready.
  Dialogs.Expect(TAnswer::ClickOk);
  Form().clearcanvas->trigger();
  EXPECT_TRUE(Scene().Particles().empty());
  // A kept index 0 would point into an empty list at the next move.
  EXPECT_EQ(Scene().GetDragged(), -1);
  Move(150, 150);  // nothing left to move
  Release(150, 150);
  EXPECT_TRUE(Scene().Particles().empty());
}

// ---- Changing modes ----

struct TModeCase {
  const char* Name;
  int From;  // radio button number
  int To;
  // Also decides whether a repaint is expected: the two go together in these cases.
  bool Drops;
};
void PrintTo(const TModeCase& C, std::ostream* Out) {
  *Out << C.Name << ": mode " << C.From << " to " << C.To << (C.Drops ? " drops" : " keeps")
       << " the selection";
}

class ModeChange : public MouseEditing, public ::testing::WithParamInterface<TModeCase> {
 protected:
  // The unused first entry lets the number in a case match the number in the button's name; valid
  // numbers are 1 to 5.
  QRadioButton* Radio(int Number) {
    QRadioButton* Buttons[] = {nullptr,
                               Form().RadioButton1,
                               Form().RadioButton2,
                               Form().RadioButton3,
                               Form().RadioButton4,
                               Form().RadioButton5};
    return Buttons[Number];
  }
};

TEST_P(ModeChange, AnotherModeDropsTheSelectionAndRepaintsExceptFromJoiningToRemoving) {
  const TModeCase& Case = GetParam();
  ChooseMode(Radio(Case.From));
  // Selected and dragged get different vertices, so mixing up the two indices would show.
  Scene().SetSelected(1);
  Scene().SetDragged(0);
  MarkBitmap();
  ChooseMode(Radio(Case.To));
  EXPECT_TRUE(Radio(Case.To)->isChecked());
  EXPECT_EQ(Scene().GetSelected(), Case.Drops ? -1 : 1);
  EXPECT_EQ(Repainted(), Case.Drops);
  EXPECT_EQ(Scene().GetDragged(), 0);  // a mode change leaves a drag alone
}

// The exception works one way only: 2 to 5 keeps the selection, 5 to 2 drops it. Choosing the
// current mode again neither drops nor repaints.
INSTANTIATE_TEST_SUITE_P(
    Switches, ModeChange,
    ::testing::Values(TModeCase{"add_to_connect", 1, 2, true}, TModeCase{"connect_to_delete", 2, 5, false},
                      TModeCase{"delete_to_connect", 5, 2, true}, TModeCase{"connect_to_fixed", 2, 3, true},
                      TModeCase{"delete_to_move", 5, 4, true}, TModeCase{"move_to_add", 4, 1, true},
                      TModeCase{"connect_again", 2, 2, false}, TModeCase{"add_again", 1, 1, false},
                      TModeCase{"move_again", 4, 4, false}, TModeCase{"delete_again", 5, 5, false}),
    TCaseName());

TEST_F(MouseEditing, SelectionMadeForJoiningServesTheNextRemoval) {
  Scene().AddSpring(0, 1, 50);
  Scene().AddSpring(1, 0, 50);
  ChooseMode(Form().RadioButton2);
  Click(100, 100);
  ChooseMode(Form().RadioButton5);
  // One press is enough, since v0 is still selected from the joining mode. Had the change of mode
  // dropped it, this press would only select v1 and both springs would remain.
  Click(200, 100);
  EXPECT_TRUE(Springs(0).empty());
  EXPECT_TRUE(Springs(1).empty());
}

}  // namespace
