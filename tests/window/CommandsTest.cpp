// The animation, the scene commands, the shortcuts, the closing question and
// the reports of errors.
#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "WindowTestSupport.h"

namespace {

using Animation = TWindowTest;

// The second round shows that a stopped animation starts again and that the caption changes back
// each time.
TEST_F(Animation, F5TogglesTheTimerAndButton1sCaption) {
  for (int Round = 0; Round < 2; ++Round) {
    Key(Qt::Key_F5);
    EXPECT_TRUE(Form().Timer1->isActive());
    EXPECT_EQ(Form().Button1->text(), "Zastaviť animáciu (F5)");
    Key(Qt::Key_F5);
    EXPECT_FALSE(Form().Timer1->isActive());
    EXPECT_EQ(Form().Button1->text(), TForm1::StartCaption);
  }
}

// Each way of toggling has to undo what another one did: the button starts, the menu item stops,
// the key starts and the button stops. A state kept separately by one of them would break the
// sequence.
TEST_F(Animation, ButtonMenuItemAndKeyAreOneToggle) {
  QTest::mouseClick(Form().Button1, Qt::LeftButton);
  EXPECT_TRUE(Form().Timer1->isActive());
  Form().Spustizastavianimciu1->trigger();
  EXPECT_FALSE(Form().Timer1->isActive());
  EXPECT_EQ(Form().Button1->text(), TForm1::StartCaption);
  Key(Qt::Key_F5);
  EXPECT_TRUE(Form().Timer1->isActive());
  QTest::mouseClick(Form().Button1, Qt::LeftButton);
  EXPECT_FALSE(Form().Timer1->isActive());
  // The menu item keeps its caption in both states.
  EXPECT_EQ(Form().Spustizastavianimciu1->text(), "Spustiť / zastaviť animáciu\tF5");
}

// How many ticks fit into the wait depends on the machine, so the test fixes no count. It lets a
// free vertex fall, stops, and then looks for the number of steps of 0.005 that leads a second
// scene to the same height.
TEST_F(Animation, TicksStepTheSceneWithTheNominalTimeStep) {
  Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return Scene().Particles()[0].Position.Y > 100; }));
  Key(Qt::Key_F5);
  // This is a copy, not a reference, so it keeps the state at the stop while the scene goes on
  // later.
  const TParticles Stopped = Scene().Particles()[0];

  // The same steps, done by hand from the same start, give the same vertex.
  TBitmapImage Image(679, 530);
  // Exact comparison of doubles works here because both scenes do the same arithmetic from the
  // same start. A different time step would miss the height; the limit of 100000 then ends the
  // loop, and the velocities are compared at a point that does not belong to the stop.
  TMassSpring Reference(&Image);
  Reference.AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
  int Steps = 0;
  while (Reference.Particles()[0].Position.Y != Stopped.Position.Y && Steps < 100000) {
    Reference.Step(true, 0.005);
    ++Steps;
  }
  EXPECT_GT(Steps, 0);
  EXPECT_EQ(Reference.Particles()[0].Velocity.Y, Stopped.Velocity.Y);

  // Stopped means stopped; started again, it goes on from there.
  const int TicksWhenStopped = Ticks();
  // The tick counter is checked besides the position, so a tick that ran without moving the vertex
  // would be noticed too.
  WaitTickTimes(6);
  EXPECT_EQ(Ticks(), TicksWhenStopped);
  EXPECT_EQ(Scene().Particles()[0].Position.Y, Stopped.Position.Y);
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return Scene().Particles()[0].Position.Y != Stopped.Position.Y; }));
  Key(Qt::Key_F5);
}

