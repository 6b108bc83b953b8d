// An H.264 video in an MP4 file, through FFmpeg: libswscale turns each frame
// into the 4:2:0 colour form that players everywhere take, libavcodec's
// libx264 encodes it, libavformat writes the MP4 into the temporary file
// beside the target, by its name, and at the end moves the index to the
// front, so that the video starts playing before it is all loaded.
//
// Times count in milliseconds, so that every frame keeps its K x 5 ms
// exactly. The encoder makes no B-frames: packets come out in the frames'
// order, and each one's duration is the time to the next.
#include <algorithm>
#include <cstring>

#include "platform/qt/TextFile.h"
#include "recording/Encoders.h"
#include "recording/FFmpeg.h"

namespace {

// FFmpeg's functions, once the first video has loaded them.
const TFFmpeg* Av() { return LoadFFmpeg(); }

// FFmpeg's errors are system error numbers, negated, or tags of its own,
// which are far larger.
bool IsSystemError(int Error) { return Error < 0 && AVUNERROR(Error) < 4096; }

std::string ErrorText(int Error) {
  char Text[AV_ERROR_MAX_STRING_SIZE] = {};
  Av()->av_strerror(Error, Text, sizeof Text);
  return Text;
}

struct TFormatContextDeleter {
  void operator()(AVFormatContext* Context) const {
    if (Context->pb != nullptr) Av()->avio_closep(&Context->pb);
    Av()->avformat_free_context(Context);
  }
};
struct TCodecContextDeleter {
  void operator()(AVCodecContext* Context) const { Av()->avcodec_free_context(&Context); }
};
struct TFrameDeleter {
  void operator()(AVFrame* Frame) const { Av()->av_frame_free(&Frame); }
};
struct TPacketDeleter {
  void operator()(AVPacket* Packet) const { Av()->av_packet_free(&Packet); }
};
struct TScalerDeleter {
  void operator()(SwsContext* Scaler) const { Av()->sws_freeContext(Scaler); }
};
struct TDictionary {
  AVDictionary* Entries = nullptr;
  ~TDictionary() { Av()->av_dict_free(&Entries); }
};

class TMp4Video : public TAnimationFile {
 public:
  TMp4Video(const QString& FileName, int Width, int Height, int FrameMilliseconds)
      : FFile(FileName), FWidth(Width), FHeight(Height) {
    std::string Problem;
    if (LoadFFmpeg(&Problem) == nullptr)
      FailToEncode(FileName, "knižnice FFmpeg sa nedajú načítať: " + Problem);
    // Failures are the program's own one-line messages; FFmpeg's notes on
    // its work would only clutter the error stream.
    Av()->av_log_set_level(AV_LOG_QUIET);
    // 4:2:0 wants even sides: an odd side gets one more column or row, a
    // copy of the last.
    const int EvenWidth = Width + Width % 2, EvenHeight = Height + Height % 2;
    const QByteArray Url = "file:" + FFile.TemporaryPath();
    AVFormatContext* Format = nullptr;
    Check(Av()->avformat_alloc_output_context2(&Format, nullptr, "mp4", Url.constData()));
    FFormat.reset(Format);

    const AVCodec* Codec = Av()->avcodec_find_encoder_by_name("libx264");
    if (Codec == nullptr) Codec = Av()->avcodec_find_encoder(AV_CODEC_ID_H264);
    if (Codec == nullptr) FailToEncode(FileName, "FFmpeg nemá kodér H.264");
    FStream = Av()->avformat_new_stream(FFormat.get(), nullptr);
    FCodec.reset(Av()->avcodec_alloc_context3(Codec));
    if (FStream == nullptr || FCodec == nullptr) Check(AVERROR(ENOMEM));
    AVCodecContext& C = *FCodec;
    C.width = EvenWidth;
    C.height = EvenHeight;
    C.pix_fmt = AV_PIX_FMT_YUV420P;
    C.time_base = AVRational{1, 1000};
    Av()->av_reduce(&C.framerate.num, &C.framerate.den, 1000, FrameMilliseconds, 1 << 30);
    C.max_b_frames = 0;
    // The colours as libswscale converts them (BT.601, limited range), said
    // in the stream so that players convert them back the same way.
    C.color_range = AVCOL_RANGE_MPEG;
    C.colorspace = AVCOL_SPC_SMPTE170M;
    C.color_primaries = AVCOL_PRI_SMPTE170M;
    C.color_trc = AVCOL_TRC_SMPTE170M;
    // One thread: the window's recording encodes beside the animation and
    // must leave the other core to it.
    C.thread_count = 1;
    if (FFormat->oformat->flags & AVFMT_GLOBALHEADER) C.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // A quality at which lines and labels stay sharp, and the encoder's
    // "superfast" speed: about 1.3 ms a frame of the design size on this
    // project's machine, half of "veryfast", for a file about half as large
    // again, so that the window's recording takes little from the animation.
    TDictionary Options;
    Av()->av_dict_set(&Options.Entries, "preset", "superfast", 0);
    Av()->av_dict_set(&Options.Entries, "crf", "18", 0);
    Check(Av()->avcodec_open2(FCodec.get(), Codec, &Options.Entries));
    Check(Av()->avcodec_parameters_from_context(FStream->codecpar, FCodec.get()));
    FStream->time_base = C.time_base;

    FFrame.reset(Av()->av_frame_alloc());
    FPacket.reset(Av()->av_packet_alloc());
    FPending.reset(Av()->av_packet_alloc());
    if (FFrame == nullptr || FPacket == nullptr || FPending == nullptr) Check(AVERROR(ENOMEM));
    FFrame->format = C.pix_fmt;
    FFrame->width = EvenWidth;
    FFrame->height = EvenHeight;
    Check(Av()->av_frame_get_buffer(FFrame.get(), 0));
    FScaler.reset(Av()->sws_getContext(EvenWidth, EvenHeight, AV_PIX_FMT_BGRA, EvenWidth, EvenHeight,
                                       C.pix_fmt, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP,
                                       nullptr, nullptr, nullptr));
    if (FScaler == nullptr) Check(AVERROR(ENOMEM));
    FEven = QImage(EvenWidth, EvenHeight, QImage::Format_RGB32);

    Check(Av()->avio_open(&FFormat->pb, Url.constData(), AVIO_FLAG_WRITE));
    TDictionary Muxing;
    Av()->av_dict_set(&Muxing.Entries, "movflags", "+faststart", 0);
    Check(Av()->avformat_write_header(FFormat.get(), &Muxing.Entries));
  }

