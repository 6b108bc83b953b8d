#pragma once
// Animations of a scene: the simulation run for a number of steps, a picture
// drawn every few steps, the pictures written as an animation in the format
// the file's name ends in (recording/AnimationFile.h).
#include <QString>
#include <chrono>
#include <ostream>
#include <string>

#include "recording/AnimationFile.h"
#include "scene/SceneMeasures.h"

class TMassSpring;

// One simulation step is one tick of the window's timer, StepSeconds
// simulated; in an animation it plays for StepMilliseconds.

struct TAnimationSettings {
  int Steps = 1000;     // simulation steps of 0.005 s
  int Every = 4;        // steps between two frames
  bool Tearing = true;  // the tearing switch of every step
  bool Weights = true;  // mass labels in the frames
  double Scale = 1;     // pixels of a frame to a unit of the scene
  bool Paths = false;       // every moving vertex's path over the last 3 s in the frames
  bool Velocities = false;  // velocity arrows and their legend in the frames
};

// The step (in simulation steps, from 0) of every frame: the first before any
// step, then one after every Every steps, and the scene after the last step
// when Steps is not a whole number of Every.
int AnimationFrameCount(const TAnimationSettings& Settings);
int AnimationFrameStep(const TAnimationSettings& Settings, int Frame);

// Empty when an animation of these settings on a Width x Height surface
// (its frames that times Settings.Scale) can be written in the format; else
// what is wrong, naming the option.
std::string AnimationSettingsProblem(const TAnimationSettings& Settings, int Width, int Height,
                                     const TFileFormat& Format);

// Step number Step (counted from 1) of Scene; an error of the step says
// which step it was ("krok N: ...").
void NumberedStep(TMassSpring& Scene, bool Tearing, double Dt, int Step);

// Told how far the animation has come, after every step and every frame.
class TAnimationProgress {
 public:
  virtual ~TAnimationProgress() = default;
  virtual void Report(int StepsDone, int FramesWritten) = 0;
};

// Runs the steps on Scene (loaded, sized by its image, which need not paint)
// and writes the animation to FileName. Every frame is the picture that the
// scene's text at that step draws when loaded onto a surface of the same size.
// Frames go to the encoder as they are drawn (a WebP holds the encoded
// animation until the end, a GIF and an MP4 go to the disk). The file is written beside its place and put there only when complete
// (an atomic replace: a temporary file renamed over the target): on any failure
// nothing is left at FileName and an existing file there stays as it was.
// Failures raise the program's exceptions (a step's error says which step).
void WriteAnimation(TMassSpring& Scene, const TAnimationSettings& Settings, const QString& FileName,
                    TAnimationProgress* Progress = nullptr);

// A one-line progress bar for a terminal: steps done, frames written and the
// time left, redrawn in place at most ten times a second. Its line is ended
// when the bar is destroyed, so that whatever follows starts a line.
class TProgressBar : public TAnimationProgress {
 public:
  TProgressBar(std::ostream& Out, const TAnimationSettings& Settings);
  TProgressBar(const TProgressBar&) = delete;
  TProgressBar& operator=(const TProgressBar&) = delete;
  ~TProgressBar() override;

  void Report(int StepsDone, int FramesWritten) override;

  // The line of the bar for a state of the work; Elapsed is the time since
  // the start.
  static std::string Line(int StepsDone, int Steps, int FramesWritten, int Frames, double Elapsed);

 private:
  std::ostream& FOut;
  int FSteps;
  int FFrames;
  bool FShown = false;
  std::chrono::steady_clock::time_point FStart;
  std::chrono::steady_clock::time_point FLastShown;
};