TEST_F(Animation, TearingBoxIsReadAtEveryTick) {
  // Two vertices joined far beyond four times the rest length: the first
  // tick with tearing on tears the spring.
  Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 0);
  // Mass 0 makes both vertices fixed, so their distance stays 300 whatever the spring does. With a
  // rest length of 10 the limit is 4 * 10 = 40, far below it.
  Scene().AddParticle(MakeVector(400, 100), MakeVector(0, 0), 0);
  // Each call stores an entry at one end only, so a full join takes two calls. The test later
  // looks at vertex 1's single entry.
  Scene().AddSpring(0, 1, 10);
  Scene().AddSpring(1, 0, 10);
  QTest::mouseClick(Form().CheckBox1, Qt::LeftButton);
  ASSERT_FALSE(Form().CheckBox1->isChecked());
  Key(Qt::Key_F5);
  // Ten ticks with the box off show that the overstretched spring is kept. Only then is the box
  // switched on, with the animation still running, so a setting read just at the start would never
  // tear it.
  ASSERT_TRUE(WaitForTicks(10));
  EXPECT_EQ(Scene().Particles()[1].Springs.size(), 1u);
  QTest::mouseClick(Form().CheckBox1, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return Scene().Particles()[1].Springs.empty(); }));
  Key(Qt::Key_F5);
}

// The animation never runs here, so no tick redraws the picture: a change in the label can only
// come from the click itself.
TEST_F(Animation, WeightsBoxShowsAndHidesTheLabelsAtOnce) {
  Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 7);
  Scene().Draw();
  // The label's text cell starts at (90, 80); look for its dark pixels.
  const auto LabelInk = [&] {
    // Counts the fully black pixels of a cell 20 wide and 14 high, X from 90 to 109 and Y from 80
    // to 93. Zero means that no label is drawn there.
    int Ink = 0;
    for (int Y = 80; Y < 94; ++Y)
      for (int X = 90; X < 110; ++X) Ink += Pixel(X, Y) == 0 ? 1 : 0;
    return Ink;
  };
  EXPECT_GT(LabelInk(), 0);
  QTest::mouseClick(Form().CheckBox3, Qt::LeftButton);
  EXPECT_FALSE(Scene().ShowWeights());
  EXPECT_EQ(LabelInk(), 0);
  QTest::mouseClick(Form().CheckBox3, Qt::LeftButton);
  EXPECT_TRUE(Scene().ShowWeights());
  EXPECT_GT(LabelInk(), 0);
  EXPECT_EQ(Scene().Particles()[0].Position.Y, 100);  // nothing moved
}

// A spring of rest length 0 makes the step fail when tearing is on.
TEST_F(Animation, FailingStepStopsTheAnimationAndIsReportedOnce) {
  // The expected answer is queued before the animation starts, because the report comes up from a
  // tick and must find its answer waiting.
  AddZeroLengthSpring();
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  const int TicksAtTheReport = Ticks();
  WaitTickTimes(12);  // a dozen ticks' worth: no second tick, no second report
  EXPECT_EQ(Ticks(), TicksAtTheReport);
  ExpectOneFailedStepReport();
  // The program goes on: the window still edits.
  Click(300, 300);
  // The helper's two vertices and the one just added by the click make three.
  EXPECT_EQ(Scene().Particles().size(), 3u);
}

// ---- Clearing ----

class ClearCanvas : public TWindowTest, public ::testing::WithParamInterface<TAnswerCase> {};

