// Undo and redo in the window, driven by keys and menu clicks, and the
// single step.
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "WindowTestSupport.h"
#include "platform/qt/BitmapImage.h"

namespace {

// The scene text and every bit of every value, to compare scenes exactly.
class UndoTest : public TWindowTest {
 public:
  std::string Snapshot() const { return MassSpring->SaveToText() + "\n" + SceneState(); }

  // Three vertices whose lists hold parallel springs, so that a change that
  // puts an entry back at another place shows.
  void BuildScene() {
    TMassSpring& S = *MassSpring;
    S.AddParticle(MakeVector(100, 100), MakeVector(0.25, -1.5), 2.5);
    S.AddParticle(MakeVector(200, 100), MakeVector(0, 0), 0);
    S.AddParticle(MakeVector(150.125, 200), MakeVector(1, 2), 3);
    const int Springs[][3] = {{0, 1, 50}, {0, 2, 60}, {0, 1, 70}, {2, 1, 40}};
    for (const auto& Spring : Springs) {
      S.AddSpring(Spring[0], Spring[1], Spring[2]);
      S.AddSpring(Spring[1], Spring[0], Spring[2]);
    }
  }

  // A scene of its own with the window's vertices, drawing on a bitmap of the
  // drawing area's size.
  struct TReference {
    TBitmapImage Image;
    TMassSpring Scene;
    explicit TReference(const TForm1& Window)
        : Image(Window.Image1->Width(), Window.Image1->Height()), Scene(&Image) {
      Scene.LoadFromText(MassSpring->SaveToText(), true);
    }
  };

  // The user opens the menu from the menu bar and clicks the item.
  void ClickMenuItem(QMenu* Menu, QAction* Item) {
    QMenuBar* Bar = Form().MainMenu1;
    QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier, Bar->actionGeometry(Menu->menuAction()).center());
    ASSERT_TRUE(WaitFor([&] { return Menu->isVisible(); })) << "the menu did not open";
    ASSERT_TRUE(Item->isEnabled()) << Item->text().toStdString();
    QTest::mouseClick(Menu, Qt::LeftButton, Qt::NoModifier, Menu->actionGeometry(Item).center());
    ASSERT_TRUE(WaitFor([&] { return !Menu->isVisible(); })) << "the menu did not close";
    // A window system gives the keyboard back to the window when the popup
    // closes; the offscreen platform leaves it with the popup's window.
    QCoreApplication::processEvents();
    if (QGuiApplication::focusWindow() != Form().windowHandle()) ActivateForm();
    ASSERT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() == Form().windowHandle(); }));
  }

  // The ways of undoing and redoing, taken in turn.
  void UndoBy(int Way) {
    if (Way == 0)
      Key(Qt::Key_Z, Qt::ControlModifier);
    else
      ClickMenuItem(Form().Upravy1, Form().Spat1);
  }
  void RedoBy(int Way) {
    if (Way == 0)
      Key(Qt::Key_Y, Qt::ControlModifier);
    else if (Way == 1)
      ClickMenuItem(Form().Upravy1, Form().Znova1);
    else
      Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  }

  QString UndoItem() const { return Form().Spat1->text(); }
  QString RedoItem() const { return Form().Znova1->text(); }

  using TWindowTest::ActivateForm;
  using TWindowTest::ChooseMode;
  using TWindowTest::Click;
  using TWindowTest::Dialogs;
  using TWindowTest::Form;
  using TWindowTest::Key;
  using TWindowTest::Move;
  using TWindowTest::Press;
  using TWindowTest::Release;
  using TWindowTest::TempPath;
};

// A change the user makes, and what the menu calls it.
struct TChangeCase {
  const char* Name;
  std::function<void(UndoTest&)> Make;
  QString What;
};

void PrintTo(const TChangeCase& Case, std::ostream* Out) { *Out << Case.Name; }

// A scene file of two joined vertices.
const QByteArray TwoVertexFile = "%300#50#1.5#0#0#1#1#30#%330#50#0#0#0#1#0#30#\r\n";

