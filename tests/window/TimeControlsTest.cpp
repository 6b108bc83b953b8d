// The animation's speed and the timeline window, with real keys and clicks:
// every speed's timer interval and ticks per timeout, each tick the same step;
// the timeline's time, its slider that puts the scene at a step, and the
// stopwatch of simulated time.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <initializer_list>
#include <string>

#include "CaseName.h"
#include "WindowTestSupport.h"
#include "platform/core/NumberText.h"
#include "platform/core/SlovakCount.h"
#include "scene/SceneMeasures.h"
#include "window/inspector/InspectorWindow.h"
#include "window/inspector/ValueField.h"
#include "window/plot/PlotWindow.h"
#include "window/time/Speed.h"
#include "window/time/TimelineWindow.h"

namespace {

// Drives the main window with real keys, menu actions and clicks, then checks the speed, the timer
// and the timeline against the scene. The scene's text is the measure: after a number of steps it
// must equal what ToolSteps gives for the same start text and count. F6 takes single steps, so
// most tests know their step number exactly, while the speed table lets the timer run and works
// the number out from the ticks. The helpers find the checked speed and write times with the
// user's decimal separator.
class TimeControls : public TWindowTest {
 public:
  // Goes through all the speeds instead of stopping at the first checked one, so that a second
  // checked item is reported. Returns -1 when none is checked.
  int CheckedSpeed() const {
    int Checked = -1;
    for (int I = 0; I < SpeedCount; ++I)
      if (Form().Rychlosti1[I]->isChecked()) {
        EXPECT_EQ(Checked, -1) << "one speed chosen at a time";
        Checked = I;
      }
    return Checked;
  }

  TTimelineWindow& Timeline() const { return *Form().Timeline; }
  // The simulated time of Step as the window shows it, "0,150 s".
  static QString SecondsOf(long long Step) {
    // The number is written with a point here and Seconds turns it into the user's separator. The
    // temporary byte array lives until the call has returned, so the pointer into it stays valid.
    return Seconds(QString::asprintf("%.3f s", SimulatedTime(Step)).toLatin1().constData());
  }
  // "0,150 s" in the user's decimal form.
  static QString Seconds(const char* Text) {
    QString Result = QString::fromLatin1(Text);
    // Every point in the text is replaced, so one call can convert a lap's two numbers. A point
    // that is not decimal, like the one after a lap's number, must be added outside the call.
    Result.replace(QLatin1Char('.'), QLatin1Char(FormatSettings.DecimalSeparator));
    return Result;
  }
};

// One row of the speed table: the keys that lead to a speed and what the window must then show.
// The pace is the steps of a timeout over its interval: one 5 ms step every 10 ms is half speed,
// four every 5 ms are fourfold.
struct TSpeedCase {
  const char* Name;
  Qt::Key Key;  // pressed Presses times from 1×
  int Presses;
  Qt::KeyboardModifiers Modifiers;
  int Index;
  int IntervalMs;
  int StepsPerTimeout;
  const char* Mark;  // empty: hidden
};

class SpeedTable : public TimeControls, public ::testing::WithParamInterface<TSpeedCase> {};

// Checks the settings first, then lets the animation run, because a right interval alone would not
// show that the step itself kept its length.
TEST_P(SpeedTable, SetsTheTimersIntervalAndTheStepsOfEachTimeoutEachTheSameStep) {
  const TSpeedCase& Case = GetParam();
  AddHangingChain();
  const std::string Start = MassSpring->SaveToText();
  for (int I = 0; I < Case.Presses; ++I) Key(Case.Key, Case.Modifiers);
  EXPECT_EQ(Form().Speed(), Case.Index);
  EXPECT_EQ(CheckedSpeed(), Case.Index);
  EXPECT_EQ(Form().Timer1->interval(), Case.IntervalMs);
  // An empty Mark begins with the terminating zero, so the case without a mark expects a hidden
  // label and skips the text check.
  EXPECT_EQ(Form().SpeedMark->isVisibleTo(&Form()), *Case.Mark != 0);
  if (*Case.Mark) {
    EXPECT_EQ(Form().SpeedMark->text(), QString::fromUtf8(Case.Mark));
  }

  const int TicksBefore = Ticks();
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitForTicks(3));
  Key(Qt::Key_F5);
  // The run may go past three ticks before F5 stops it, so the steps come from the ticks really
  // counted. Three ticks at fourfold speed would make 12 steps, and both the undo entry and the
  // scene must agree with that number.
  const long long Steps = (long long)(Ticks() - TicksBefore) * Case.StepsPerTimeout;
  EXPECT_EQ(Form().Spat1->text(),
            "Späť: animácia (" + QString::fromStdString(CountOf(Steps, NounStep)) + ")\tCtrl+Z");
  EXPECT_EQ(MassSpring->SaveToText(), ToolSteps(Start, Steps)) << "every step of 5 ms";
}

