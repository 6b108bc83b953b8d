// Runs of the animation in the history, with real keys: a run is one entry
// that undo takes back exactly, single steps one after another are one, an
// edit during a run splits it, a run that ended in an overflow is undone
// too, and the step back is exact against the headless tool's steps.
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <string>

#include "WindowTestSupport.h"
#include "platform/core/NumberText.h"
#include "platform/core/SlovakCount.h"
#include "window/SceneCommands.h"

namespace {

// Tests drive the form with real keys and judge the history by comparing snapshots taken before
// and after.
class RunHistory : public TWindowTest {
 public:
  // Joins all that undo must restore into one string, so a single equality check covers it. The
  // saved scene text has to stay first, ended by a newline: the run test cuts there to get the
  // scene it hands to ToolSteps.
  std::string Snapshot() const {
    const TMassSpring& S = *MassSpring;
    std::string Marks;
    for (const int I : S.Marked()) Marks += std::to_string(I) + ",";
    return S.SaveToText() + "\n" + SceneState() + "\nselected " + std::to_string(S.GetSelected()) + " marked " + Marks;
  }
  QString UndoItem() const { return Form().Spat1->text(); }
  QString RedoItem() const { return Form().Znova1->text(); }

  // The hanging chain, vertex 2 selected, 1 and 3 marked.
  void BuildChain() {
    AddHangingChain();
    TMassSpring& S = *MassSpring;
    S.SetSelected(2);
    S.SetMarked({1, 3});
    S.Draw();
  }

  // Two light vertices far beyond their spring's rest length, tearing off:
  // ten steps fling them apart, the eleventh overflows.
  void BuildFlungPair() {
    Form().CheckBox1->setChecked(false);
    MassSpring->AddParticle(MakeVector(100, 100), MakeVector(0, 0), 0.001);
    MassSpring->AddParticle(MakeVector(300, 100), MakeVector(0, 0), 0.001);
    // The pair, 200 apart, is joined once in each direction, 0 to 1 and 1 to 0.
    MassSpring->AddSpring(0, 1, 1);
    MassSpring->AddSpring(1, 0, 1);
  }

  // Holds the running animation's next tick a day away while a test looks.
  struct THeldTicks {
    // The timer stays active, only its interval changes, so the form still counts as running while
    // a test edits the scene. A day is 86,400,000 ms, which fits an int.
    explicit THeldTicks(QTimer* Held) : Timer(Held), Interval(Held->interval()) {
      Held->setInterval(24 * 3600 * 1000);
    }
    // Restoring in the destructor gives the timer its old pace back even when a failed ASSERT
    // leaves the scope early.
    ~THeldTicks() { Timer->setInterval(Interval); }
    QTimer* Timer;
    int Interval;
  };
};

TEST_F(RunHistory, ARunIsOneEntryThatUndoGivesBackExactlyAndRedoMakesAgain) {
  BuildChain();
  const std::string Before = Snapshot();
  // A deep copy, so the drawing of later steps can't reach the reference picture.
  const QImage PictureBefore = Form().Image1->Picture().Bitmap().copy();
  const int TicksBefore = Ticks();
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitForTicks(12));
  Key(Qt::Key_F5);
  // WaitForTicks gives only a lower bound, as more ticks may come before F5 stops the run. The
  // difference is the exact number of steps that the menu text and the tool must match.
  const int Steps = Ticks() - TicksBefore;
  const std::string After = Snapshot();
  // Without a change in the scene the undo checks below would pass for nothing.
  ASSERT_NE(After, Before);
  EXPECT_EQ(UndoItem(), "Späť: animácia (" + QString::fromStdString(CountOf(Steps, NounStep)) + ")\tCtrl+Z");
  EXPECT_EQ(After.substr(0, After.find('\n')), ToolSteps(Before.substr(0, Before.find('\n')), Steps))
      << "the run is the tool's steps";

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), Before) << "the scene text, every bit, the selection and the marks";
  EXPECT_EQ(Form().Image1->Picture().Bitmap(), PictureBefore);
  EXPECT_EQ(RedoItem(), "Znova: animácia (" + QString::fromStdString(CountOf(Steps, NounStep)) + ")\tCtrl+Y");
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), After);
  // The second undo shows that redo put back a whole entry, not just the scene.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), Before);
}