const TChangeCase Changes[] = {
    {"add_vertex", [](UndoTest& T) { T.Click(300, 300); }, QStringLiteral("pridanie vrcholu")},
    {"add_fixed_vertex",
     [](UndoTest& T) {
       T.ChooseMode(T.Form().RadioButton3);
       T.Click(320, 310);
     },
     QStringLiteral("pridanie pevného vrcholu")},
    {"join",
     [](UndoTest& T) {
       T.ChooseMode(T.Form().RadioButton2);
       T.Click(150, 200);
       T.Click(100, 100);
     },
     QStringLiteral("pridanie spojenia")},
    {"join_to_itself",
     [](UndoTest& T) {
       T.ChooseMode(T.Form().RadioButton2);
       T.Click(200, 100);
       T.Click(200, 100);
     },
     QStringLiteral("pridanie spojenia")},
    // The first of two parallel springs goes: its entries were first in
    // both lists, and must come back there.
    {"remove_spring",
     [](UndoTest& T) {
       T.ChooseMode(T.Form().RadioButton5);
       T.Click(100, 100);
       T.Click(200, 100);
     },
     QStringLiteral("zmazanie spojenia")},
    {"drag",
     [](UndoTest& T) {
       T.ChooseMode(T.Form().RadioButton4);
       T.Press(150, 200);
       for (int X = 160; X <= 400; X += 40) T.Move(X, 250);
       T.Release(400, 250);
     },
     QStringLiteral("presunutie vrcholu")},
    {"drag_a_fixed_vertex_past_the_wall",
     [](UndoTest& T) {
       T.ChooseMode(T.Form().RadioButton4);
       T.Press(200, 100);
       T.Move(-50, 600);
       T.Release(-50, 600);
     },
     QStringLiteral("presunutie vrcholu")},
    {"clear",
     [](UndoTest& T) {
       T.Dialogs.Expect(TAnswer::ClickOk);
       T.Key(Qt::Key_F10);
     },
     QStringLiteral("vyčistenie plochy")},
    {"load",
     [](UndoTest& T) {
       WriteBytes(T.TempPath("two.txt"), TwoVertexFile);
       T.Dialogs.ExpectFile(T.TempPath("two.txt"));
       T.Key(Qt::Key_F3);
     },
     QStringLiteral("načítanie súboru „two.txt“")},
    {"load_to_the_present_vertices",
     [](UndoTest& T) {
       WriteBytes(T.TempPath("two.txt"), TwoVertexFile);
       T.Dialogs.ExpectFile(T.TempPath("two.txt"));
       T.Key(Qt::Key_F4);
     },
     QStringLiteral("načítanie súboru „two.txt“ k súčasným vrcholom")},
};

class Undo : public UndoTest, public ::testing::WithParamInterface<TChangeCase> {};

TEST_P(Undo, BringsBackTheSceneAsItWasAndRedoTheSceneAfter) {
  BuildScene();
  const std::string Before = Snapshot();
  GetParam().Make(*this);
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  const std::string After = Snapshot();
  ASSERT_NE(After, Before) << "the change changed nothing";
  EXPECT_EQ(UndoItem(), "Späť: " + GetParam().What + "\tCtrl+Z");
  EXPECT_EQ(RedoItem(), "Znova\tCtrl+Y");
  EXPECT_FALSE(Form().Znova1->isEnabled());

  // Every way of undoing and redoing, in turn, and each one more than once.
  for (int Way = 0; Way < 3; ++Way) {
    SCOPED_TRACE(Way);
    UndoBy(Way % 2);
    EXPECT_EQ(Snapshot(), Before);
    EXPECT_FALSE(Form().Spat1->isEnabled()) << "the change was the only entry";
    EXPECT_EQ(UndoItem(), "Späť\tCtrl+Z");
    EXPECT_EQ(RedoItem(), "Znova: " + GetParam().What + "\tCtrl+Y");
    RedoBy(Way);
    EXPECT_EQ(Snapshot(), After);
    EXPECT_FALSE(Form().Znova1->isEnabled());
  }
  // The picture follows: undone, it is the picture of the scene before.
  UndoBy(0);
  const QImage Undone = Form().Image1->Picture().Bitmap().copy();
  TReference Reference(Form());
  Reference.Scene.Draw();
  EXPECT_EQ(Undone, Reference.Image.Bitmap());
}

INSTANTIATE_TEST_SUITE_P(Changes, Undo, ::testing::ValuesIn(Changes), TCaseName());