// Slower speeds lengthen the interval and keep one step; faster ones keep 5 ms and add steps.
// Normal is index 3 of 0 to 5, so six presses of minus must stop at 0 and five of plus at 5.
const TSpeedCase SpeedCases[] = {
    {"normal", Qt::Key_Minus, 0, Qt::NoModifier, 3, 5, 1, ""},
    {"half", Qt::Key_Minus, 1, Qt::NoModifier, 2, 10, 1, "Rýchlosť 1/2×"},
    {"quarter", Qt::Key_Minus, 2, Qt::NoModifier, 1, 20, 1, "Rýchlosť 1/4×"},
    {"tenth", Qt::Key_Minus, 3, Qt::NoModifier, 0, 50, 1, "Rýchlosť 1/10×"},
    {"no_slower_than_a_tenth", Qt::Key_Minus, 6, Qt::NoModifier, 0, 50, 1, "Rýchlosť 1/10×"},
    {"keypad_slower", Qt::Key_Minus, 2, Qt::KeypadModifier, 1, 20, 1, "Rýchlosť 1/4×"},
    {"double", Qt::Key_Plus, 1, Qt::NoModifier, 4, 5, 2, "Rýchlosť 2×"},
    {"fourfold", Qt::Key_Plus, 2, Qt::NoModifier, 5, 5, 4, "Rýchlosť 4×"},
    {"no_faster_than_fourfold", Qt::Key_Plus, 5, Qt::NoModifier, 5, 5, 4, "Rýchlosť 4×"},
    {"keypad_faster", Qt::Key_Plus, 1, Qt::KeypadModifier, 4, 5, 2, "Rýchlosť 2×"},
};
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTable, ::testing::ValuesIn(SpeedCases), TCaseName());

// Changes the speed from the menu, the keyboard and the timeline in turn, and checks after each
// that the others follow.
TEST_F(TimeControls, TheSpeedMenuIsOneChoiceAndTheTimelineFollowsIt) {
  Form().Rychlosti1[1]->trigger();
  EXPECT_EQ(Form().Speed(), 1);
  EXPECT_EQ(CheckedSpeed(), 1);
  Key(Qt::Key_F9);
  ASSERT_TRUE(WaitFor([&] { return Timeline().isVisible(); }));
  EXPECT_EQ(Timeline().SpeedChoice->currentIndex(), 1);
  Key(Qt::Key_Plus);
  EXPECT_EQ(Timeline().SpeedChoice->currentIndex(), 2);
  Timeline().SpeedChoice->setCurrentIndex(5);
  // Setting the index from code does not emit activated, which Qt keeps for a choice by the user,
  // so the test emits it itself.
  emit Timeline().SpeedChoice->activated(5);
  EXPECT_EQ(Form().Speed(), 5);
  EXPECT_EQ(CheckedSpeed(), 5);
  EXPECT_EQ(Form().Timer1->interval(), 5);
}

TEST_F(TimeControls, TheTimeKeysWorkWhereverTheFocusIsAndMoveNoSlider) {
  AddHangingChain();
  TForm1& F = Form();
  for (QWidget* Focus : std::initializer_list<QWidget*>{F.Button1, F.RadioButton1, F.CheckBox1, F.TrackBar1,
                                                        F.TrackBar2}) {
    SCOPED_TRACE(Focus->objectName().toStdString());
    // The round before opened and closed the timeline, so the main window is made active again. A
    // widget counts as the application's focus widget only in the active window.
    ActivateForm();
    Focus->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == Focus; }));
    const int Value1 = F.TrackBar1->value(), Value2 = F.TrackBar2->value();
    Key(Qt::Key_Minus);
    EXPECT_EQ(F.Speed(), NormalSpeed - 1);
    Key(Qt::Key_Plus);
    EXPECT_EQ(F.Speed(), NormalSpeed);
    // Taken after the speed is back to normal, so the comparison below covers just the step and
    // the step back, which must restore the text exactly.
    const std::string Before = MassSpring->SaveToText();
    Key(Qt::Key_F6);
    Key(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(MassSpring->SaveToText(), Before) << "a step and a step back";
    Key(Qt::Key_F9);
    EXPECT_TRUE(Timeline().isVisible());
    Key(Qt::Key_F9);
    EXPECT_FALSE(Timeline().isVisible());
    EXPECT_EQ(F.TrackBar1->value(), Value1) << "the focused slider did not take the key";
    EXPECT_EQ(F.TrackBar2->value(), Value2);
  }
}

