#pragma once
// A recording: frames handed over one by one on the caller's thread (the
// window's) are encoded into an animation file on a thread of the
// recording's own, so that the caller never waits for the encoder. Frames
// that the encoder has not taken yet wait in a queue of a bounded length;
// a frame that finds the queue full is refused, and the caller then ends the
// recording, which completes the file with every frame taken before. The
// end does not wait either: the encoder writes the frames still waiting and
// completes the file on its own thread, and the caller looks in on it
// (Written, Ended) or drops what still waits (Cancel).
//
// Every frame lasts the same time; frame N shows from N times that time on.
#include <QImage>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "recording/AnimationFile.h"

class TRecording {
 public:
  // Encodes into File (opened, so that a file that cannot be written has
  // failed before the recording starts) frames of Width x Height pixels
  // that last FrameMilliseconds each; at most MaxQueued frames wait.
  // OnFailure, when given, is called on the encoder's thread once the
  // encoder has failed; the caller learns the failure from Finish.
  TRecording(std::unique_ptr<TAnimationFile> File, int Width, int Height, int FrameMilliseconds,
             int MaxQueued, std::function<void()> OnFailure = {});
  TRecording(const TRecording&) = delete;
  TRecording& operator=(const TRecording&) = delete;
  // Not ended, the recording stops its thread and leaves no file; ended,
  // it waits for the encoder to complete the file.
  ~TRecording();

  // Queues a copy of Picture as the next frame: its top left part of the
  // recording's size, filled out with white where it is smaller. False, and
  // nothing taken, when the queue is full or the encoder has failed.
  bool Add(const QImage& Picture);
  // The last frame taken (null before the first), as queued.
  const QImage& LastFrame() const { return FLast; }
  // Frames taken so far, and the time they last in milliseconds.
  int Frames() const { return FFrames; }
  long long Milliseconds() const { return (long long)FFrames * FFrameMilliseconds; }
  bool Failed() const;

  // No more frames: the encoder writes those waiting, then completes the
  // file and puts it in its place, on its own thread; returns at once.
  void End();
  // Ends as End does, the frames still waiting dropped: the file holds those
  // written (at least the first), and plays.
  void Cancel();
  // Frames the encoder has written into the file so far.
  int Written() const;
  // Whether the encoder is through: the file completed, or the encoder failed.
  bool Ended() const;

  // Ends as End does and waits for the encoder. Raises the encoder's
  // failure, if it failed (the file is then gone).
  void Finish();

 private:
  void Encode();
  void Complete();

  std::unique_ptr<TAnimationFile> FFile;
  const int FWidth, FHeight, FFrameMilliseconds, FMaxQueued;
  std::function<void()> FOnFailure;
  int FFrames = 0;  // taken, on the caller's thread
  QImage FLast;     // shares its pixels with the queued frame, which nobody changes

  mutable std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<QImage> FQueue;    // frames waiting, each with its start time from FEncoded
  int FEncoded = 0;             // frames the encoder has taken from the queue
  int FWritten = 0;             // of them, those in the file
  bool FEnd = false;            // no more frames come
  bool FAbandon = false;        // destroyed unfinished: the file is not completed
  bool FEnded = false;          // the encoder is through
  std::exception_ptr FFailure;  // the encoder's, once it failed
  std::thread FThread;
};