TEST_F(UndoTest, ChangesAreUndoneLastFirstAndRedoneInTheirOrder) {
  std::vector<std::string> States = {Snapshot()};
  Click(100, 100);
  States.push_back(Snapshot());
  Click(200, 120);
  States.push_back(Snapshot());
  ChooseMode(Form().RadioButton2);
  Click(100, 100);
  Click(200, 120);
  States.push_back(Snapshot());
  ChooseMode(Form().RadioButton4);
  Press(200, 120);
  Move(250, 300);
  Release(250, 300);
  States.push_back(Snapshot());
  ChooseMode(Form().RadioButton5);
  Click(100, 100);
  Click(250, 300);
  States.push_back(Snapshot());

  for (std::size_t I = States.size() - 1; I > 0; --I) {
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Snapshot(), States[I - 1]) << "undo to state " << I - 1;
  }
  EXPECT_FALSE(Form().undo->isEnabled());
  Key(Qt::Key_Z, Qt::ControlModifier);  // nothing left: nothing happens
  EXPECT_EQ(Snapshot(), States[0]);
  for (std::size_t I = 1; I < States.size(); ++I) {
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Snapshot(), States[I]) << "redo to state " << I;
  }

  // A new change after an undo drops what could have been redone.
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  ChooseMode(Form().RadioButton1);
  Click(400, 400);
  EXPECT_FALSE(Form().redo->isEnabled());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), States[States.size() - 3]);
}

TEST_F(UndoTest, WhatChangesNothingIsNoEntry) {
  BuildScene();
  // A click on a vertex without a move, a press that hits nothing, clearing
  // an empty scene and removing a spring that is not there.
  ChooseMode(Form().RadioButton4);
  Click(100, 100);
  Click(500, 400);
  ChooseMode(Form().RadioButton2);
  Click(600, 400);
  ChooseMode(Form().RadioButton5);
  Click(100, 100);
  Click(100, 100);
  EXPECT_EQ(Form().History().Count(), 0);
  EXPECT_FALSE(Form().Spat1->isEnabled());

  MassSpring->Clear();
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F10);
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  EXPECT_EQ(Form().History().Count(), 0);
  // A question answered with Cancel changes nothing either.
  BuildScene();
  Dialogs.Expect(TAnswer::ClickCancel);
  Key(Qt::Key_F10);
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  EXPECT_EQ(Form().History().Count(), 0);
}

TEST_F(UndoTest, UndoDuringADragPutsTheVertexBackAndEndsTheDrag) {
  BuildScene();
  const std::string Before = Snapshot();
  ChooseMode(Form().RadioButton4);
  Press(150, 200);
  Move(300, 300);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), Before);
  EXPECT_EQ(MassSpring->GetDragged(), -1);
  Move(350, 350);  // the button is still held, but the drag is over
  Release(350, 350);
  EXPECT_EQ(Snapshot(), Before);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(MassSpring->Particles()[2].Position.X, 300);
}

TEST_F(UndoTest, APressOnAnotherVertexDuringADragEndsTheDragsEntry) {
  BuildScene();
  const std::string Start = Snapshot();
  ChooseMode(Form().RadioButton4);
  // Vertex 0 is dragged onto vertex 2, where a press takes vertex 2, the
  // higher index, with the left button still held.
  Press(100, 100);
  Move(150, 200);
  const std::string FirstDrag = MassSpring->SaveToText();
  Press(150, 200, Qt::RightButton);
  ASSERT_EQ(MassSpring->GetDragged(), 2);
  Move(170, 230);
  EXPECT_EQ(UndoItem(), "Späť: presunutie vrcholu\tCtrl+Z") << "the drag so far can be undone";
  Release(170, 230, Qt::RightButton);
  Release(170, 230);
  EXPECT_EQ(Form().History().Count(), 2);

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(MassSpring->SaveToText(), FirstDrag);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), Start);
}

TEST_F(UndoTest, UndoNeverTouchesAFileOnDisk) {
  BuildScene();
  const QString Saved = TempPath("saved.txt");
  Dialogs.ExpectFile(Saved);
  Key(Qt::Key_F2);
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  const QByteArray Bytes = ReadBytes(Saved);
  Dialogs.ExpectFile(Saved);
  Key(Qt::Key_F4);
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  Click(300, 300);
  EXPECT_EQ(Form().History().Count(), 2) << "saving is no change";
  for (int I = 0; I < 2; ++I) Key(Qt::Key_Z, Qt::ControlModifier);
  for (int I = 0; I < 2; ++I) Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(ReadBytes(Saved), Bytes);
}

