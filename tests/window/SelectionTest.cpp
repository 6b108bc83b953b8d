// The marked vertices: a selection frame in the move mode, Ctrl+A and
// Escape in every mode, the marked vertices moved together and removed with
// Delete, each one undo entry.
#include <QFile>
#include <algorithm>
#include <cstring>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTest>

#include "WindowTestSupport.h"
#include "platform/core/Exceptions.h"

namespace {

// Drives the window with synthetic mouse and key events and checks what they do to the scene's
// marks and saved text, the undo history and the clipboard. The fixture puts four vertices
// straight into the scene, so the history starts empty and a test can count the entries of its own
// gesture. Tests that change the scene keep its text from before and expect one Ctrl+Z to bring it
// back. Expected positions follow from those vertices and the area's bounds, 679 to the right and
// 500 at the ground.
constexpr unsigned Orange = 0xFF8C00, White = 0xFFFFFF;

// Four vertices: v0 (100, 100) and v1 (140, 100) joined, v2 (300, 300)
// joined to v1, and v3 (500, 100) on its own, all of mass 2.
class Selection : public TWindowTest {
 protected:
  // The base SetUp goes first, as the rest uses the form and its scene. Tearing is switched off
  // because v1 and v2 stand about 256 apart on a spring of rest length 40, and could come loose
  // once the animation runs.
  void SetUp() override {
    TWindowTest::SetUp();
    Form().CheckBox1->setChecked(false);
    for (const TVector& P : {MakeVector(100, 100), MakeVector(140, 100), MakeVector(300, 300), MakeVector(500, 100)})
      Scene().AddParticle(P, MakeVector(0, 0), 2);
    // A join is two springs, one in each vertex's own list; the saved texts below rely on both
    // ends naming each other.
    for (const auto& Pair : {std::pair<int, int>{0, 1}, {1, 2}}) {
      Scene().AddSpring(Pair.first, Pair.second, 40);
      Scene().AddSpring(Pair.second, Pair.first, 40);
    }
    Scene().Draw();
  }

  // A press, moves and a release, with the modifier keys held throughout.
  void DragFrom(int X0, int Y0, int X1, int Y1, Qt::KeyboardModifiers Keys = Qt::NoModifier) {
    QWindow* Window = Form().windowHandle();
    QTest::mousePress(Window, Qt::LeftButton, Keys, ToWindow(X0, Y0));
    QTest::mouseMove(Window, ToWindow((X0 + X1) / 2, (Y0 + Y1) / 2));
    QTest::mouseMove(Window, ToWindow(X1, Y1));
    QTest::mouseRelease(Window, Qt::LeftButton, Keys, ToWindow(X1, Y1));
  }
  // The reference is for reading at once: it must not be kept across anything that adds or removes
  // vertices. The index is not checked.
  const TVector& At(int Index) { return Scene().Particles()[std::size_t(Index)].Position; }
  using TMarks = std::vector<int>;
};

}  // namespace

// The second frame covers (250, 250) to (600, 400), so v2 joins the marks while v3, at y 100,
// stays out. The third holds v3 alone and replaces all three marks.
TEST_F(Selection, AFrameMarksTheVerticesInsideAndShiftAddsToThem) {
  ChooseMode(Form().RadioButton4);
  DragFrom(80, 80, 150, 110);
  EXPECT_EQ(Scene().Marked(), (TMarks{0, 1}));
  EXPECT_TRUE(Form().Image1->Frame().isNull()) << "the frame goes with the release";
  DragFrom(600, 400, 250, 250, Qt::ShiftModifier);  // drawn to the upper left
  EXPECT_EQ(Scene().Marked(), (TMarks{0, 1, 2}));
  DragFrom(480, 80, 510, 110);  // without Shift: in place of the marks
  EXPECT_EQ(Scene().Marked(), (TMarks{3}));
  EXPECT_EQ(Scene().GetDragged(), -1);
  EXPECT_EQ(Form().History().Count(), 0) << "marks are no change to undo";

  Click(400, 450);  // empty space, no move
  EXPECT_TRUE(Scene().Marked().empty());
}