  void Add(const QImage& Frame, int Milliseconds) override {
    const QImage Picture = Frame.convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < FEven.height(); ++Y) {
      auto* To = reinterpret_cast<QRgb*>(FEven.scanLine(Y));
      const auto* From = reinterpret_cast<const QRgb*>(Picture.constScanLine(std::min(Y, FHeight - 1)));
      std::memcpy(To, From, std::size_t(FWidth) * sizeof(QRgb));
      if (FEven.width() > FWidth) To[FWidth] = From[FWidth - 1];
    }
    Check(Av()->av_frame_make_writable(FFrame.get()));
    const uint8_t* Source[] = {FEven.constBits()};
    const int SourceStride[] = {int(FEven.bytesPerLine())};
    Av()->sws_scale(FScaler.get(), Source, SourceStride, 0, FEven.height(), FFrame->data, FFrame->linesize);
    FFrame->pts = Milliseconds;
    Check(Av()->avcodec_send_frame(FCodec.get(), FFrame.get()));
    Drain();
  }

  void Finish(int EndMilliseconds) override {
    Check(Av()->avcodec_send_frame(FCodec.get(), nullptr));
    Drain();
    if (FHasPending) {
      FPending->duration = EndMilliseconds - FPending->pts;
      Write(FPending.get());
    }
    Check(Av()->av_write_trailer(FFormat.get()));
    Check(Av()->avio_closep(&FFormat->pb));
    FFile.Commit();
  }

 private:
  // Fails with the file's system error, in Slovak as every failed file
  // says it, or as an encoder, in FFmpeg's words.
  void Check(int Result) {
    if (Result >= 0) return;
    if (IsSystemError(Result)) FFile.Fail(AVUNERROR(Result));
    FailToEncode(FFile.FileName(), ErrorText(Result));
  }

  // Writes every packet the encoder has ready; each waits for the next, whose
  // time ends it.
  void Drain() {
    for (;;) {
      const int Received = Av()->avcodec_receive_packet(FCodec.get(), FPacket.get());
      if (Received == AVERROR(EAGAIN) || Received == AVERROR_EOF) return;
      Check(Received);
      if (FHasPending) {
        FPending->duration = FPacket->pts - FPending->pts;
        Write(FPending.get());
      }
      Av()->av_packet_move_ref(FPending.get(), FPacket.get());
      FHasPending = true;
    }
  }

  void Write(AVPacket* Packet) {
    Av()->av_packet_rescale_ts(Packet, FCodec->time_base, FStream->time_base);
    Packet->stream_index = FStream->index;
    Check(Av()->av_interleaved_write_frame(FFormat.get(), Packet));
    FHasPending = false;
  }

  TReplacingFile FFile;
  int FWidth, FHeight;
  std::unique_ptr<AVFormatContext, TFormatContextDeleter> FFormat;
  AVStream* FStream = nullptr;  // owned by FFormat
  std::unique_ptr<AVCodecContext, TCodecContextDeleter> FCodec;
  std::unique_ptr<AVFrame, TFrameDeleter> FFrame;
  std::unique_ptr<AVPacket, TPacketDeleter> FPacket;
  std::unique_ptr<AVPacket, TPacketDeleter> FPending;  // the packet that waits for the next one
  bool FHasPending = false;
  std::unique_ptr<SwsContext, TScalerDeleter> FScaler;
  QImage FEven;  // the frame with even sides
};

}  // namespace

std::unique_ptr<TAnimationFile> OpenMp4Video(const QString& FileName, int Width, int Height,
                                             int FrameMilliseconds) {
  return std::make_unique<TMp4Video>(FileName, Width, Height, FrameMilliseconds);
}
