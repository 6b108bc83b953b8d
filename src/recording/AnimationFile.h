#pragma once
// Animations written frame by frame into a file, in the format its name ends
// in (the ending in any case): a lossless animated WebP (.webp), an animated
// GIF with a palette of its own for each frame (.gif), or an H.264 video in
// an MP4 file (.mp4). Frames go to the encoder as they come; a WebP holds
// the encoded animation in memory until the end, a GIF and an MP4 go to the
// disk as they are encoded.
//
// The file is written beside its place and put there only when Finish has
// completed it (as TReplacingFile does): an animation that fails, or that
// is destroyed unfinished, leaves nothing behind, and an existing file of
// that name stays as it was.
#include <QImage>
#include <QString>
#include <memory>
#include <string>

#include "recording/FileFormats.h"

// The animation format the file name ends in, or nullptr
// (recording/FileFormats.h).
const TFileFormat* AnimationFormatOf(const QString& FileName);

class TAnimationFile {
 public:
  // Opens FileName for an animation of Width x Height pixels in the format
  // its name ends in; FrameMilliseconds is how long a frame lasts as a rule
  // (an MP4 states its frame rate from it). Fails with EInOutError, naming
  // the file and the cause, when the file cannot be written (before any
  // frame), when its name has another ending, or when the encoder cannot
  // start.
  static std::unique_ptr<TAnimationFile> Open(const QString& FileName, int Width, int Height,
                                              int FrameMilliseconds);

  TAnimationFile() = default;
  TAnimationFile(const TAnimationFile&) = delete;
  TAnimationFile& operator=(const TAnimationFile&) = delete;
  // Unfinished, the animation leaves no file.
  virtual ~TAnimationFile() = default;

  // Encodes Frame (32-bit RGB, the animation's size) as the frame that
  // shows from Milliseconds after the start; each frame starts later than
  // the one before. Failures raise EInOutError, and the file is gone.
  virtual void Add(const QImage& Frame, int Milliseconds) = 0;
  // Ends the last frame at EndMilliseconds, completes the file and puts it
  // in its place.
  virtual void Finish(int EndMilliseconds) = 0;
};