TEST_F(Selection, TheFrameIsShownWhileItIsDrawnOverAnUnchangedPicture) {
  ChooseMode(Form().RadioButton4);
  Press(200, 200);
  Move(260, 240);
  EXPECT_EQ(Form().Image1->Frame().normalized(), QRect(QPoint(200, 200), QPoint(260, 240)));
  // (200, 220) lies on the frame's left edge, so a frame painted into the bitmap itself would show
  // here.
  EXPECT_EQ(Pixel(200, 220), White) << "the bitmap holds the scene only";
  Release(260, 240);
  EXPECT_TRUE(Form().Image1->Frame().isNull());
}

// The pixel is 7 below the centre of v0, on the ring. The spring to v1 leaves to the right, so it
// cannot colour this pixel.
TEST_F(Selection, MarkedVerticesHaveAnOrangeRingAndNoneWithoutMarks) {
  EXPECT_EQ(Pixel(100, 100 + 7), White);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Pixel(100, 100 + 7), Orange);
  Key(Qt::Key_Escape);
  EXPECT_TRUE(Scene().Marked().empty());
  EXPECT_EQ(Pixel(100, 100 + 7), White);
}

TEST_F(Selection, CtrlAMarksEveryVertexInEveryMode) {
  for (QRadioButton* Mode : {Form().RadioButton1, Form().RadioButton2, Form().RadioButton5, Form().RadioButton3,
                             Form().RadioButton4}) {
    SCOPED_TRACE(Mode->text().toStdString());
    ChooseMode(Mode);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Scene().Marked(), (TMarks{0, 1, 2, 3}));
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Scene().Marked().empty());
  }
}

// v0 and v2 remain, as places 0 and 1. Both joins had v1 as an end, so no spring survives and each
// record ends in a spring count of 0.
TEST_F(Selection, DeleteRemovesTheMarkedVerticesAndUndoGivesTheTextBack) {
  const std::string Before = Scene().SaveToText();
  Form().Document().Inspect(2);
  ChooseMode(Form().RadioButton2);  // any mode
  Scene().SetMarked({1, 3});
  Key(Qt::Key_Delete);
  ASSERT_EQ(Scene().Particles().size(), 2u);
  EXPECT_EQ(Scene().SaveToText(), "%100#100#2#0#0#0#%300#300#2#0#0#0#");
  EXPECT_EQ(Form().Document().Inspected(), 1) << "the inspected vertex follows its place";
  EXPECT_EQ(Form().Spat1->text(), QStringLiteral("Späť: odstránenie vrcholov\tCtrl+Z"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Scene().SaveToText(), Before);
  EXPECT_EQ(Scene().Marked(), (TMarks{1, 3})) << "undo marks what it brought back";
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Scene().Particles().size(), 2u);
}

// Removing v0 moves the later vertices down one place: v1 becomes 0 and v2 becomes 1, so the
// spring between them must change its Target from 2 to 1.
TEST_F(Selection, TheMenuItemRemovesTooAndNothingMarkedMakesNoEntry) {
  ClickMenuItem(Qt::Key_U, Form().Odstranit1);
  EXPECT_EQ(Form().History().Count(), 0);
  Scene().SetMarked({0});
  ClickMenuItem(Qt::Key_U, Form().Odstranit1);
  EXPECT_EQ(Scene().Particles().size(), 3u);
  EXPECT_EQ(Scene().Particles()[0].Springs.size(), 1u) << "v1 keeps only its spring to v2";
  EXPECT_EQ(Scene().Particles()[0].Springs[0].Target, 1);
}

struct TGroupMoveCase {
  const char* Name;
  int X, Y;      // where the pointer goes from v1 at (140, 100)
  double DX, DY; // how far the marked vertices move
};
void PrintTo(const TGroupMoveCase& C, std::ostream* Out) { *Out << C.Name; }

// WithParamInterface stands here because TestWithParam derives from ::testing::Test itself and
// would add a second Test base beside the one from Selection.
class GroupMove : public Selection, public ::testing::WithParamInterface<TGroupMoveCase> {};

