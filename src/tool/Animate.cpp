#include "tool/Animate.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/qt/BitmapImage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SlovakCount.h"
#include "platform/qt/TextFile.h"
#include "scene/UnitMassSpring.h"
#include "tool/ProgressLine.h"

namespace {

// One simulation step (StepSeconds simulated) plays for 5 ms.
constexpr int StepMilliseconds = 5;
// The longest frame a WebP animation can hold, in milliseconds.
constexpr long long MaxFrameMilliseconds = (1 << 24) - 1;

// The encoder with its settings and the one picture that carries each frame
// into it; both freed on every way out (RAII).
class TWebPAnimation {
 public:
  TWebPAnimation(int Width, int Height) {
    WebPAnimEncoderOptions Options;
    if (!WebPAnimEncoderOptionsInit(&Options) || !WebPConfigInit(&FConfig) || !WebPPictureInit(&FPicture))
      throw EInOutError("knižnica WebP nemá verziu, s ktorou bol program zostavený");
    Options.anim_params.loop_count = 0;  // plays again and again
    Options.anim_params.bgcolor = 0xFFFFFFFF;
    // Lossless, and the colour under transparent pixels kept: the frames
    // decode to exactly the pixels drawn. The library's own effort: the
    // frames of a scene differ little, so the encoder's sub-frames do most
    // of the saving, and more effort makes the file hardly smaller and the
    // work many times longer.
    FConfig.lossless = 1;
    FConfig.exact = 1;
    FPicture.use_argb = 1;
    FPicture.width = Width;
    FPicture.height = Height;
    FEncoder = WebPAnimEncoderNew(Width, Height, &Options);
    if (FEncoder == nullptr || !WebPPictureAlloc(&FPicture)) {
      WebPAnimEncoderDelete(FEncoder);
      throw EInOutError("na animáciu " + std::to_string(Width) + "x" + std::to_string(Height) +
                        " nie je dosť pamäti");
    }
  }
  TWebPAnimation(const TWebPAnimation&) = delete;
  TWebPAnimation& operator=(const TWebPAnimation&) = delete;
  ~TWebPAnimation() {
    WebPPictureFree(&FPicture);
    WebPAnimEncoderDelete(FEncoder);
  }

  // Encodes the image (32-bit RGB, the animation's size) as the frame that
  // starts at Timestamp milliseconds.
  void Add(const QImage& Image, int Timestamp) {
    for (int Y = 0; Y < FPicture.height; ++Y) {
      const auto* From = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
      uint32_t* To = FPicture.argb + std::ptrdiff_t(Y) * FPicture.argb_stride;
      for (int X = 0; X < FPicture.width; ++X) To[X] = From[X] | 0xFF000000u;
    }
    if (!WebPAnimEncoderAdd(FEncoder, &FPicture, Timestamp, &FConfig)) Fail();
  }

  // Ends the last frame at Timestamp and gives the whole file's bytes.
  void Finish(int Timestamp, WebPData& Data) {
    if (!WebPAnimEncoderAdd(FEncoder, nullptr, Timestamp, nullptr) ||
        !WebPAnimEncoderAssemble(FEncoder, &Data))
      Fail();
  }

 private:
  [[noreturn]] void Fail() {
    throw EInOutError(std::string("animácia sa nedá zakódovať: ") + WebPAnimEncoderGetError(FEncoder));
  }

  WebPAnimEncoder* FEncoder = nullptr;
  WebPConfig FConfig;
  WebPPicture FPicture;
};

// The encoded file's bytes, freed by the library that made them.
struct TWebPBytes {
  WebPData Data;
  TWebPBytes() { WebPDataInit(&Data); }
  TWebPBytes(const TWebPBytes&) = delete;
  TWebPBytes& operator=(const TWebPBytes&) = delete;
  ~TWebPBytes() { WebPDataClear(&Data); }
};

}  // namespace

