/*
 * Reads an animation file back into full pictures with their start and end times in milliseconds,
 * and measures how far two pictures differ. DecodeAnimation picks a decoder by the file name's
 * ending, and each decoder fills the same structure, so a test can ask for the picture shown at a
 * given time whatever the format. A file that cannot be read is reported as a test failure and the
 * animation comes back with what was decoded so far, possibly no frames. Video frames also carry
 * their brightness plane as decoded, to be set against VideoLuma of the source picture without the
 * loss of the colour conversion.
 */
#include "AnimationDecoders.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <webp/demux.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

// Takes the first frame that ends after the given time, so frames must be in time order and an end
// belongs to the next frame. With ends at 40 and 80, 39 gives the first, 40 the second and 80
// null. The pointer leads into Frames and holds only while that list is unchanged.
const QImage* TDecodedAnimation::At(int Milliseconds) const {
  for (const TDecodedFrame& Frame : Frames)
    if (Milliseconds < Frame.End) return &Frame.Pixels;
  return nullptr;
}

namespace {

TDecodedAnimation DecodeWebP(const QString& FileName) {
  TDecodedAnimation Animation;
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << FileName.toStdString();
    return Animation;
  }
  // The decoder reads from these bytes without copying them, so they must live until it is
  // deleted.
  const QByteArray Bytes = File.readAll();
  WebPData Data{reinterpret_cast<const uint8_t*>(Bytes.constData()), std::size_t(Bytes.size())};
  WebPAnimDecoderOptions Options;
  WebPAnimDecoderOptionsInit(&Options);
  Options.color_mode = MODE_BGRA;  // the byte order of a QImage's 0xAARRGGBB on this machine
  WebPAnimDecoder* Decoder = WebPAnimDecoderNew(&Data, &Options);
  if (Decoder == nullptr) {
    ADD_FAILURE() << "not an animated WebP: " << FileName.toStdString();
    return Animation;
  }
  WebPAnimInfo Info;
  WebPAnimDecoderGetInfo(Decoder, &Info);
  Animation.Width = int(Info.canvas_width);
  Animation.Height = int(Info.canvas_height);
  Animation.Loops = int(Info.loop_count);
  int Start = 0;
  // The library gives only the time at which a frame ends, so each start is the end of the frame
  // before.
  while (WebPAnimDecoderHasMoreFrames(Decoder)) {
    uint8_t* Pixels = nullptr;
    int End = 0;
    if (!WebPAnimDecoderGetNext(Decoder, &Pixels, &End)) {
      ADD_FAILURE() << "a frame does not decode";
      break;
    }
    // This image only wraps the decoder's buffer, which the next call overwrites. The conversion
    // below makes the copy that is kept, and drops the alpha.
    const QImage Frame(Pixels, Animation.Width, Animation.Height, Animation.Width * 4, QImage::Format_ARGB32);
    Animation.Frames.push_back({Frame.convertToFormat(QImage::Format_RGB32), QImage(), Start, End});
    Start = End;
  }
  WebPAnimDecoderDelete(Decoder);
  return Animation;
}

// Every frame laid over the ones before (each one's disposal leaves it in
// place, as the writer asks), its colours from its own or the global table.
TDecodedAnimation DecodeGif(const QString& FileName) {
  TDecodedAnimation Animation;
  int Error = 0;
  GifFileType* Gif = DGifOpenFileName(QFile::encodeName(FileName).constData(), &Error);
  if (Gif == nullptr) {
    ADD_FAILURE() << "cannot open " << FileName.toStdString() << ": " << GifErrorString(Error);
    return Animation;
  }
  if (DGifSlurp(Gif) != GIF_OK) {
    ADD_FAILURE() << "not a GIF: " << GifErrorString(Gif->Error);
    DGifCloseFile(Gif, &Error);
    return Animation;
  }
  Animation.Width = Gif->SWidth;
  Animation.Height = Gif->SHeight;
  // The loop count, in the application block before the first frame.
  if (Gif->ImageCount > 0) {
    const SavedImage& First = Gif->SavedImages[0];
    // The loop count sits in the block after the one with the name, so blocks are looked at in
    // pairs and the last has no partner.
    for (int I = 0; I + 1 < First.ExtensionBlockCount; ++I) {
      const ExtensionBlock& Block = First.ExtensionBlocks[I];
      const ExtensionBlock& Next = First.ExtensionBlocks[I + 1];
      if (Block.Function == APPLICATION_EXT_FUNC_CODE && Block.ByteCount == 11 &&
          std::memcmp(Block.Bytes, "NETSCAPE2.0", 11) == 0 && Next.ByteCount >= 3)
        Animation.Loops = Next.Bytes[1] | Next.Bytes[2] << 8;
    }
  }
  QImage Screen(Animation.Width, Animation.Height, QImage::Format_RGB32);
  Screen.fill(Qt::black);
  int Time = 0;
  for (int I = 0; I < Gif->ImageCount; ++I) {
    const SavedImage& Image = Gif->SavedImages[I];
    GraphicsControlBlock Control{};
    // A frame without a control block leaves Control as it is set here. Zero would then make
    // colour 0 transparent, so the value for no transparency goes in first.
    Control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(Gif, I, &Control);
    const ColorMapObject* Map =
        Image.ImageDesc.ColorMap != nullptr ? Image.ImageDesc.ColorMap : Gif->SColorMap;
    const GifImageDesc& Desc = Image.ImageDesc;
    // Checked before drawing, so that the loop has a colour table and stays within the screen.
    if (Map == nullptr || Desc.Left + Desc.Width > Animation.Width ||
        Desc.Top + Desc.Height > Animation.Height) {
      ADD_FAILURE() << "frame " << I << " has no colours or lies outside the screen";
      break;
    }
    for (int Y = 0; Y < Desc.Height; ++Y)
      for (int X = 0; X < Desc.Width; ++X) {
        const int Index = Image.RasterBits[Y * Desc.Width + X];
        // A transparent pixel keeps what the earlier frames left on the screen.
        if (Index == Control.TransparentColor) continue;
        const GifColorType& Colour = Map->Colors[Index];
        Screen.setPixel(Desc.Left + X, Desc.Top + Y, qRgb(Colour.Red, Colour.Green, Colour.Blue));
      }
    // GIF delays are in hundredths of a second: a delay of 4 is 40 ms.
    const int End = Time + Control.DelayTime * 10;
    Animation.Frames.push_back({Screen.copy(), QImage(), Time, End});
    Time = End;
  }
  DGifCloseFile(Gif, &Error);
  return Animation;
}

