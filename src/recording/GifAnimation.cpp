// Animated GIF through giflib. Each frame is the rectangle of the picture
// that changed since the frame before, laid over it, with a palette of its
// own: the rectangle's colours themselves when it has at most 256, else the
// 256 that libimagequant chooses for it (without dithering, so that flat
// areas and thin lines stay flat). Pixels outside the rectangle keep what an
// earlier frame showed for the same colours, so every frame shows the whole
// picture through its palettes only. Frames go to the file as they are
// encoded; each waits only for the next one's time, which gives its delay.
#include <gif_lib.h>
#include <libimagequant.h>

#include <QRect>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/qt/TextFile.h"
#include "recording/Encoders.h"

namespace {

// The smallest rectangle that holds every pixel in which two pictures of
// the same size differ; empty when they are the same.
QRect ChangedBox(const QImage& Was, const QImage& Now) {
  const int Width = Now.width();
  int Top = -1, Bottom = -1, Left = Width, Right = -1;
  for (int Y = 0; Y < Now.height(); ++Y) {
    const auto* A = reinterpret_cast<const QRgb*>(Was.constScanLine(Y));
    const auto* B = reinterpret_cast<const QRgb*>(Now.constScanLine(Y));
    if (std::memcmp(A, B, std::size_t(Width) * sizeof(QRgb)) == 0) continue;
    if (Top < 0) Top = Y;
    Bottom = Y;
    for (int X = 0; X < Left; ++X)
      if (A[X] != B[X]) {
        Left = X;
        break;
      }
    for (int X = Width - 1; X > Right; --X)
      if (A[X] != B[X]) {
        Right = X;
        break;
      }
  }
  return Top < 0 ? QRect() : QRect(QPoint(Left, Top), QPoint(Right, Bottom));
}

// The colours of the pixels and each pixel's index into them, as long as
// there are at most 256: an open hash of the colours seen.
bool ExactPalette(const QImage& Picture, const QRect& Box, std::vector<GifColorType>& Palette,
                  std::vector<GifByteType>& Indices) {
  constexpr unsigned Slots = 1024;
  std::vector<QRgb> Colours(Slots);
  std::vector<int> Index(Slots, -1);
  Palette.clear();
  Indices.resize(std::size_t(Box.width()) * std::size_t(Box.height()));
  std::size_t At = 0;
  for (int Y = Box.top(); Y <= Box.bottom(); ++Y) {
    const auto* Row = reinterpret_cast<const QRgb*>(Picture.constScanLine(Y));
    for (int X = Box.left(); X <= Box.right(); ++X) {
      const QRgb Colour = Row[X] & 0xFFFFFFu;
      unsigned Slot = (Colour * 2654435761u) >> 22;
      while (Index[Slot] >= 0 && Colours[Slot] != Colour) Slot = (Slot + 1) % Slots;
      if (Index[Slot] < 0) {
        if (Palette.size() == 256) return false;
        Colours[Slot] = Colour;
        Index[Slot] = int(Palette.size());
        Palette.push_back(
            {GifByteType(qRed(Colour)), GifByteType(qGreen(Colour)), GifByteType(qBlue(Colour))});
      }
      Indices[At++] = GifByteType(Index[Slot]);
    }
  }
  return true;
}

// giflib's file, closed (its last byte written) when it goes.
struct TGifCloser {
  void operator()(GifFileType* Gif) const { EGifCloseFile(Gif, nullptr); }
};
struct TQuantizerDeleter {
  void operator()(liq_attr* Quantizer) const { liq_attr_destroy(Quantizer); }
};

struct TQuantizerImage {
  liq_image* Image = nullptr;
  liq_result* Result = nullptr;
  ~TQuantizerImage() {
    if (Result != nullptr) liq_result_destroy(Result);
    if (Image != nullptr) liq_image_destroy(Image);
  }
};

class TGifAnimation : public TAnimationFile {
 public:
  TGifAnimation(const QString& FileName, int Width, int Height) : FFile(FileName) {
    FQuantizer.reset(liq_attr_create());
    if (FQuantizer == nullptr) FailToEncode(FileName, "nie je dosť pamäti");
    liq_set_max_colors(FQuantizer.get(), 256);
    // Fast: a scene's pictures have few colours, and the choice at the
    // library's default speed takes many times longer for hardly a better
    // picture.
    liq_set_speed(FQuantizer.get(), 8);
    int Error = 0;
    FGif.reset(EGifOpen(this, &TGifAnimation::Output, &Error));
    if (FGif == nullptr) FailToEncode(FileName, GifErrorString(Error));
    // A GIF89a, with no colours of its own for the whole screen (each frame
    // brings its own), that loops for ever.
    EGifSetGifVersion(FGif.get(), true);
    Check(EGifPutScreenDesc(FGif.get(), Width, Height, 8, 0, nullptr));
    static const GifByteType Loop[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(FGif.get(), APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(FGif.get(), 11, "NETSCAPE2.0"));
    Check(EGifPutExtensionBlock(FGif.get(), 3, Loop));
    Check(EGifPutExtensionTrailer(FGif.get()));
  }

  void Add(const QImage& Frame, int Milliseconds) override {
    if (FHasPending) WritePending(Milliseconds);
    const QImage Picture = Frame.convertToFormat(QImage::Format_RGB32);
    QRect Box = FLast.isNull() ? Picture.rect() : ChangedBox(FLast, Picture);
    // A frame like the one before is one pixel of it, so that it keeps its time.
    if (Box.isEmpty()) Box = QRect(0, 0, 1, 1);
    if (!ExactPalette(Picture, Box, FPalette, FIndices)) Quantize(Picture, Box);
    FBox = Box;
    FHasPending = true;
    FLast = Picture.copy();
  }

  void Finish(int EndMilliseconds) override {
    if (FHasPending) WritePending(EndMilliseconds);
    int Error = 0;
    const int Closed = EGifCloseFile(FGif.release(), &Error);
    if (FWriteError) std::rethrow_exception(FWriteError);
    if (Closed != GIF_OK) FailToEncode(FFile.FileName(), GifErrorString(Error));
    FFile.Commit();
  }

 private:
  // giflib's output: the file's bytes, appended to the file. A failure is
  // kept and raised once giflib has returned (no exception crosses it).
  static int Output(GifFileType* Gif, const GifByteType* Bytes, int Length) {
    auto* Self = static_cast<TGifAnimation*>(Gif->UserData);
    if (Self->FWriteError) return 0;
    try {
      Self->FFile.Write({reinterpret_cast<const char*>(Bytes), std::size_t(Length)});
      return Length;
    } catch (...) {
      Self->FWriteError = std::current_exception();
      return 0;
    }
  }

  void Check(int Result) {
    if (FWriteError) std::rethrow_exception(FWriteError);
    if (Result != GIF_OK) FailToEncode(FFile.FileName(), GifErrorString(FGif->Error));
  }

  // At most 256 colours for the box, chosen by libimagequant, and each
  // pixel's nearest of them.
  void Quantize(const QImage& Picture, const QRect& Box) {
    const int Width = Box.width(), Height = Box.height();
    std::vector<unsigned char> Rgba(std::size_t(Width) * std::size_t(Height) * 4);
    unsigned char* To = Rgba.data();
    for (int Y = Box.top(); Y <= Box.bottom(); ++Y) {
      const auto* Row = reinterpret_cast<const QRgb*>(Picture.constScanLine(Y));
      for (int X = Box.left(); X <= Box.right(); ++X) {
        *To++ = (unsigned char)qRed(Row[X]);
        *To++ = (unsigned char)qGreen(Row[X]);
        *To++ = (unsigned char)qBlue(Row[X]);
        *To++ = 255;
      }
    }
    TQuantizerImage Work;
    Work.Image = liq_image_create_rgba(FQuantizer.get(), Rgba.data(), Width, Height, 0);
    if (Work.Image == nullptr) FailToEncode(FFile.FileName(), "nie je dosť pamäti");
    const liq_error Error = liq_image_quantize(Work.Image, FQuantizer.get(), &Work.Result);
    if (Error != LIQ_OK)
      FailToEncode(FFile.FileName(), "farby sa nedajú vybrať (chyba " + std::to_string(int(Error)) + ")");
    liq_set_dithering_level(Work.Result, 0);
    FIndices.resize(Rgba.size() / 4);
    if (liq_write_remapped_image(Work.Result, Work.Image, FIndices.data(), FIndices.size()) != LIQ_OK)
      FailToEncode(FFile.FileName(), "farby sa nedajú vybrať");
    const liq_palette* Chosen = liq_get_palette(Work.Result);
    FPalette.clear();
    for (unsigned I = 0; I < Chosen->count; ++I)
      FPalette.push_back({Chosen->entries[I].r, Chosen->entries[I].g, Chosen->entries[I].b});
  }

  // Writes the frame that waits, which lasts until EndMilliseconds. A GIF
  // counts in hundredths of a second: each frame ends at its end rounded to
  // them, so that the frames keep their pace however they are rounded.
  void WritePending(int EndMilliseconds) {
    const int End = (EndMilliseconds + 5) / 10;
    GraphicsControlBlock Control{};
    Control.DisposalMode = DISPOSE_DO_NOT;
    Control.UserInputFlag = false;
    Control.DelayTime = End - FShown;
    Control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType Extension[4];
    EGifGCBToExtension(&Control, Extension);
    Check(EGifPutExtension(FGif.get(), GRAPHICS_EXT_FUNC_CODE, 4, Extension));

    // A colour table has a power of two of entries, at least two.
    FPalette.resize(std::size_t(1) << GifBitSize(int(FPalette.size())), GifColorType{0, 0, 0});
    ColorMapObject* Map = GifMakeMapObject(int(FPalette.size()), FPalette.data());
    if (Map == nullptr) FailToEncode(FFile.FileName(), "nie je dosť pamäti");
    const int Described =
        EGifPutImageDesc(FGif.get(), FBox.x(), FBox.y(), FBox.width(), FBox.height(), false, Map);
    GifFreeMapObject(Map);
    Check(Described);
    for (int Y = 0; Y < FBox.height(); ++Y)
      Check(EGifPutLine(FGif.get(), FIndices.data() + std::size_t(Y) * std::size_t(FBox.width()),
                        FBox.width()));
    FShown = End;
    FHasPending = false;
  }

  TReplacingFile FFile;
  std::exception_ptr FWriteError;
  std::unique_ptr<GifFileType, TGifCloser> FGif;
  std::unique_ptr<liq_attr, TQuantizerDeleter> FQuantizer;
  QImage FLast;    // the pixels of the frame before
  int FShown = 0;  // where the frames written so far end, in hundredths of a second
  // The frame that waits for the next one's time: its rectangle, palette
  // and pixels.
  bool FHasPending = false;
  QRect FBox;
  std::vector<GifColorType> FPalette;
  std::vector<GifByteType> FIndices;
};

}  // namespace

std::unique_ptr<TAnimationFile> OpenGifAnimation(const QString& FileName, int Width, int Height, int) {
  return std::make_unique<TGifAnimation>(FileName, Width, Height);
}
