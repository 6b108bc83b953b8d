// Lossless animated WebP through libwebp's animation encoder, which keeps
// the encoded frames until the end and then assembles the file.
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdint>

#include "platform/core/Exceptions.h"
#include "platform/qt/TextFile.h"
#include "recording/Encoders.h"

namespace {

// The encoded file's bytes, freed by the library that made them.
struct TWebPBytes {
  WebPData Data;
  TWebPBytes() { WebPDataInit(&Data); }
  TWebPBytes(const TWebPBytes&) = delete;
  TWebPBytes& operator=(const TWebPBytes&) = delete;
  ~TWebPBytes() { WebPDataClear(&Data); }
};

// The file, the encoder with its settings and the one picture that carries
// each frame into it; all freed on every way out (RAII).
class TWebPAnimation : public TAnimationFile {
 public:
  TWebPAnimation(const QString& FileName, int Width, int Height) : FFile(FileName) {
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
  ~TWebPAnimation() override {
    WebPPictureFree(&FPicture);
    WebPAnimEncoderDelete(FEncoder);
  }

  void Add(const QImage& Frame, int Milliseconds) override {
    const QImage Image = RgbFrame(Frame);
    for (int Y = 0; Y < FPicture.height; ++Y) {
      const auto* From = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
      uint32_t* To = FPicture.argb + std::ptrdiff_t(Y) * FPicture.argb_stride;
      for (int X = 0; X < FPicture.width; ++X) To[X] = From[X] | 0xFF000000u;
    }
    if (!WebPAnimEncoderAdd(FEncoder, &FPicture, Milliseconds, &FConfig)) Fail();
  }

  void Finish(int EndMilliseconds) override {
    TWebPBytes Bytes;
    if (!WebPAnimEncoderAdd(FEncoder, nullptr, EndMilliseconds, nullptr) ||
        !WebPAnimEncoderAssemble(FEncoder, &Bytes.Data))
      Fail();
    FFile.Write({reinterpret_cast<const char*>(Bytes.Data.bytes), Bytes.Data.size});
    FFile.Commit();
  }

 private:
  [[noreturn]] void Fail() {
    throw EInOutError(std::string("animácia sa nedá zakódovať: ") + WebPAnimEncoderGetError(FEncoder));
  }

  TReplacingFile FFile;
  WebPAnimEncoder* FEncoder = nullptr;
  WebPConfig FConfig;
  WebPPicture FPicture;
};

}  // namespace

std::unique_ptr<TAnimationFile> OpenWebPAnimation(const QString& FileName, int Width, int Height, int) {
  return std::make_unique<TWebPAnimation>(FileName, Width, Height);
}