TEST_F(RunHistory, SingleStepsInARowAreOneEntryAndAStartOfTheAnimationANewOne) {
  BuildChain();
  const std::string Before = Snapshot();
  Key(Qt::Key_F6);
  EXPECT_EQ(UndoItem(), QStringLiteral("Späť: krok\tCtrl+Z"));
  // Four more steps join the first one, so the same entry now reads 5 steps.
  for (int I = 0; I < 4; ++I) Key(Qt::Key_F6);
  EXPECT_EQ(UndoItem(), QStringLiteral("Späť: 5 krokov\tCtrl+Z"));
  const std::string AfterSteps = Snapshot();
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitForTicks(3));
  Key(Qt::Key_F5);
  EXPECT_TRUE(UndoItem().startsWith(QStringLiteral("Späť: animácia ("))) << UndoItem().toStdString();
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), AfterSteps);
  EXPECT_EQ(UndoItem(), QStringLiteral("Späť: 5 krokov\tCtrl+Z"));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), Before);
  // Two undos empty the history, which proves that the five steps took one entry and the animation
  // another.
  EXPECT_FALSE(Form().Spat1->isEnabled());
}

TEST_F(RunHistory, AnEditWhileTheAnimationRunsEndsTheRunsEntryAndStartsANewOne) {
  BuildChain();
  const std::string Before = Snapshot();
  Key(Qt::Key_F5);
  ASSERT_TRUE(WaitForTicks(5));
  std::string BeforeEdit, AfterEdit;
  {
    // No tick may fall between the two snapshots, or a step would mix with the edit and neither
    // would match the state that undo returns to.
    THeldTicks Held(Form().Timer1);
    ChooseMode(Form().RadioButton1);
    // Taken after the mode is chosen, so the click alone makes the difference between the
    // snapshots.
    BeforeEdit = Snapshot();
    Click(100, 300);
    AfterEdit = Snapshot();
  }
  ASSERT_TRUE(WaitForTicks(5));
  Key(Qt::Key_F5);
  ASSERT_TRUE(UndoItem().startsWith(QStringLiteral("Späť: animácia ("))) << UndoItem().toStdString();
  // Three entries are undone newest first: the second part of the run, the click, the first part.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), AfterEdit) << "the run after the edit";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), BeforeEdit) << "the edit";
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), Before) << "the run before the edit";
  EXPECT_FALSE(Form().Spat1->isEnabled());
}

TEST_F(RunHistory, UndoBringsBackTheSceneOfARunThatEndedInAnOverflow) {
  BuildFlungPair();
  const std::string Before = Snapshot();
  // The answer has to be ready before the run starts, since the dialog opens from within a tick.
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F5);
  // Waits for both, the dialog seen and the timer stopped, as the checks below need the run to be
  // over.
  ASSERT_TRUE(WaitFor([&] { return !Dialogs.Seen().empty() && !Form().Timer1->isActive(); }));
  ASSERT_EQ(Dialogs.Seen().size(), 1u);
  const QString Message = Dialogs.Seen()[0].Text;
  EXPECT_TRUE(Message.startsWith(QStringLiteral("Pretečenie pri výpočte kroku simulácie (vrchol 0)")))
      << Message.toStdString();
  EXPECT_TRUE(Message.endsWith(QStringLiteral(" Ctrl+Z vráti scénu tam, kde sa animácia začala.")))
      << Message.toStdString();
  ASSERT_TRUE(Form().Spat1->isEnabled());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Snapshot(), Before);
}

TEST_F(RunHistory, AfterAFailedStepTheStepBackStillReachesTheRunsStart) {
  // The flung pair in single steps. Back two steps from the failed one and
  // on one, the run's steps before the failure are all still there.
  BuildFlungPair();
  const std::string Start = MassSpring->SaveToText();
  for (int I = 0; I < 10; ++I) Key(Qt::Key_F6);
  Dialogs.Expect(TAnswer::ClickOk);
  Key(Qt::Key_F6);
  ASSERT_EQ(Dialogs.Seen().size(), 1u) << "the eleventh step overflows";
  Key(Qt::Key_F6, Qt::ShiftModifier);
  Key(Qt::Key_F6, Qt::ShiftModifier);
  Key(Qt::Key_F6);
  // The failed step counts as the eleventh: 11 - 2 + 1 = 10, so ten steps back must reach the
  // start.
  EXPECT_EQ(Form().Document().Steps(), 10);
  for (int I = 0; I < 10; ++I) {
    ASSERT_TRUE(Form().stepback->isEnabled()) << I;
    Key(Qt::Key_F6, Qt::ShiftModifier);
  }
  EXPECT_EQ(MassSpring->SaveToText(), Start);
  EXPECT_FALSE(Form().stepback->isEnabled()) << "back at the run's start";
}