TEST_F(UndoTest, UndoWhileTheAnimationRunsGoesBackEntryByEntryAndKeepsItRunning) {
  BuildScene();
  Form().CheckBox1->setChecked(false);  // no spring may tear meanwhile
  ChooseMode(Form().RadioButton2);
  Click(150, 200);
  Click(100, 100);
  const std::string Joined = Snapshot();
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return MassSpring->Particles()[2].Position.Y != 200; }));
  // The first undo takes back the run so far: the scene as F5 found it, the
  // join still there. Its next tick is a day away while it is looked at.
  const int Interval = Form().Timer1->interval();
  Form().Timer1->setInterval(24 * 3600 * 1000);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Form().Timer1->isActive());
  EXPECT_EQ(Snapshot(), Joined);
  Form().Timer1->setInterval(Interval);
  ASSERT_TRUE(WaitFor([&] { return MassSpring->Particles()[2].Position.Y != 200; }))
      << "the animation goes on from there";
  // The ticks since that undo are no entry of their own: the next undo
  // takes back the join, and every spring list is what it was before it.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Form().Timer1->isActive());
  EXPECT_EQ(MassSpring->Particles()[0].Springs.size(), 3u);
  EXPECT_EQ(MassSpring->Particles()[2].Springs.size(), 2u);
  const double Y = MassSpring->Particles()[2].Position.Y;
  ASSERT_TRUE(WaitFor([&] { return MassSpring->Particles()[2].Position.Y != Y; }))
      << "the animation goes on from where it was";
  Key(Qt::Key_F5);
}

// ---- One step ----

using SingleStep = UndoTest;

TEST_F(SingleStep, F6AndTheMenuItemRunOneTickWhenStopped) {
  BuildScene();
  TReference Reference(Form());

  Key(Qt::Key_F6);
  Reference.Scene.Step(true, 0.005);
  EXPECT_EQ(MassSpring->SaveToText(), Reference.Scene.SaveToText());
  EXPECT_EQ(Form().Image1->Picture().Bitmap(), Reference.Image.Bitmap()) << "the same redraw as a tick";

  Form().CheckBox1->setChecked(false);  // read at the step, as at a tick
  ClickMenuItem(Form().Aplikcia2, Form().Jedenkrok1);
  Reference.Scene.Step(false, 0.005);
  EXPECT_EQ(MassSpring->SaveToText(), Reference.Scene.SaveToText());
  EXPECT_FALSE(Form().Timer1->isActive());
  EXPECT_EQ(UndoItem(), QStringLiteral("Späť: 2 kroky\tCtrl+Z")) << "single steps are one entry";
}

TEST_F(SingleStep, F6DoesNothingWhileTheAnimationRuns) {
  BuildScene();
  Key(Qt::Key_F5);
  // The animation runs, but its next tick is a day away: the key press may
  // run the event loop (to activate the window), and no tick may come
  // between the two looks.
  const int Interval = Form().Timer1->interval();
  Form().Timer1->setInterval(24 * 3600 * 1000);
  const std::string Before = Snapshot();
  Key(Qt::Key_F6);
  EXPECT_EQ(Snapshot(), Before);
  EXPECT_TRUE(Form().Timer1->isActive());
  Key(Qt::Key_F5);
  Form().Timer1->setInterval(Interval);
}

TEST_F(SingleStep, IsDisabledWhileTheAnimationRunsAndEnabledWhenItStops) {
  const auto Enabled = [&] {
    EXPECT_EQ(Form().singlestep->isEnabled(), Form().Jedenkrok1->isEnabled())
        << "the key and the menu item agree";
    return Form().Jedenkrok1->isEnabled();
  };
  EXPECT_TRUE(Enabled());
  Key(Qt::Key_F5);
  EXPECT_FALSE(Enabled());
  Key(Qt::Key_F5);
  EXPECT_TRUE(Enabled());

  // A tick that fails stops the animation: the step is there again.
  AddZeroLengthSpring();
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  ExpectOneFailedStepReport();
  EXPECT_TRUE(Enabled());
}

TEST_F(SingleStep, AFailingStepIsReportedOnce) {
  AddZeroLengthSpring();
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F6);
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  ExpectOneFailedStepReport();
  // The positions were written before the step failed, as at a tick.
  EXPECT_NE(MassSpring->Particles()[0].Position.Y, 100);
}

}  // namespace
