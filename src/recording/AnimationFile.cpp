/*
 * Picks an animation's encoder by its file name's ending, through the table of formats, and gives
 * encoders a common frame conversion and failure message.
 */
#include "recording/AnimationFile.h"

#include "platform/qt/TextFile.h"
#include "recording/Encoders.h"

const TFileFormat* AnimationFormatOf(const QString& FileName) {
  return FileFormatOf(TFileKind::Animation, FileName);
}

std::unique_ptr<TAnimationFile> TAnimationFile::Open(const QString& FileName, int Width, int Height,
                                                     int FrameMilliseconds) {
  const TFileFormat* Format = AnimationFormatOf(FileName);
  if (Format == nullptr)
    FailOnFile(FileName, "sa nedá zapísať",
               "animácia sa zapisuje len do súboru " + FileEndings(TFileKind::Animation));
  // FailOnFile throws, so Format is set here, and each Animation row has an encoder: "a.GIF"
  // reaches OpenGifAnimation.
  return Format->Open(FileName, Width, Height, FrameMilliseconds);
}

// An image returned as it came shares its pixels with Frame, since QImage copies only on write.
QImage RgbFrame(const QImage& Frame) {
  const QImage::Format Format = Frame.format();
  return Format == QImage::Format_RGB32 || Format == QImage::Format_ARGB32
             ? Frame
             : Frame.convertToFormat(QImage::Format_RGB32);
}

void FailToEncode(const QString& FileName, const std::string& Reason) {
  FailOnFile(FileName, "sa nedá zapísať", "animácia sa nedá zakódovať: " + Reason);
}