// Vertex 1 is selected so that clearing has a selection to reset to -1, and a refused clearing has
// one to keep. The state is compared as a whole, so any answer but OK must leave no trace.
TEST_P(ClearCanvas, F10AsksAndClearsOnlyOnOk) {
  Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
  Scene().AddParticle(MakeVector(200, 100), MakeVector(0, 0), 1);
  Scene().SetSelected(1);
  const std::string Before = SceneState();
  Dialogs.Expect(GetParam().Answer);
  Key(Qt::Key_F10);
  ASSERT_EQ(Dialogs.Seen().size(), 1u);
  const TSeenDialog& Question = Dialogs.Seen()[0];
  EXPECT_EQ(Question.Text, "Ste si istý, že chcete vymazať všetky vrcholy?");
  EXPECT_EQ(Question.Icon, QMessageBox::Warning);
  EXPECT_EQ(Question.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(Question.DefaultButton, QMessageBox::Ok);
  if (GetParam().IsOk) {
    EXPECT_TRUE(Scene().Particles().empty());
    EXPECT_EQ(Scene().GetSelected(), -1);
  } else {
    EXPECT_EQ(SceneState(), Before);
  }
  // F10 opened no menu.
  EXPECT_EQ(Form().MainMenu1->activeAction(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, ClearCanvas, ::testing::ValuesIn(AllAnswers), TCaseName());

// This runs once, outside the table of answers, so GetParam() must not be called in it although
// the fixture has a parameter.
TEST_F(ClearCanvas, TheAnimationRunsOnBehindTheQuestionAndAfterTheClearing) {
  Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
  Key(Qt::Key_F5);
  double Behind = 0;
  // The question stays up for a while before the answer.
  Dialogs.Expect(TAnswer::ClickOk, 80, [&] { Behind = Scene().Particles()[0].Position.Y; });
  QTest::mouseClick(Form().Button2, Qt::LeftButton);
  // Behind was filled in while the question was still up. A value above the starting height of 100
  // shows that the vertex went on falling behind the question.
  EXPECT_GT(Behind, 100);
  EXPECT_TRUE(Scene().Particles().empty());
  EXPECT_TRUE(Form().Timer1->isActive());
  EXPECT_EQ(Form().Button1->text(), TForm1::StopCaption);
  Key(Qt::Key_F5);
}

// ---- Shortcuts wherever the focus is ----

struct TShortcutCase {
  const char* Name;
  // The key is pressed without modifiers; FileDialog tells which kind of answer has to be queued
  // for it.
  Qt::Key Key;
  bool FileDialog;  // else the clearing question
};
// GoogleTest finds this overload by the argument's type and uses it to describe a failing case.
void PrintTo(const TShortcutCase& C, std::ostream* Out) {
  *Out << C.Name << (C.FileDialog ? " (opens a file chooser)" : " (asks a question)");
}

class Shortcuts : public TWindowTest, public ::testing::WithParamInterface<TShortcutCase> {};

// For each key, seven kinds of focus are tried in turn, and each round opens and cancels one
// dialog. Cancelling leaves the scene and the files alone, so the rounds do not affect each other.
TEST_P(Shortcuts, WorkWhereverTheFocusIs) {
  TForm1& F = Form();
  for (QWidget* Focus : std::initializer_list<QWidget*>{F.Button1, F.Button2, F.RadioButton1, F.CheckBox1,
                                                        F.CheckBox2, F.TrackBar1, F.TrackBar2}) {
    SCOPED_TRACE(Focus->objectName().toStdString());
    // The previous round's dialog took the activation away, and a widget gets the application's
    // focus only in the active window.
    ActivateForm();
    Focus->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == Focus; }));
    // Sliders handle keys themselves, so unchanged values show that the shortcut did not also
    // reach the focused slider.
    const int Value1 = F.TrackBar1->value(), Value2 = F.TrackBar2->value();
    if (GetParam().FileDialog)
      Dialogs.ExpectFileCancel();
    else
      Dialogs.Expect(TAnswer::ClickCancel);
    Key(GetParam().Key);
    EXPECT_TRUE(Dialogs.AllAnswered());
    EXPECT_EQ(F.TrackBar1->value(), Value1);  // the focused control did not take the key
    EXPECT_EQ(F.TrackBar2->value(), Value2);
    EXPECT_EQ(F.MainMenu1->activeAction(), nullptr);
  }
  // One dialog for each of the seven controls: none was skipped and none came up twice.
  ASSERT_EQ(Dialogs.Seen().size(), 7u);
  for (const TSeenDialog& Seen : Dialogs.Seen()) EXPECT_EQ(Seen.IsFileDialog, GetParam().FileDialog);
}

INSTANTIATE_TEST_SUITE_P(Keys, Shortcuts,
                         ::testing::Values(TShortcutCase{"F2_save", Qt::Key_F2, true},
                                           TShortcutCase{"F3_load", Qt::Key_F3, true},
                                           TShortcutCase{"F4_load_to_other", Qt::Key_F4, true},
                                           TShortcutCase{"F10_clear", Qt::Key_F10, false}),
                         TCaseName());