// The press lands on the marked v1, so the marked vertices share one offset, cut down until the
// whole group is inside. A pointer at (140, 600) asks for 500 down, but v2 at y 300 has only 200
// left to the ground, so v0 and v1 move 200 too.
TEST_P(GroupMove, MarkedVerticesMoveTogetherWithinTheBoundsAsOneEntry) {
  ChooseMode(Form().RadioButton4);
  Scene().SetMarked({0, 1, 2});
  const std::string Before = Scene().SaveToText();
  DragFrom(140, 100, GetParam().X, GetParam().Y);
  EXPECT_EQ(At(0).X, 100 + GetParam().DX);
  EXPECT_EQ(At(0).Y, 100 + GetParam().DY);
  EXPECT_EQ(At(1).X, 140 + GetParam().DX);
  EXPECT_EQ(At(2).Y, 300 + GetParam().DY);
  EXPECT_EQ(At(3).X, 500) << "v3 is not marked";
  EXPECT_EQ(Form().History().Count(), 1);
  EXPECT_EQ(Form().History().UndoText(), QStringLiteral("presunutie vrcholov"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Scene().SaveToText(), Before);
}

// The outermost marked vertex on a side sets the limit, not the one under the pointer: v0 allows
// 100 of the 140 asked for to the left, v2 allows 679 - 300 = 379 of the 760 to the right.
INSTANTIATE_TEST_SUITE_P(Bounds, GroupMove,
                         ::testing::Values(TGroupMoveCase{"inside", 190, 150, 50, 50},
                                           TGroupMoveCase{"past_the_left_edge", 0, 100, -100, 0},
                                           TGroupMoveCase{"past_the_top", 140, -50, 0, -100},
                                           TGroupMoveCase{"past_the_ground", 140, 600, 0, 200},
                                           TGroupMoveCase{"past_the_right_wall", 900, 100, 379, 0}),
                         TCaseName());

// The vertex under the press decides what moves: the marks neither follow v2 nor change, and the
// undo text is the singular one.
TEST_F(Selection, APressOnAnUnmarkedVertexDragsOnlyThatVertex) {
  ChooseMode(Form().RadioButton4);
  Scene().SetMarked({0, 1});
  DragFrom(300, 300, 320, 330);
  EXPECT_EQ(At(2).X, 320);
  EXPECT_EQ(At(2).Y, 330);
  EXPECT_EQ(At(0).X, 100);
  EXPECT_EQ(Scene().Marked(), (TMarks{0, 1}));
  EXPECT_EQ(Form().History().UndoText(), QStringLiteral("presunutie vrcholu"));
}

// The pointer moves by (10, 20), which puts v0 at (110, 120) and v1 at (150, 120); the ticks must
// leave them there. v3, unmarked and joined to nothing, shows that the animation is really
// running.
TEST_F(Selection, TheAnimationLeavesADraggedGroupWhereThePointerPutsIt) {
  ChooseMode(Form().RadioButton4);
  Scene().SetMarked({0, 1});
  Press(140, 100);
  Move(150, 120);
  Form().animation->trigger();
  ASSERT_TRUE(WaitForTicks(5));
  EXPECT_EQ(At(0).X, 110);
  EXPECT_EQ(At(0).Y, 120);
  EXPECT_EQ(At(1).Y, 120);
  EXPECT_GT(At(3).Y, 100) << "v3 falls";
  Release(150, 120);
  ASSERT_TRUE(WaitForTicks(5));
  Form().animation->trigger();
  EXPECT_GT(At(0).Y, 120) << "let go, they fall";
}

// ---- The clipboard ----

namespace {

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

}  // namespace

// Targets are renumbered within the copied text, v1 to 0 and v2 to 1. A record holds x, y, mass,
// two velocity numbers and the spring count, then a target and rest length for each spring.
TEST_F(Selection, CopyPutsTheMarkedVerticesAndTheSpringsBetweenThemOnTheClipboard) {
  Scene().SetMarked({1, 2});
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardText(), QStringLiteral("%140#100#2#0#0#1#1#40#%300#300#2#0#0#1#0#40#"))
      << "the spring to v0 is left out";
  EXPECT_EQ(Form().History().Count(), 0);
}