// Back must not exceed Forward, because the test asserts before each step back that one is
// possible.
struct TBackCase {
  const char* Name;
  int Forward;  // single steps, or ticks of the animation at least
  int Back;
  bool ByTimer;
};

class StepBack : public RunHistory, public ::testing::WithParamInterface<TBackCase> {};

TEST_P(StepBack, KStepsForwardAndJBackAreTheToolsKMinusJSteps) {
  const TBackCase& Case = GetParam();
  BuildChain();
  const std::string Start = MassSpring->SaveToText();
  int Forward = Case.Forward;
  if (Case.ByTimer) {
    const int TicksBefore = Ticks();
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitForTicks(Case.Forward));
    Key(Qt::Key_F5);
    // The real number of ticks replaces the minimum: if 53 came, 37 steps back leave 16 for the
    // tool to make.
    Forward = Ticks() - TicksBefore;
  } else {
    for (int I = 0; I < Forward; ++I) Key(Qt::Key_F6);
  }
  for (int I = 0; I < Case.Back; ++I) {
    ASSERT_TRUE(Form().stepback->isEnabled()) << I;
    Key(Qt::Key_F6, Qt::ShiftModifier);
  }
  EXPECT_EQ(MassSpring->SaveToText(), ToolSteps(Start, Forward - Case.Back));
  EXPECT_EQ(MassSpring->GetSelected(), 2) << "the selection stays";
  // With 20 forward and 20 back the button must be off, with 3 forward and 1 back still on.
  EXPECT_EQ(Form().stepback->isEnabled(), Forward > Case.Back) << "back as far as the run's start";
  // Forward again from there: the run goes on from the step it was put at.
  Key(Qt::Key_F6);
  EXPECT_EQ(MassSpring->SaveToText(), ToolSteps(Start, Forward - Case.Back + 1));
}

// The steps left to compare are 2, 0, 17 and 31, and at least 13 for the animation.
const TBackCase BackCases[] = {
    {"one_of_three", 3, 1, false},           {"all_the_way", 20, 20, false},
    {"across_kept_states", 40, 23, false},   {"from_a_kept_state", 32, 1, false},
    {"animation", 50, 37, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, StepBack, ::testing::ValuesIn(BackCases), TCaseName());

TEST_F(RunHistory, TheStepBackWaitsWhileTheAnimationRunsAndNotBeforeARun) {
  BuildChain();
  EXPECT_FALSE(Form().stepback->isEnabled()) << "no run yet";
  // With no run to go back in, the key must leave the chain as built.
  Key(Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(MassSpring->Particles()[1].Position.X, 331.0);
  Key(Qt::Key_F5);
  EXPECT_FALSE(Form().stepback->isEnabled());
  EXPECT_FALSE(Form().Krokspat1->isEnabled());
  // After a tick there is a step to go back to, so only the running animation can keep the button
  // off.
  ASSERT_TRUE(WaitForTicks(1));
  EXPECT_FALSE(Form().stepback->isEnabled()) << "not while it runs, with steps to go back";
  Key(Qt::Key_F5);
  EXPECT_TRUE(Form().stepback->isEnabled()) << "stopped after a tick";
}

TEST_F(RunHistory, ARunTooLargeForTheHistorySaysSoAndGoesAtTheNextChange) {
  // Fixed vertices beyond the history's budget: the step leaves them, the
  // entry of the run would keep them all.
  const int Count = int(TSceneHistory::DefaultByteBudget / sizeof(TParticles)) + 1000;
  // Zero mass makes them fixed. Positions repeat every 1200 vertices, so vertex 1200 lies on
  // vertex 0.
  for (int I = 0; I < Count; ++I) MassSpring->AddParticle(MakeVector(I % 600, I % 400), MakeVector(0, 0), 0);
  Key(Qt::Key_F6);
  // The oversized entry is still there right after the step, and its text warns that the next
  // change drops it.
  EXPECT_EQ(UndoItem(), QStringLiteral("Späť: krok, priveľká scéna: ďalšia zmena ju zabudne\tCtrl+Z"));
  ChooseMode(Form().RadioButton1);
  // This click adds a vertex, the change that pushes the step's entry out and brings the history
  // back within its budget.
  Click(100, 300);
  EXPECT_LE(Form().History().HeldBytes(), TSceneHistory::DefaultByteBudget);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(int(MassSpring->Particles().size()), Count) << "the vertex undone";
  EXPECT_FALSE(Form().Spat1->isEnabled()) << "the step is forgotten";
}

}  // namespace
