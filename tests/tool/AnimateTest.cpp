// The animation command: its frames decoded and set against what "step" and
// "render" give, its progress bar, its failures.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <sstream>

#include "AnimationDecoders.h"
#include "HostileFiles.h"
#include "gtest/gtest.h"
#include "tool/Animate.h"
#include "tool/SimTool.h"

namespace {

// What one run of the tool leaves behind: its exit status and the full text of both output
// streams.
struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

// Runs the command inside the test process with string streams in place of the real ones.
// ErrIsTerminal only tells the tool what to assume about Err, so the progress bar can be tested
// without a terminal.
TRun RunTool(const std::vector<std::string>& Arguments, bool ErrIsTerminal = false) {
  std::ostringstream Out, Err;
  const int Status = RunSimTool(Arguments, Out, Err, ErrIsTerminal);
  return {Status, Out.str(), Err.str()};
}

// A is taken by value, so the copy grows and the caller's list stays as it was.
std::vector<std::string> Joined(std::vector<std::string> A, const std::vector<std::string>& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// Each test gets a fresh fixture and so an empty folder of its own, which QTemporaryDir removes
// with its contents afterwards.
class AnimateTest : public testing::Test {
 protected:
  // Gives back the full path, so a call can stand directly in an argument list. A file of the same
  // name is overwritten. The check is EXPECT because ASSERT works only in functions that return
  // void.
  std::string File(const std::string& Name, const std::string& Bytes) {
    const std::string Full = Path(Name);
    QFile Out(QString::fromStdString(Full));
    EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Bytes.data(), qint64(Bytes.size()));
    return Full;
  }
  std::string Path(const std::string& Name) const {
    return Folder.filePath(QString::fromStdString(Name)).toStdString();
  }
  // Hidden files are listed so that a temporary file with a leading dot would show. Pipes are not,
  // since QDir::System is missing.
  QStringList Entries() const { return QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir Folder;
};

// A fixed vertex with a swinging chain, and a spring that tears on the first
// step with tearing on (two fixed vertices six rest lengths apart).
const std::string Swing =
    "%100#60#0#0#0#1#1#30#%150#70#2.5#0#0#2#0#30#2#30#%200#80#4#0#0#1#1#30#"
    "%40#200#0#0#0#1#4#10#%100#200#0#0#0#1#3#10#";

}  // namespace

TEST(AnimationFrames, AFrameFirstThenEveryKStepsAndTheLastStep) {
  // With 10 steps and a frame every 4, the frames fall on 0, 4 and 8, and step 10 is added as the
  // last. With 8 steps the last step is already a multiple of 4 and must not appear twice. No
  // steps at all still give one frame.
  const struct {
    int Steps, Every;
    std::vector<int> FrameSteps;
  } Cases[] = {
      {0, 4, {0}}, {8, 4, {0, 4, 8}}, {10, 4, {0, 4, 8, 10}}, {3, 5, {0, 3}}, {5, 1, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& Case : Cases) {
    const TAnimationSettings Settings{Case.Steps, Case.Every, true, true};
    std::vector<int> FrameSteps;
    for (int Frame = 0; Frame < AnimationFrameCount(Settings); ++Frame)
      FrameSteps.push_back(AnimationFrameStep(Settings, Frame));
    EXPECT_EQ(FrameSteps, Case.FrameSteps) << Case.Steps << " steps, every " << Case.Every;
  }
}

// One animate run is set against a separate step and render for each frame. Every step run starts
// again from the original scene, so an error in one frame's expected picture is not carried into
// the next.
TEST_F(AnimateTest, EveryFrameIsTheRenderOfTheSceneThatStepGivesAfterAsManySteps) {
  const std::string Swinging = File("swing.txt", Swing);
  std::string Comma = Swing;
  // 2.5 is the only number with a fraction in the scene, so this one replacement turns the whole
  // text to the decimal comma.
  Comma.replace(Comma.find("2.5"), 3, "2,5");
  const std::string SwingingComma = File("comma.txt", Comma);
  // The second case ends off the beat: 11 steps with a frame every 3 give frames at 0, 3, 6, 9 and
  // 11, so the gap before the last frame is shorter than the others.
  const struct {
    std::string Name;
    std::string Scene;
    int Steps, Every;
    std::vector<std::string> Simulation;  // options of both animate and step
    std::vector<std::string> Picture;     // options of both animate and render
  } Cases[] = {
      {"cloth sample",
       std::string(MASSSPRING_SAMPLES_DIR) + "/cloth.txt",
       12,
       4,
       {"--decimal-separator", "."},
       {}},
      {"chain and a tearing spring, labels with a comma, a smaller surface",
       SwingingComma,
       11,
       3,
       {"--decimal-separator", ",", "--size", "300x250"},
       {"--weights", "on"}},
      {"tearing off, no labels",
       Swinging,
       6,
       2,
       {"--tearing", "off", "--decimal-separator", "."},
       {"--weights", "off"}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Out = Path("animation.webp");
    const TRun Made =
        RunTool(Joined(Joined({"animate", Case.Scene, "--out", Out, "--steps", std::to_string(Case.Steps),
                               "--every", std::to_string(Case.Every)},
                              Case.Simulation),
                       Case.Picture));
    ASSERT_EQ(Made.Status, 0) << Made.Err;
    EXPECT_EQ(Made.Out + Made.Err, "");
    const TDecodedAnimation Animation = DecodeAnimation(QString::fromStdString(Out));
    // Stops here on an empty animation, because back() below needs at least one frame.
    ASSERT_FALSE(Animation.Frames.empty());

    const TAnimationSettings Settings{Case.Steps, Case.Every, true, true};
    const int LastStep = AnimationFrameStep(Settings, AnimationFrameCount(Settings) - 1);
    EXPECT_EQ(LastStep, Case.Steps);
    // The last frame has no successor to end it and stays for a full interval: for 11 steps, every
    // 3, it ends at (11 + 3) x 5 = 70 ms.
    EXPECT_EQ(Animation.Frames.back().End, (LastStep + Case.Every) * 5)
        << "K x 5 ms a frame, the last one too";

    for (int Frame = 0; Frame < AnimationFrameCount(Settings); ++Frame) {
      const int Step = AnimationFrameStep(Settings, Frame);
      SCOPED_TRACE("step " + std::to_string(Step));
      // The frame shows from its step's time until the next frame's.
      const int Next = Frame + 1 < AnimationFrameCount(Settings) ? AnimationFrameStep(Settings, Frame + 1)
                                                                 : Step + Case.Every;
      // Frames are looked up by time, not by index. In the 11-step case the frame of step 9 has to
      // show from 45 to 54 ms and that of step 11 from 55 to 69 ms.
      const QImage* Shown = Animation.At(Step * 5);
      ASSERT_NE(Shown, nullptr);
      // Compares pointers: the first and last millisecond must give the very same decoded frame,
      // not just an equal picture.
      EXPECT_EQ(Animation.At(Next * 5 - 1), Shown);

      const TRun Stepped =
          RunTool(Joined({"step", Case.Scene, "--steps", std::to_string(Step)}, Case.Simulation));
      ASSERT_EQ(Stepped.Status, 0) << Stepped.Err;
      const std::string Scene = File("stepped.txt", Stepped.Out);
      const std::string Picture = Path("stepped.png");
      std::vector<std::string> Render = {"render", Scene, "--out", Picture};
      // Options stand in pairs of name and value, hence the stride of 2. Separator and size matter
      // to the drawing as well and are passed on; tearing concerns only the stepping.
      for (std::size_t I = 0; I < Case.Simulation.size(); I += 2)
        if (Case.Simulation[I] != "--tearing")
          Render.insert(Render.end(), {Case.Simulation[I], Case.Simulation[I + 1]});
      const TRun Rendered = RunTool(Joined(Render, Case.Picture));
      ASSERT_EQ(Rendered.Status, 0) << Rendered.Err;
      const QImage Expected = QImage(QString::fromStdString(Picture)).convertToFormat(QImage::Format_ARGB32);
      // No tolerance: a single pixel that changed on the way through the file fails the test.
      EXPECT_EQ(DifferingPixels(*Shown, Expected), 0);
    }
  }
}

TEST_F(AnimateTest, TheAnimationMovesAndTearsAsTheSceneDoes) {
  // Guards the comparison above against a scene that stands still: the
  // first frame and the last differ, and the torn spring is gone.
  const std::string Out = Path("swing.webp");
  ASSERT_EQ(RunTool({"animate", File("swing.txt", Swing), "--out", Out, "--steps", "40", "--weights", "off"})
                .Status,
            0);
  const TDecodedAnimation Animation = DecodeAnimation(QString::fromStdString(Out));
  // With a single frame, First and Last would be the same picture and the comparison would say
  // nothing.
  ASSERT_GE(Animation.Frames.size(), 2u);
  const QImage& First = Animation.Frames.front().Pixels;
  const QImage& Last = Animation.Frames.back().Pixels;
  EXPECT_GT(DifferingPixels(First, Last), 0);
  // The fixed vertices are at (40, 200) and (100, 200), so (70, 200) is the middle of the spring;
  // any colour but opaque white there means it is drawn.
  EXPECT_NE(First.pixel(70, 200), 0xFFFFFFFFu) << "the spring between the fixed vertices";
  EXPECT_EQ(Last.pixel(70, 200), 0xFFFFFFFFu) << "torn";
}

TEST_F(AnimateTest, FailuresAreOneLineAndLeaveNoFileBehind) {
  const std::string Good = File("good.txt", Swing);
  // The last field of the second vertex, its rest length, is 0. The scene is accepted and fails
  // only at the first step, so the error comes from the simulation and not from reading the
  // arguments.
  const std::string ZeroRest = File("zero.txt", "%100#100#0#0#0#1#1#0#%160#100#2#0#0#1#0#0#");
  const std::string Kept = File("kept.webp", "an older animation");
  const std::string Pipe = Path("pipe.webp");
  ASSERT_TRUE(MakeNamedPipe(QString::fromStdString(Pipe)));
  // The large numbers sit just past a limit. A frame of 3355444 steps would last 16777220 ms, more
  // than the 24 bits WebP has for a duration (16777215). With the usual frame every 4 steps,
  // (429496726 + 4) x 5 = 2147483650 ms passes the largest 32-bit int, 2147483647. A WebP side
  // ends at 16383.
  const struct {
    std::vector<std::string> Arguments;
    std::string Says;
  } Cases[] = {
      {{"animate", Good}, "--out"},
      {{"animate", Good, "--out", Path("a.webp"), "--every", "0"}, "--every"},
      {{"animate", Good, "--out", Path("a.webp"), "--every", "3355444"}, "--every"},
      {{"animate", Good, "--out", Path("a.webp"), "--steps", "-1"}, "--steps"},
      {{"animate", Good, "--out", Path("a.webp"), "--steps", "429496726"}, "--steps"},
      {{"animate", Good, "--out", Path("a.webp"), "--size", "16384x100"}, "16383"},
      {{"animate", Good, "--out", Path("a.webp"), "--weights", "maybe"}, "--weights"},
      {{"animate", Good, "--out", Path("a.webp"), "--dt", "0.01"}, "--dt"},
      {{"animate", Path("missing.txt"), "--out", Path("a.webp")}, "missing.txt"},
      {{"animate", Good, "--out", Path("no/such/folder/a.webp")}, "a.webp"},
      {{"animate", Good, "--out", Folder.path().toStdString()}, "je to priečinok, nie obyčajný súbor"},
      {{"animate", Good, "--out", Pipe}, "je to pomenovaná rúra, nie obyčajný súbor"},
      {{"animate", ZeroRest, "--out", Path("a.webp"), "--steps", "5"}, "krok 1"},
      {{"animate", ZeroRest, "--out", Kept, "--steps", "5"}, "krok 1"},
  };
  // Taken after all the input files are made, so any difference later comes from a run of the
  // tool.
  const QStringList Before = Entries();
  for (const auto& Case : Cases) {
    std::string Line;
    for (const std::string& Argument : Case.Arguments) Line += Argument + " ";
    SCOPED_TRACE(Line);
    const TRun Result = RunTool(Case.Arguments, true);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Out, "");
    // On a terminal the progress bar's line is ended before the error's.
    const std::string Error = Result.Err.substr(Result.Err.rfind('\n', Result.Err.size() - 2) + 1);
    // Error is the last line of Err: the search begins before the final newline, and when no
    // earlier one exists npos + 1 wraps to 0 and the whole text is taken. Comparing rfind at
    // position 0 with 0 tests how the line begins.
    EXPECT_EQ(Error.rfind("massspring-sim: ", 0), 0u) << Result.Err;
    EXPECT_NE(Error.find(Case.Says), std::string::npos) << Result.Err;
    EXPECT_EQ(Entries(), Before) << "no animation and no temporary file";
  }
  // The listings compare names only, so the bytes of the older animation are checked here: a
  // failed run must not have replaced them.
  QFile Older(QString::fromStdString(Kept));
  ASSERT_TRUE(Older.open(QIODevice::ReadOnly));
  EXPECT_EQ(Older.readAll(), "an older animation");
}

TEST_F(AnimateTest, TheProgressBarShowsOnlyOnATerminal) {
  const std::string Scene = File("swing.txt", Swing);
  const std::vector<std::string> Arguments = {"animate", Scene, "--out", Path("a.webp"), "--steps", "10"};

  EXPECT_EQ(RunTool(Arguments, false).Err, "");
  const std::string Bar = RunTool(Arguments, true).Err;
  EXPECT_EQ(Bar.rfind("\r[", 0), 0u) << Bar;
  // No --every is given, and 10 steps make 4 frames (0, 4, 8 and 10). The text stops before the
  // time left, which varies from run to run.
  EXPECT_NE(Bar.find("krok 10/10, snímka 4/4, zostáva "), std::string::npos) << Bar;
  EXPECT_EQ(Bar.back(), '\n') << "the line is ended at the end";

  // The program itself decides by its standard error: a pipe gets nothing,
  // a terminal (a pseudo-terminal made by script) gets the bar.
  QStringList Command;
  for (const std::string& Argument : Arguments) Command << QString::fromStdString(Argument);
  // QProcess connects the program's standard error to a pipe, so this run covers the program's own
  // terminal check, which RunTool bypasses.
  QProcess Piped;
  Piped.start(MASSSPRING_SIM, Command);
  ASSERT_TRUE(Piped.waitForFinished(60000));
  EXPECT_EQ(Piped.exitCode(), 0);
  EXPECT_EQ(Piped.readAllStandardError(), "");
  EXPECT_EQ(Piped.readAllStandardOutput(), "");

  QString Line = MASSSPRING_SIM;
  // script hands the line to a shell, so each argument is quoted to stay one word.
  for (const QString& Argument : Command) Line += " '" + Argument + "'";
  QProcess Terminal;
  // The program's standard output is thrown away inside the command, so what the pseudo-terminal
  // shows is its standard error. -e passes the program's exit status on, and the last /dev/null
  // takes the place of script's log file.
  Terminal.start("script", {"-qefc", Line + " >/dev/null", "/dev/null"});
  ASSERT_TRUE(Terminal.waitForFinished(60000));
  EXPECT_EQ(Terminal.exitCode(), 0);
  const QString Shown = QString::fromUtf8(Terminal.readAllStandardOutput());
  EXPECT_TRUE(Shown.contains("krok 10/10, snímka 4/4")) << Shown.toStdString();
}

TEST(ProgressBar, LineShowsStepsFramesAndTimeLeft) {
  // The bar has 30 places filled by steps and rounded down: 625 of 1000 is 18.75, so 18. Time left
  // is the elapsed time scaled by the steps to go: 5.0 x 375 / 625 = 3 s, and 0.04 x 99999 =
  // 3999.96 s shows as 1:06:40. Before the first step there is no rate, hence the question mark.
  // With no steps at all, the written frame decides whether the bar is full.
  const struct {
    int StepsDone, Steps, FramesWritten, Frames;
    double Elapsed;
    std::string Line;
  } Cases[] = {
      {0, 1000, 1, 251, 0.2, "[..............................] krok 0/1000, snímka 1/251, zostáva ?"},
      {625, 1000, 157, 251, 5.0,
       "[##################............] krok 625/1000, snímka 157/251, zostáva 0:03"},
      {1000, 1000, 250, 251, 12.0,
       "[##############################] krok 1000/1000, snímka 250/251, zostáva 0:00"},
      {1, 100000, 1, 25001, 0.04,
       "[..............................] krok 1/100000, snímka 1/25001, zostáva 1:06:40"},
      {0, 0, 0, 1, 0.0, "[..............................] krok 0/0, snímka 0/1, zostáva ?"},
      {0, 0, 1, 1, 0.1, "[##############################] krok 0/0, snímka 1/1, zostáva 0:00"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TProgressBar::Line(Case.StepsDone, Case.Steps, Case.FramesWritten, Case.Frames, Case.Elapsed),
              Case.Line);
}