// Four vertices exist already, so the copies become 4 and 5, and their springs must name 5 and 4;
// the 1 and 0 of the copied text would tie them to the originals.
TEST_F(Selection, PasteWithoutAPressGoesTwentyPixelsRightAndDownAndIsMarked) {
  Scene().SetMarked({0, 1});
  Key(Qt::Key_C, Qt::ControlModifier);
  const std::string Before = Scene().SaveToText();
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Scene().Particles().size(), 6u);
  EXPECT_EQ(Scene().SaveToText(), Before + "%120#120#2#0#0#1#5#40#%160#120#2#0#0#1#4#40#");
  EXPECT_EQ(Scene().Marked(), (TMarks{4, 5}));
  EXPECT_EQ(Form().History().UndoText(), QStringLiteral("vloženie zo schránky"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Scene().SaveToText(), Before);
}

struct TPasteCase {
  const char* Name;
  int PressX, PressY;
  double FirstX, FirstY;  // where the first pasted vertex lands
};
void PrintTo(const TPasteCase& C, std::ostream* Out) { *Out << C.Name; }

class PasteAt : public Selection, public ::testing::WithParamInterface<TPasteCase> {};

// A press at x 600 would put the right side at 800, past the wall at 679, so the paste starts at
// 679 - 200 = 479; likewise y 450 becomes 500 - 200 = 300. The click itself adds vertex 4, which
// makes the pasted ones 5 to 7.
TEST_P(PasteAt, APasteLandsAtTheLastPressShiftedBackInside) {
  Scene().SetMarked({0, 1, 2});  // 200 wide, 200 high from its first vertex
  Key(Qt::Key_C, Qt::ControlModifier);
  ChooseMode(Form().RadioButton1);
  Form().CheckBox2->setChecked(false);
  Click(GetParam().PressX, GetParam().PressY);  // adds a vertex there, v4
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Scene().Particles().size(), 8u);
  EXPECT_EQ(At(5).X, GetParam().FirstX);
  EXPECT_EQ(At(5).Y, GetParam().FirstY);
  EXPECT_EQ(At(7).X - At(5).X, 200) << "the vertices keep their places to each other";
}

INSTANTIATE_TEST_SUITE_P(Places, PasteAt,
                         ::testing::Values(TPasteCase{"inside", 250, 50, 250, 50},
                                           TPasteCase{"near_the_right_wall", 600, 50, 479, 50},
                                           TPasteCase{"near_the_ground", 250, 450, 250, 300}),
                         TCaseName());

// The spring to v1 has an end outside the marks, so the copied record has a spring count of 0.
// Copying makes no entry of its own; the removal is the only one.
TEST_F(Selection, CutCopiesThenRemovesAsOneEntry) {
  const std::string Before = Scene().SaveToText();
  Scene().SetMarked({0});
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(ClipboardText(), QStringLiteral("%100#100#2#0#0#0#"));
  EXPECT_EQ(Scene().Particles().size(), 3u);
  EXPECT_EQ(Form().History().Count(), 1);
  EXPECT_EQ(Form().History().UndoText(), QStringLiteral("vystrihnutie vrcholov"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Scene().SaveToText(), Before);
}

TEST_F(Selection, TextThatIsNoSceneIsRefusedAsABadFileIsAndNothingChanges) {
  const std::string Bad = "%1#2#tri#0#0#0#";
  QString FileMessage;
  try {
    Form().Document().LoadText(Bad, QStringLiteral("x.txt"), false);
  } catch (const EConvertError& Error) {
    FileMessage = QString::fromStdString(Error.Message());
  }
  // The same detail, after what the text is not.
  const QString Cause = FileMessage.mid(FileMessage.indexOf(QStringLiteral("nie je súbor scény. ")) + 20);
  // The 20 skipped above is the length of the phrase searched for. Were the phrase missing, the
  // cut would start at the wrong place, and this check ends the test before that text is compared.
  ASSERT_TRUE(Cause.startsWith(QStringLiteral("Záznam vrcholu 0, pole hmotnosť")))
      << FileMessage.toStdString();
  QGuiApplication::clipboard()->setText(QString::fromStdString(Bad));
  const std::string Before = SceneState();
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Dialogs.MessageTexts(), QStringList{QStringLiteral("Text v schránke nie je scéna. ") + Cause});
  EXPECT_EQ(SceneState(), Before);
  EXPECT_EQ(Form().History().Count(), 0);
}

