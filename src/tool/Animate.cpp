/*
 * Steps a scene and writes its pictures to an animation file, with a progress bar for a terminal.
 * AnimationFrameCount and AnimationFrameStep set which steps get a frame; WriteAnimation follows
 * that schedule and the progress bar takes its total from it, so the two must stay in agreement.
 * AnimationSettingsProblem tests beforehand that sizes and times fit the format and an int, which
 * WriteAnimation's own products rely on. The stepped scene is separate from the one that draws the
 * frames.
 */
#include "tool/Animate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/qt/BitmapImage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SlovakCount.h"
#include "scene/MotionOverlay.h"
#include "scene/UnitMassSpring.h"
#include "tool/ProgressLine.h"

// Ten steps with a frame every 4 give 10 / 4 + 1 = 3 frames and one more for the remainder, at
// steps 0, 4, 8 and 10. Every must not be 0.
int AnimationFrameCount(const TAnimationSettings& Settings) {
  return Settings.Steps / Settings.Every + 1 + (Settings.Steps % Settings.Every != 0 ? 1 : 0);
}

// The cap gives the extra last frame its step: frame 3 of that example is min(12, 10) = 10. The
// product is in long long, as it may pass an int before it is capped.
int AnimationFrameStep(const TAnimationSettings& Settings, int Frame) {
  return int(std::min((long long)Frame * Settings.Every, (long long)Settings.Steps));
}

std::string AnimationSettingsProblem(const TAnimationSettings& Settings, int Width, int Height,
                                     const TFileFormat& Format) {
  const std::string Name = Format.Name;
  const int MaxSide = Format.MaxSide;
  if (std::nearbyint(Width * Settings.Scale) > MaxSide || std::nearbyint(Height * Settings.Scale) > MaxSide)
    return "--size: animácia " + Name + " môže mať najviac " + CountOf(MaxSide, NounPixel) + " na stranu";
  const long long MaxFrame = Format.MaxFrameMilliseconds;
  // A frame stays on screen for Every steps, so the format's longest frame limits Every.
  if ((long long)Settings.Every * StepMilliseconds > MaxFrame)
    return "--every: snímka animácie " + Name + " môže trvať najviac " + std::to_string(MaxFrame) +
           " ms, teda najviac " + CountOf(MaxFrame / StepMilliseconds, NounStep);
  // The time stamps are whole milliseconds in an int, up to the end of the
  // last frame.
  if (((long long)Settings.Steps + Settings.Every) * StepMilliseconds > INT_MAX)
    return "--steps: animácia môže trvať najviac " + CountOf(INT_MAX / StepMilliseconds, NounStep) +
           " vrátane poslednej snímky";
  return "";
}

// Only an EMathError gets the step's number in front of its message; other exceptions pass through
// unchanged.
void NumberedStep(TMassSpring& Scene, bool Tearing, double Dt, int Step) {
  try {
    Scene.Step(Tearing, Dt);
  } catch (const EMathError& Error) {
    throw EMathError("krok " + std::to_string(Step) + ": " + Error.Message());
  }
}

void WriteAnimation(TMassSpring& Scene, const TAnimationSettings& Settings, const QString& FileName,
                    TAnimationProgress* Progress) {
  const int Width = Scene.Image()->Width(), Height = Scene.Image()->Height();
  // Frames are drawn from the scene's text, loaded as a file is, so that they
  // show exactly what the saved scene shows.
  TBitmapImage Picture(Width, Height, Settings.Scale);
  const std::unique_ptr<TAnimationFile> Animation = TAnimationFile::Open(
      FileName, Picture.Bitmap().width(), Picture.Bitmap().height(), Settings.Every * StepMilliseconds);
  TMassSpring Drawing(&Picture);
  Drawing.SetShowWeights(Settings.Weights);
  // The paths are those of the stepped scene, drawn over its frames.
  TMotionOverlay Motion(StepSeconds);
  Motion.SetPaths(Settings.Paths);
  Motion.SetVelocities(Settings.Velocities);
  // The numbers of the vertices with mass, gathered once before the first step; fixed ones have no
  // path to record.
  std::vector<int> Moving;
  for (std::size_t I = 0; I < Scene.Particles().size(); ++I)
    if (Scene.Particles()[I].Mass != 0) Moving.push_back(int(I));
  if (Settings.Paths || Settings.Velocities) Drawing.SetOverlay(&Motion);
  // Records the state before any step, so that it is there when the first frame is drawn.
  Motion.Record(Scene, Moving);
  int Frames = 0;
  const auto AddFrame = [&](int Step) {
    Drawing.LoadFromText(Scene.SaveToText(), true);
    Drawing.Draw();
    Animation->Add(Picture.Bitmap(), Step * StepMilliseconds);
    ++Frames;
  };

  AddFrame(0);
  if (Progress != nullptr) Progress->Report(0, Frames);
  for (int Step = 1; Step <= Settings.Steps; ++Step) {
    NumberedStep(Scene, Settings.Tearing, StepSeconds, Step);
    Motion.Record(Scene, Moving);
    // Frames is also the number of the next frame due. The step is recorded just before, so the
    // overlay already holds the state that the frame shows.
    if (Step == AnimationFrameStep(Settings, Frames)) AddFrame(Step);
    if (Progress != nullptr) Progress->Report(Step, Frames);
  }

  // The last frame lasts Every steps like the others: with 10 steps and Every 4 the animation ends
  // at the time of step 14. A failed step throws past this call.
  Animation->Finish((AnimationFrameStep(Settings, Frames - 1) + Settings.Every) * StepMilliseconds);
}

TProgressBar::TProgressBar(std::ostream& Out, const TAnimationSettings& Settings)
    : FOut(Out),
      FSteps(Settings.Steps),
      FFrames(AnimationFrameCount(Settings)),
      FStart(std::chrono::steady_clock::now()),
      FLastShown(FStart) {}

TProgressBar::~TProgressBar() {
  // A bar that was not shown leaves no empty line.
  if (FShown) FOut << "\n" << std::flush;
}

void TProgressBar::Report(int StepsDone, int FramesWritten) {
  const auto Now = std::chrono::steady_clock::now();
  const bool Done = StepsDone == FSteps && FramesWritten == FFrames;
  // The first report and the finished state are shown at once, so the bar ends on its full
  // numbers; the others wait for 100 ms since the last one shown.
  if (FShown && !Done && Now - FLastShown < std::chrono::milliseconds(100)) return;
  const double Elapsed = std::chrono::duration<double>(Now - FStart).count();
  // Back to the line's start, the bar, and the rest of the old line erased.
  FOut << "\r" + Line(StepsDone, FSteps, FramesWritten, FFrames, Elapsed) + "\x1B[K" << std::flush;
  FShown = true;
  FLastShown = Now;
}

std::string TProgressBar::Line(int StepsDone, int Steps, int FramesWritten, int Frames, double Elapsed) {
  // The frames are spread evenly over the steps, so the steps done measure
  // the work done; without steps, the frames do.
  const double Done = Steps > 0 ? double(StepsDone) / Steps : double(FramesWritten) / Frames;
  std::string Text = ProgressBarText(Done) + " krok " + std::to_string(StepsDone) + "/" +
                     std::to_string(Steps) + ", snímka " + std::to_string(FramesWritten) + "/" +
                     std::to_string(Frames) + ", zostáva ";
  // Assumes the rest goes at the pace so far: 30 s for a quarter of the work leaves 30 * 0.75 /
  // 0.25 = 90 s. Nothing done yet gives no pace and would divide by zero.
  Text += Done > 0 ? ClockText(Elapsed * (1 - Done) / Done) : "?";
  return Text;
}
