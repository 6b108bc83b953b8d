#include "recording/Recording.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

TRecording::TRecording(std::unique_ptr<TAnimationFile> File, int Width, int Height, int FrameMilliseconds,
                       int MaxQueued, std::function<void()> OnFailure)
    : FFile(std::move(File)),
      FWidth(Width),
      FHeight(Height),
      FFrameMilliseconds(FrameMilliseconds),
      FMaxQueued(MaxQueued),
      FOnFailure(std::move(OnFailure)) {
  FThread = std::thread([this] { Encode(); });
}

TRecording::~TRecording() {
  {
    const std::lock_guard<std::mutex> Hold(FLock);
    FEnd = true;
    FQueue.clear();
  }
  FChanged.notify_all();
  if (FThread.joinable()) FThread.join();
}

bool TRecording::Failed() const {
  const std::lock_guard<std::mutex> Hold(FLock);
  return FFailure != nullptr;
}

bool TRecording::Add(const QImage& Picture) {
  {
    const std::lock_guard<std::mutex> Hold(FLock);
    if (FFailure != nullptr || FEnd || int(FQueue.size()) >= FMaxQueued) return false;
  }
  // A copy of the recording's size, made here: the picture goes on being
  // drawn on while the frame waits.
  QImage Frame(FWidth, FHeight, QImage::Format_RGB32);
  const QImage From = Picture.convertToFormat(QImage::Format_RGB32);
  const int Width = std::min(FWidth, From.width()), Height = std::min(FHeight, From.height());
  if (Width < FWidth || Height < FHeight) Frame.fill(Qt::white);
  for (int Y = 0; Y < Height; ++Y)
    std::memcpy(Frame.scanLine(Y), From.constScanLine(Y), std::size_t(Width) * sizeof(QRgb));
  FLast = Frame;
  {
    const std::lock_guard<std::mutex> Hold(FLock);
    FQueue.push_back(std::move(Frame));
  }
  FChanged.notify_all();
  ++FFrames;
  return true;
}

void TRecording::Encode() {
  // The encoder gives way to the work that makes the frames: it runs at a
  // lower priority (on Linux the nice value is the thread's own), in the
  // time the animation leaves, and the queue holds what waits meanwhile.
  ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 10);
  for (;;) {
    QImage Frame;
    int Index = 0;
    {
      std::unique_lock<std::mutex> Hold(FLock);
      FChanged.wait(Hold, [this] { return !FQueue.empty() || FEnd; });
      if (FQueue.empty()) return;
      Frame = std::move(FQueue.front());
      FQueue.pop_front();
      Index = FEncoded++;
    }
    try {
      FFile->Add(Frame, Index * FFrameMilliseconds);
    } catch (...) {
      {
        const std::lock_guard<std::mutex> Hold(FLock);
        FFailure = std::current_exception();
        FQueue.clear();
      }
      if (FOnFailure) FOnFailure();
      return;
    }
  }
}

void TRecording::Finish() {
  {
    const std::lock_guard<std::mutex> Hold(FLock);
    FEnd = true;
  }
  FChanged.notify_all();
  if (FThread.joinable()) FThread.join();
  if (FFailure != nullptr) {
    FFile.reset();
    std::rethrow_exception(FFailure);
  }
  if (FFile == nullptr) return;
  // Let go of before it is finished: a failure leaves no file, and a second
  // Finish does nothing.
  const std::unique_ptr<TAnimationFile> File = std::move(FFile);
  File->Finish(FEncoded * FFrameMilliseconds);
}