// Every frame of the video stream, turned back into RGB as the encoder's
// 4:2:0 colours say (BT.601, limited range); times from the packets'.
TDecodedAnimation DecodeMp4(const QString& FileName) {
  TDecodedAnimation Animation;
  AVFormatContext* Format = nullptr;
  if (avformat_open_input(&Format, QFile::encodeName(FileName).constData(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(Format, nullptr) < 0) {
    ADD_FAILURE() << "not a video: " << FileName.toStdString();
    // Serves both failures: when opening fails, Format is null, which this call accepts.
    avformat_close_input(&Format);
    return Animation;
  }
  const AVCodec* Codec = nullptr;
  const int Stream = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, &Codec, 0);
  if (Stream < 0 || Codec == nullptr) {
    ADD_FAILURE() << "no video stream in " << FileName.toStdString();
    avformat_close_input(&Format);
    return Animation;
  }
  const AVRational TimeBase = Format->streams[Stream]->time_base;
  AVCodecContext* Decoder = avcodec_alloc_context3(Codec);
  avcodec_parameters_to_context(Decoder, Format->streams[Stream]->codecpar);
  EXPECT_EQ(avcodec_open2(Decoder, Codec, nullptr), 0);
  Animation.Width = Decoder->width;
  Animation.Height = Decoder->height;
  SwsContext* Scaler = sws_getContext(
      Decoder->width, Decoder->height, Decoder->pix_fmt, Decoder->width, Decoder->height, AV_PIX_FMT_BGRA,
      SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  // A decoder may hand out frames later than their packets and in another order, so a frame finds
  // its duration by its time stamp, not from the packet last read.
  std::map<int64_t, int64_t> Durations;  // of each packet, by its time
  AVPacket* Packet = av_packet_alloc();
  AVFrame* Frame = av_frame_alloc();
  // Start and end are each converted from the stream's own units, so rounding does not add up:
  // frames of 1/30 s end at 33, 67 and 100 ms.
  const auto Milliseconds = [&](int64_t Time) {
    return int(av_rescale_q(Time, TimeBase, AVRational{1, 1000}));
  };
  // Takes every frame that is ready. One packet may give none or several, and a result other than
  // 0 means the decoder needs more input or is finished.
  const auto Receive = [&] {
    while (avcodec_receive_frame(Decoder, Frame) == 0) {
      QImage Pixels(Frame->width, Frame->height, QImage::Format_RGB32);
      uint8_t* To[] = {Pixels.bits()};
      const int ToStride[] = {int(Pixels.bytesPerLine())};
      sws_scale(Scaler, Frame->data, Frame->linesize, 0, Frame->height, To, ToStride);
      QImage Luma(Frame->width, Frame->height, QImage::Format_Grayscale8);
      // Copied row by row, since the rows of both the frame and the image may be padded beyond the
      // width.
      for (int Y = 0; Y < Frame->height; ++Y)
        std::memcpy(Luma.scanLine(Y), Frame->data[0] + std::ptrdiff_t(Y) * Frame->linesize[0],
                    std::size_t(Frame->width));
      const int64_t Time = Frame->best_effort_timestamp;
      Animation.Frames.push_back({Pixels.convertToFormat(QImage::Format_RGB32), Luma, Milliseconds(Time),
                                  Milliseconds(Time + Durations[Time])});
    }
  };
  while (av_read_frame(Format, Packet) >= 0) {
    if (Packet->stream_index == Stream) {
      Durations[Packet->pts] = Packet->duration;
      EXPECT_EQ(avcodec_send_packet(Decoder, Packet), 0);
      Receive();
    }
    av_packet_unref(Packet);
  }
  // An empty packet tells the decoder that the input has ended. Without it the frames it still
  // holds back would be missing from the end.
  avcodec_send_packet(Decoder, nullptr);
  Receive();
  av_frame_free(&Frame);
  av_packet_free(&Packet);
  sws_freeContext(Scaler);
  avcodec_free_context(&Decoder);
  avformat_close_input(&Format);
  return Animation;
}

// A null Area stands for the whole picture. The result is cut to what both pictures cover, so
// callers can read pixels without checking bounds.
QRect Common(const QImage& A, const QImage& B, QRect Area) {
  const QRect Both = A.rect() & B.rect();
  return Area.isNull() ? Both : Area & Both;
}

}  // namespace

// The case of the ending does not matter, and a name with neither ending is read as WebP.
TDecodedAnimation DecodeAnimation(const QString& FileName) {
  if (FileName.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) return DecodeGif(FileName);
  if (FileName.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive)) return DecodeMp4(FileName);
  return DecodeWebP(FileName);
}