// F5 opens no dialog, so it is tested apart from the table. Pressing it twice leaves the animation
// stopped for the next control.
TEST_F(Shortcuts, F5WorksWhereverTheFocusIs) {
  TForm1& F = Form();
  for (QWidget* Focus :
       std::initializer_list<QWidget*>{F.Button1, F.RadioButton4, F.CheckBox3, F.TrackBar1}) {
    SCOPED_TRACE(Focus->objectName().toStdString());
    Focus->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == Focus; }));
    Key(Qt::Key_F5);
    EXPECT_TRUE(F.Timer1->isActive());
    Key(Qt::Key_F5);
    EXPECT_FALSE(F.Timer1->isActive());
  }
}

// No answer is queued, so an F10 taken by mistake would show up among the seen dialogs at the end.
TEST_F(Shortcuts, ModifiedKeysAreNotTheShortcuts) {
  for (Qt::KeyboardModifier Modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
    Key(Qt::Key_F5, Modifier);
    EXPECT_FALSE(Form().Timer1->isActive());
    Key(Qt::Key_F10, Modifier);  // no question comes up
  }
  EXPECT_TRUE(Dialogs.Seen().empty());
}

// ---- Closing ----

struct TCloseCase {
  const char* Name;
  int Way;  // 0 menu "Koniec", 1 close(), 2 the window system's close request
  TAnswer Answer;
  bool Closes;
};
void PrintTo(const TCloseCase& C, std::ostream* Out) {
  *Out << C.Name << (C.Closes ? " (closes)" : " (stays open)");
}

class Closing : public TWindowTest, public ::testing::WithParamInterface<TCloseCase> {};

// The vertex, the chosen mode and the running animation give the window a state that a refused
// closing could disturb; the checks at the end look at all three.
TEST_P(Closing, EveryWayOfClosingAsksAndOnlyOkCloses) {
  Scene().AddParticle(MakeVector(100, 100), MakeVector(0, 0), 1);
  ChooseMode(Form().RadioButton5);
  Key(Qt::Key_F5);
  Dialogs.Expect(GetParam().Answer);
  switch (GetParam().Way) {
    case 0:
      Form().Koniec1->trigger();
      break;
    case 1:
      Form().close();
      break;
    case 2:
      Form().windowHandle()->close();
      break;
  }
  // A close request may be answered only once events run, so the test waits for the answer, and
  // then handles the remaining events before it looks at the window.
  ASSERT_TRUE(WaitFor([&] { return Dialogs.AllAnswered(); }));
  QCoreApplication::processEvents();
  // Exactly one question: a way of closing that passes through another one must not ask twice.
  ASSERT_EQ(Dialogs.Seen().size(), 1u);
  EXPECT_EQ(Dialogs.Seen()[0].Text, "Ste si istý, že chcete ukončiť program?");
  EXPECT_EQ(Dialogs.Seen()[0].Icon, QMessageBox::Warning);
  EXPECT_EQ(Dialogs.Seen()[0].DefaultButton, QMessageBox::Ok);
  EXPECT_EQ(Form().isVisible(), !GetParam().Closes);
  if (!GetParam().Closes) {
    EXPECT_EQ(Scene().Particles().size(), 1u);
    EXPECT_TRUE(Form().RadioButton5->isChecked());
    EXPECT_TRUE(Form().Timer1->isActive());
  }
  // The animation was started above and still runs after a refused closing, so it is stopped
  // before the fixture is taken down.
  Form().Timer1->stop();
}

INSTANTIATE_TEST_SUITE_P(Ways, Closing,
                         ::testing::Values(TCloseCase{"menu_ok", 0, TAnswer::ClickOk, true},
                                           TCloseCase{"menu_cancel", 0, TAnswer::ClickCancel, false},
                                           TCloseCase{"close_ok", 1, TAnswer::PressEnter, true},
                                           TCloseCase{"close_escape", 1, TAnswer::PressEscape, false},
                                           TCloseCase{"window_system_ok", 2, TAnswer::ClickOk, true},
                                           TCloseCase{"window_system_box_closed", 2, TAnswer::CloseBox,
                                                      false}),
                         TCaseName());

}  // namespace
