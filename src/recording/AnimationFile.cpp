#include "recording/AnimationFile.h"

#include <webp/encode.h>

#include <climits>

#include "platform/qt/TextFile.h"
#include "recording/Encoders.h"

namespace {

struct TFormat {
  TAnimationFormat Format;
  const char* Ending;
  const char* Name;
  int MaxSide;
  long long MaxFrameMilliseconds;
};

// A WebP frame's duration has 24 bits; a GIF's is a 16-bit count of
// hundredths of a second; an MP4 counts time in 64 bits, so that the frames'
// times in whole milliseconds (an int) are its only bound. H.264 as the
// encoder makes it allows sides up to 16384 (in blocks of 16 pixels).
const TFormat Formats[] = {
    {TAnimationFormat::WebP, ".webp", "WebP", WEBP_MAX_DIMENSION, (1 << 24) - 1},
    {TAnimationFormat::Gif, ".gif", "GIF", 65535, 65535LL * 10},
    {TAnimationFormat::Mp4, ".mp4", "MP4", 16384, INT_MAX},
};

const TFormat& FormatOf(TAnimationFormat Format) {
  for (const TFormat& Each : Formats)
    if (Each.Format == Format) return Each;
  return Formats[0];
}

}  // namespace

bool AnimationFormatOf(const QString& FileName, TAnimationFormat& Format) {
  for (const TFormat& Each : Formats)
    if (FileName.endsWith(QLatin1String(Each.Ending), Qt::CaseInsensitive)) {
      Format = Each.Format;
      return true;
    }
  return false;
}

std::string AnimationEndings() { return ".webp, .gif alebo .mp4"; }

const char* AnimationFormatName(TAnimationFormat Format) { return FormatOf(Format).Name; }

int MaxAnimationSide(TAnimationFormat Format) { return FormatOf(Format).MaxSide; }

long long MaxFrameMilliseconds(TAnimationFormat Format) { return FormatOf(Format).MaxFrameMilliseconds; }

std::unique_ptr<TAnimationFile> TAnimationFile::Open(const QString& FileName, int Width, int Height,
                                                     int FrameMilliseconds) {
  TAnimationFormat Format;
  if (!AnimationFormatOf(FileName, Format))
    FailOnFile(FileName, "sa nedá zapísať", "animácia sa zapisuje len do súboru " + AnimationEndings());
  switch (Format) {
    case TAnimationFormat::WebP:
      return OpenWebPAnimation(FileName, Width, Height);
    case TAnimationFormat::Gif:
      return OpenGifAnimation(FileName, Width, Height);
    case TAnimationFormat::Mp4:
      break;
  }
  return OpenMp4Video(FileName, Width, Height, FrameMilliseconds);
}

QImage RgbFrame(const QImage& Frame) {
  const QImage::Format Format = Frame.format();
  return Format == QImage::Format_RGB32 || Format == QImage::Format_ARGB32
             ? Frame
             : Frame.convertToFormat(QImage::Format_RGB32);
}

void FailToEncode(const QString& FileName, const std::string& Reason) {
  FailOnFile(FileName, "sa nedá zapísať", "animácia sa nedá zakódovať: " + Reason);
}
