/*
 * Decides which pictures become frames and passes them to FRecording, which queues them for the
 * encoder. Ticks are counted here, while pictures offered after a change are compared with the
 * last frame queued.
 */
#include "window/recording/WindowRecording.h"

#include <algorithm>
#include <cstring>

#include "platform/core/NumberText.h"
#include "platform/core/SlovakCount.h"

namespace {

// Frames of a picture's size that 256 MiB hold, at least two.
int QueueFor(const QImage& Picture) {
  // At 4 bytes a pixel, 1920 x 1080 takes 8294400 bytes, so 32 frames fit. The lower bound of 1
  // avoids dividing by zero for an empty picture.
  const long long Bytes = std::max(4LL * Picture.width() * Picture.height(), 1LL);
  return int(std::max(2LL, (256LL << 20) / Bytes));
}

bool SamePixels(const QImage& A, const QImage& B) {
  if (A.size() != B.size()) return false;
  // One common format makes equal colours equal bytes and gives the 4 bytes a pixel that the
  // comparison counts on.
  const QImage Left = A.convertToFormat(QImage::Format_RGB32),
               Right = B.convertToFormat(QImage::Format_RGB32);
  for (int Y = 0; Y < Left.height(); ++Y)
    if (std::memcmp(Left.constScanLine(Y), Right.constScanLine(Y), std::size_t(Left.width()) * 4) != 0)
      return false;
  return true;
}

}  // namespace

TWindowRecording::TWindowRecording(const QString& FileName, const QImage& Picture, int Every,
                                   int TickMilliseconds, const TOpenFile& Open, int MaxQueued,
                                   std::function<void()> OnFailure)
    : FFileName(FileName),
      FEvery(Every),
      FRecording(Open(FileName, Picture.width(), Picture.height(), Every * TickMilliseconds), Picture.width(),
                 Picture.height(), Every * TickMilliseconds, MaxQueued > 0 ? MaxQueued : QueueFor(Picture),
                 std::move(OnFailure)) {
  FRecording.Add(Picture);
}

bool TWindowRecording::TickDue() {
  // With FEvery 4, three calls return false and the fourth returns true and starts the count
  // again.
  if (++FTicks < FEvery) return false;
  FTicks = 0;
  return true;
}

bool TWindowRecording::Take(const QImage& Picture) { return FRecording.Add(Picture); }

bool TWindowRecording::Change(const QImage& Picture) {
  // An unchanged picture also gives true: the result says that recording can go on, not that a
  // frame was added.
  return SamePixels(Picture, FRecording.LastFrame()) || FRecording.Add(Picture);
}

QStringList TWindowRecording::Marks() const {
  // Tenths are cut, not rounded: 1290 ms gives 12, shown as 1 and 2 around the separator.
  const long long Tenths = (long long)FRecording.Milliseconds() / 100;
  const QString Time = QString::fromStdString(CountText(Tenths / 10)) +
                       QLatin1Char(FormatSettings.DecimalSeparator) + QString::number(Tenths % 10) +
                       QStringLiteral(" s");
  const QString Count = QString::fromStdString(CountOf(Frames(), NounFrame));
  return {QStringLiteral("● Nahrávanie: ") + Count + QStringLiteral(", ") + Time,
          QStringLiteral("● ") + Count + QStringLiteral(", ") + Time, QStringLiteral("● ") + Time};
}