TEST_F(TimeControls, MinusTypedIntoTheInspectorIsTheFieldsNotTheSpeeds) {
  AddHangingChain();
  Click(300, 50);  // the fixed vertex, inspected
  Key(Qt::Key_F7);
  ASSERT_TRUE(WaitFor([&] { return Form().Inspector->isVisible(); }));
  Form().Inspector->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form().Inspector, 2000));
  QLineEdit& Field = *Form().Inspector->Mass;
  Field.setFocus();
  Field.clear();
  // The key goes to the window and not straight to the field, so a shortcut has its chance to take
  // it first. The field was cleared, so a lone minus shows that the key arrived there.
  QTest::keyClick(Form().Inspector->windowHandle(), Qt::Key_Minus);
  EXPECT_EQ(Field.text(), QStringLiteral("-"));
  EXPECT_EQ(Form().Speed(), NormalSpeed);
}

// Builds a run of 30 steps, moves about in it, branches off from its middle and at last starts the
// animation. Each part relies on the step where the one before ended.
TEST_F(TimeControls, TheTimelineShowsTheRunAndPutsTheSceneAtAnyOfItsSteps) {
  AddHangingChain();
  const std::string Start = MassSpring->SaveToText();
  Key(Qt::Key_F9);
  ASSERT_TRUE(WaitFor([&] { return Timeline().isVisible(); }));
  EXPECT_FALSE(Timeline().Position->isEnabled()) << "no run yet";
  for (int I = 0; I < 30; ++I) Key(Qt::Key_F6);
  // 30 steps of 5 ms are 0.150 s.
  EXPECT_EQ(Timeline().Time->text(), "t = " + Seconds("0.150") + " s · krok 30");
  EXPECT_EQ(Timeline().Position->minimum(), 0);
  EXPECT_EQ(Timeline().Position->maximum(), 30);
  EXPECT_EQ(Timeline().Position->value(), 30);
  ASSERT_TRUE(Timeline().Position->isEnabled());

  // The steps go back, forward, to the very start and forward again, so moving the slider must not
  // drop the steps after it. 17 comes last because the next part goes on from there.
  for (const int Step : {12, 29, 0, 17}) {
    Timeline().Position->setValue(Step);
    EXPECT_EQ(MassSpring->SaveToText(), ToolSteps(Start, Step)) << Step;
    EXPECT_EQ(Timeline().Time->text(), "t = " + SecondsOf(Step) + " · krok " + QString::number(Step));
  }
  // From step 17 the run goes on; the steps after it are gone.
  Key(Qt::Key_F6);
  // One step from 17 gives 18, and the old steps up to 30 no longer belong to the run, so the
  // slider's end falls from 30 to 18.
  EXPECT_EQ(Timeline().Position->maximum(), 18);
  EXPECT_EQ(MassSpring->SaveToText(), ToolSteps(Start, 18));

  // While the animation runs the slider waits.
  Key(Qt::Key_F5);
  EXPECT_FALSE(Timeline().Position->isEnabled());
  EXPECT_EQ(Timeline().Play->text(), QStringLiteral("Pozastaviť (F5)"));
  QTest::mouseClick(Timeline().Play, Qt::LeftButton);
  EXPECT_FALSE(Form().Timer1->isActive()) << "the timeline's button is F5's";
  EXPECT_EQ(Timeline().Play->text(), QStringLiteral("Spustiť (F5)"));
}