int DifferingPixels(const QImage& A, const QImage& B) {
  // Pictures of different sizes cannot be matched pixel by pixel, so all of A counts as different.
  if (A.size() != B.size()) return A.width() * A.height();
  int Count = 0;
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X) Count += (A.pixel(X, Y) & 0xFFFFFF) != (B.pixel(X, Y) & 0xFFFFFF);
  return Count;
}

int LargestChannelError(const QImage& A, const QImage& B, QRect Area) {
  Area = Common(A, B, Area);
  int Largest = 0;
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
    for (int X = Area.left(); X <= Area.right(); ++X) {
      const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
      Largest = std::max({Largest, std::abs(qRed(P) - qRed(Q)), std::abs(qGreen(P) - qGreen(Q)),
                          std::abs(qBlue(P) - qBlue(Q))});
    }
  return Largest;
}

namespace {

// The peak signal-to-noise ratio from the squared errors of every pixel of
// Area (SquaredError gives a pixel's sum over its Channels).
template <class F>
double SignalToNoise(const QRect& Area, int Channels, F SquaredError) {
  double Sum = 0;
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
    for (int X = Area.left(); X <= Area.right(); ++X) Sum += SquaredError(X, Y);
  // Area must hold at least one pixel. Starting from a double keeps the product from overflowing
  // an int.
  const double Mean = Sum / (double(Channels) * Area.width() * Area.height());
  // Equal pictures would divide by zero, so they get 100. An error of 5 in every channel has a
  // mean of 25 and gives about 34.2 dB.
  return Mean == 0 ? 100 : 10 * std::log10(255.0 * 255.0 / Mean);
}

}  // namespace

double PeakSignalToNoise(const QImage& A, const QImage& B, QRect Area) {
  return SignalToNoise(Common(A, B, Area), 3, [&](int X, int Y) {
    const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
    double Sum = 0;
    for (const int D : {qRed(P) - qRed(Q), qGreen(P) - qGreen(Q), qBlue(P) - qBlue(Q)}) Sum += double(D) * D;
    return Sum;
  });
}

QImage VideoLuma(const QImage& Picture) {
  QImage Luma(Picture.size(), QImage::Format_Grayscale8);
  for (int Y = 0; Y < Picture.height(); ++Y) {
    uchar* To = Luma.scanLine(Y);
    for (int X = 0; X < Picture.width(); ++X) {
      const QRgb P = Picture.pixel(X, Y);
      // Limited range: black becomes 16 and white 16 + 219 = 235, as the three weights add up to
      // 219. Pure red gives 16 + 65.481, rounded to 81.
      To[X] = uchar(std::lround(16 + (65.481 * qRed(P) + 128.553 * qGreen(P) + 24.966 * qBlue(P)) / 255));
    }
  }
  return Luma;
}

// Both pictures must have one byte per pixel, as VideoLuma and the decoded brightness have,
// because the rows are read as plain bytes.
double GreyPeakSignalToNoise(const QImage& A, const QImage& B, QRect Area) {
  return SignalToNoise(Common(A, B, Area), 1, [&](int X, int Y) {
    const double D = double(A.constScanLine(Y)[X]) - double(B.constScanLine(Y)[X]);
    return D * D;
  });
}

// Alpha is masked off, so colours that differ only in it count once.
int ColourCount(const QImage& Picture) {
  QSet<QRgb> Colours;
  for (int Y = 0; Y < Picture.height(); ++Y)
    for (int X = 0; X < Picture.width(); ++X) Colours.insert(Picture.pixel(X, Y) & 0xFFFFFF);
  return int(Colours.size());
}
