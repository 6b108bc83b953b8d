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
    if (!FEnd) {
      FAbandon = true;
      FQueue.clear();
    }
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
      FChanged.wait(Hold, [this] { return !FQueue.empty() || FEnd || FAbandon; });
      if (FAbandon) return;
      if (FQueue.empty()) break;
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
      FFile.reset();
      {
        const std::lock_guard<std::mutex> Hold(FLock);
        FEnded = true;
      }
      if (FOnFailure) FOnFailure();
      return;
    }
    const std::lock_guard<std::mutex> Hold(FLock);
    ++FWritten;
  }
  Complete();
}

void TRecording::Complete() {
  // Let go of the file before it is finished: a failure leaves no file.
  const std::unique_ptr<TAnimationFile> File = std::move(FFile);
  std::exception_ptr Failure;
  try {
    File->Finish(FWritten * FFrameMilliseconds);
  } catch (...) {
    Failure = std::current_exception();
  }
  const std::lock_guard<std::mutex> Hold(FLock);
  FFailure = Failure;
  FEnded = true;
}

void TRecording::End() {
  {
    const std::lock_guard<std::mutex> Hold(FLock);
    FEnd = true;
  }
  FChanged.notify_all();
}

void TRecording::Cancel() {
  {
    const std::lock_guard<std::mutex> Hold(FLock);
    FEnd = true;
    // The first frame stays, so that the file has one to show.
    while (FQueue.size() > (FEncoded == 0 ? 1u : 0u)) FQueue.pop_back();
  }
  FChanged.notify_all();
}

int TRecording::Written() const {
  const std::lock_guard<std::mutex> Hold(FLock);
  return FWritten;
}

bool TRecording::Ended() const {
  const std::lock_guard<std::mutex> Hold(FLock);
  return FEnded;
}

void TRecording::Finish() {
  End();
  if (FThread.joinable()) FThread.join();
  if (FFailure != nullptr) std::rethrow_exception(FFailure);
}