namespace {

struct TExtremePaste {
  const char* Name;
  const char* Clipboard;
  bool Taken;
};
void PrintTo(const TExtremePaste& C, std::ostream* Out) { *Out << C.Name; }

class WindowPasteAtTheExtremes : public Selection, public ::testing::WithParamInterface<TExtremePaste> {};

}  // namespace

// Ctrl+V of texts at the ends of the double range: refused with the
// clipboard's message and nothing changed, or taken so that what F2 saves
// loads back the same and what Ctrl+C copies pastes again.
TEST_P(WindowPasteAtTheExtremes, WhatTheWindowThenWritesReadsBack) {
  const TExtremePaste& Case = GetParam();
  QGuiApplication::clipboard()->setText(QString::fromLatin1(Case.Clipboard));
  const std::string Before = SceneState();
  if (!Case.Taken) Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_V, Qt::ControlModifier);
  if (!Case.Taken) {
    ASSERT_EQ(Dialogs.MessageTexts().size(), 1);
    EXPECT_TRUE(Dialogs.MessageTexts()[0].startsWith(QStringLiteral("Schránka sa nedá vložiť: ")))
        << Dialogs.MessageTexts()[0].toStdString();
    EXPECT_EQ(SceneState(), Before);
    EXPECT_EQ(Form().History().Count(), 0);
    return;
  }
  // A record starts with '%', so counting those signs gives the number of pasted vertices, on top
  // of the four from SetUp.
  ASSERT_EQ(Scene().Particles().size(), 4u + std::count(Case.Clipboard, Case.Clipboard + strlen(Case.Clipboard), '%'));
  const std::string Pasted = Scene().SaveToText();
  const QString File = TempPath(QStringLiteral("extremes.txt"));
  Dialogs.ExpectFile(File);
  Key(Qt::Key_F2);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(File); }));
  Form().Document().Clear();
  ASSERT_NO_THROW(Form().Document().LoadFile(File, true));
  EXPECT_EQ(Scene().SaveToText(), Pasted);

  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  const std::string Copied = ClipboardText().toStdString();
  // The copy also holds the four vertices of SetUp. Reading and rewriting it must give the same
  // characters, so nothing is lost in a further paste.
  ASSERT_NO_THROW(TMassSpring::ReadText(Copied, 0)) << Copied;
  EXPECT_EQ(TMassSpring::TextOf(TMassSpring::ReadText(Copied, 0)), Copied);
  EXPECT_EQ(Dialogs.MessageTexts(), QStringList());
}

// In the first case the distance is 1.7E308 + 1.7E308 = 3.4E308, more than a double can hold. The
// second reaches the largest double and is refused, while the fifth, cut to 15 digits and so
// slightly smaller, is taken. 4.9E-324 reads as the smallest positive double.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, WindowPasteAtTheExtremes,
    ::testing::Values(
        // Each record valid by the file's rules; no shift brings both in.
        TExtremePaste{"both_ends_of_the_range", "%-1.7E308#100#1#0#0#0#%1.7E308#100#1#0#0#0#", false},
        TExtremePaste{"the_largest_doubles_apart", "%0#0#1#0#0#0#%1.7976931348623157E308#0#1#0#0#0#", false},
        TExtremePaste{"far_left_alone", "%-1.7E308#100#1#0#0#0#", true},
        TExtremePaste{"far_below_alone", "%100#1.7E308#1#0#0#0#", true},
        TExtremePaste{"as_far_apart_as_a_file_holds", "%0#100#1#0#0#0#%1.79769313486231E308#100#1#0#0#0#", true},
        TExtremePaste{"the_smallest_numbers", "%4.9E-324#-4.9E-324#1#-4.9E-324#4.9E-324#0#", true}),
    TCaseName());
