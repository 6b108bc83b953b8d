#pragma once
// The window's recording ("Súbor → Nahrať animáciu…"): frames of the
// drawing area's picture, taken at every K-th tick of the animation, at
// every single step and at every change made with the mouse while the
// animation is stopped. Each frame lasts K ticks (K x 5 ms), so that the
// file plays at the animation's nominal speed. The frames are encoded into
// the chosen file off the user-interface thread (TRecording); the picture
// itself is only read.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "recording/AnimationFile.h"
#include "recording/Recording.h"

class TWindowRecording {
 public:
  using TOpenFile = std::function<std::unique_ptr<TAnimationFile>(const QString& FileName, int Width,
                                                                  int Height, int FrameMilliseconds)>;

  // Opens FileName with Open for frames of Picture's size, each lasting
  // Every ticks of TickMilliseconds, and takes Picture as the first frame.
  // A file that cannot be written fails here (EInOutError), before any
  // frame. At most MaxQueued frames wait for the encoder (0: as many as
  // 256 MiB hold); OnFailure is called on the encoder's thread once it fails.
  TWindowRecording(const QString& FileName, const QImage& Picture, int Every, int TickMilliseconds,
                   const TOpenFile& Open, int MaxQueued, std::function<void()> OnFailure);

  // Counts a tick of the animation; true at every Every-th, whose picture
  // is a frame.
  bool TickDue();
  // Take takes Picture as the next frame, Change only when it differs from
  // the last frame. False when the encoder's queue was full, or the encoder
  // failed: the recording must end.
  bool Take(const QImage& Picture);
  bool Change(const QImage& Picture);

  const QString& FileName() const { return FFileName; }
  int Frames() const { return FRecording.Frames(); }
  bool Failed() const { return FRecording.Failed(); }
  // What the window shows while it records: "● Nahrávanie: 12 snímok, 0,2 s"
  // (the time the frames last, in tenths of a second in the user's number
  // form), then shorter forms of it for less room: "● 12 snímok, 0,2 s",
  // "● 0,2 s".
  QStringList Marks() const;
  QString Mark() const { return Marks().front(); }

  // No more frames: the encoder writes those waiting and completes the file
  // on its thread (Ended); Cancel drops those waiting (the file keeps the
  // frames written, and plays).
  void End() { FRecording.End(); }
  void Cancel() { FRecording.Cancel(); }
  bool Ended() const { return FRecording.Ended(); }
  // Frames in the file so far.
  int Written() const { return FRecording.Written(); }

  // Waits for the encoder, completes the file and puts it in its place;
  // raises the encoder's failure, if it failed (the file is then gone).
  void Finish() { FRecording.Finish(); }

 private:
  QString FFileName;
  int FEvery;
  int FTicks = 0;  // since the last frame of a tick
  TRecording FRecording;
};