int AnimationFrameCount(const TAnimationSettings& Settings) {
  return Settings.Steps / Settings.Every + 1 + (Settings.Steps % Settings.Every != 0 ? 1 : 0);
}

int AnimationFrameStep(const TAnimationSettings& Settings, int Frame) {
  return int(std::min((long long)Frame * Settings.Every, (long long)Settings.Steps));
}

std::string AnimationSettingsProblem(const TAnimationSettings& Settings, int Width, int Height) {
  if (Width > WEBP_MAX_DIMENSION || Height > WEBP_MAX_DIMENSION)
    return "--size: animácia WebP môže mať najviac " + CountOf(WEBP_MAX_DIMENSION, NounPixel) + " na stranu";
  if ((long long)Settings.Every * StepMilliseconds > MaxFrameMilliseconds)
    return "--every: snímka animácie WebP môže trvať najviac " + std::to_string(MaxFrameMilliseconds) +
           " ms, teda najviac " + CountOf(MaxFrameMilliseconds / StepMilliseconds, NounStep);
  // The time stamps are whole milliseconds in an int, up to the end of the
  // last frame.
  if (((long long)Settings.Steps + Settings.Every) * StepMilliseconds > INT_MAX)
    return "--steps: animácia môže trvať najviac " + CountOf(INT_MAX / StepMilliseconds, NounStep) +
           " vrátane poslednej snímky";
  return "";
}

void NumberedStep(TMassSpring& Scene, bool Tearing, double Dt, int Step) {
  try {
    Scene.Step(Tearing, Dt);
  } catch (const EMathError& Error) {
    throw EMathError("krok " + std::to_string(Step) + ": " + Error.Message());
  }
}

void WriteAnimation(TMassSpring& Scene, const TAnimationSettings& Settings, const QString& FileName,
                    TAnimationProgress* Progress) {
  CheckWritableFile(FileName);
  const int Width = Scene.Image()->Width(), Height = Scene.Image()->Height();
  // Frames are drawn from the scene's text, loaded as a file is, so that they
  // show exactly what the saved scene shows.
  TBitmapImage Picture(Width, Height);
  TMassSpring Drawing(&Picture);
  Drawing.SetShowWeights(Settings.Weights);
  TWebPAnimation Animation(Width, Height);
  int Frames = 0;
  const auto AddFrame = [&](int Step) {
    Drawing.LoadFromText(Scene.SaveToText(), true);
    Drawing.Draw();
    Animation.Add(Picture.Bitmap(), Step * StepMilliseconds);
    ++Frames;
  };

  AddFrame(0);
  if (Progress != nullptr) Progress->Report(0, Frames);
  for (int Step = 1; Step <= Settings.Steps; ++Step) {
    NumberedStep(Scene, Settings.Tearing, StepSeconds, Step);
    if (Step == AnimationFrameStep(Settings, Frames)) AddFrame(Step);
    if (Progress != nullptr) Progress->Report(Step, Frames);
  }

  TWebPBytes Bytes;
  Animation.Finish((AnimationFrameStep(Settings, Frames - 1) + Settings.Every) * StepMilliseconds,
                   Bytes.Data);
  // Written as every file of the program is (the encoded bytes not copied).
  WriteWholeFile(FileName, QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.Data.bytes),
                                                   qsizetype(Bytes.Data.size)));
}

TProgressBar::TProgressBar(std::ostream& Out, const TAnimationSettings& Settings)
    : FOut(Out),
      FSteps(Settings.Steps),
      FFrames(AnimationFrameCount(Settings)),
      FStart(std::chrono::steady_clock::now()),
      FLastShown(FStart) {}

TProgressBar::~TProgressBar() {
  if (FShown) FOut << "\n" << std::flush;
}

void TProgressBar::Report(int StepsDone, int FramesWritten) {
  const auto Now = std::chrono::steady_clock::now();
  const bool Done = StepsDone == FSteps && FramesWritten == FFrames;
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
  Text += Done > 0 ? ClockText(Elapsed * (1 - Done) / Done) : "?";
  return Text;
}