// Only the steps taken between start and stop count: 40 and 10 of them make 0.200 s and 0.250 s,
// while the 7 before and the 5 after add nothing.
TEST_F(TimeControls, TheStopwatchCountsSimulatedTimeWithLaps) {
  AddHangingChain();
  Key(Qt::Key_F9);
  ASSERT_TRUE(WaitFor([&] { return Timeline().isVisible(); }));
  for (int I = 0; I < 7; ++I) Key(Qt::Key_F6);  // before the start: not counted
  EXPECT_FALSE(Timeline().Lap->isEnabled());
  QTest::mouseClick(Timeline().StartStop, Qt::LeftButton);
  EXPECT_EQ(Timeline().StartStop->text(), QStringLiteral("Stop"));
  for (int I = 0; I < 40; ++I) Key(Qt::Key_F6);
  QTest::mouseClick(Timeline().Lap, Qt::LeftButton);
  for (int I = 0; I < 10; ++I) Key(Qt::Key_F6);
  QTest::mouseClick(Timeline().Lap, Qt::LeftButton);
  QTest::mouseClick(Timeline().StartStop, Qt::LeftButton);
  for (int I = 0; I < 5; ++I) Key(Qt::Key_F6);  // stopped: not counted
  EXPECT_EQ(Timeline().StopwatchTime->text(), Seconds("0.250 s"));
  ASSERT_EQ(Timeline().Laps->count(), 2);
  EXPECT_EQ(Timeline().Laps->item(0)->text(), "1. " + Seconds("0.200 s (+0.200 s)"));
  // A lap shows the total and, in brackets, the time since the lap before: 50 steps in all, 10 of
  // them since the first lap.
  EXPECT_EQ(Timeline().Laps->item(1)->text(), "2. " + Seconds("0.250 s (+0.050 s)"));
  // Started again it adds up.
  QTest::mouseClick(Timeline().StartStop, Qt::LeftButton);
  for (int I = 0; I < 2; ++I) Key(Qt::Key_F6);
  // The stopwatch is still running and no click comes between the steps and the check, so the
  // window is told to refresh before its label is read. Two more steps make 0.260 s.
  Timeline().Refresh();
  EXPECT_EQ(Timeline().StopwatchTime->text(), Seconds("0.260 s"));
  QTest::mouseClick(Timeline().Reset, Qt::LeftButton);
  EXPECT_EQ(Timeline().StopwatchTime->text(), Seconds("0.000 s"));
  EXPECT_EQ(Timeline().Laps->count(), 0);
  // The reset came while the stopwatch was running, so it must also stop it, besides clearing the
  // time and the laps.
  EXPECT_EQ(Timeline().StartStop->text(), QStringLiteral("Štart"));
}

TEST_F(TimeControls, ThePlotsTimeIsTheTimelinesAfterStepsBack) {
  AddHangingChain();
  Click(331, 57);  // vertex 1, inspected
  Key(Qt::Key_F8);
  Key(Qt::Key_F9);
  ASSERT_TRUE(WaitFor([&] { return Form().Plot->isVisible() && Timeline().isVisible(); }));
  for (int I = 0; I < 10; ++I) Key(Qt::Key_F6);
  // Ten steps, three back and one forward end at step 8. The plot must drop the rows of steps 8 to
  // 10 before it records the new step 8, or it would hold 11 rows.
  for (int I = 0; I < 3; ++I) Key(Qt::Key_F6, Qt::ShiftModifier);
  Key(Qt::Key_F6);
  // A reference to the plot's own rows, used again after the scene is cleared: the count of 1
  // below is read through it.
  const auto& Rows = Form().Plot->Rows();
  ASSERT_EQ(Rows.size(), 8u) << "the rows after the step back went";
  EXPECT_EQ(Rows.back().Step, 8);
  EXPECT_EQ(Rows.back().Time, SimulatedTime(8));
  EXPECT_EQ(Timeline().Time->text(), "t = " + SecondsOf(8) + " · krok 8");
  // The plot started afresh by clearing the scene: both count from 0 again.
  Dialogs.Expect(TAnswer::ClickOk);
  // The answer to the dialog is queued before the key that brings it up.
  Key(Qt::Key_F10);
  Key(Qt::Key_F6);
  ASSERT_EQ(Rows.size(), 1u);
  EXPECT_EQ(Rows.back().Time, SimulatedTime(1));
  EXPECT_EQ(Timeline().Time->text(), "t = " + SecondsOf(1) + " · krok 1");
}

}  // namespace
