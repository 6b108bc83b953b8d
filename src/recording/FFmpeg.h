#pragma once
// FFmpeg's libraries, loaded by their names the first time a video is
// written rather than with the program: they and what they depend on take
// more than a hundred megabytes of address space, which every run of the
// tool and of the window would carry without ever writing a video. The
// functions keep the types their headers give them.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

// clang-format off
#define MASSSPRING_FFMPEG_FUNCTIONS(F)                                                                      \
  F(av_dict_free) F(av_dict_set) F(av_frame_alloc) F(av_frame_free) F(av_frame_get_buffer)                   \
  F(av_frame_make_writable) F(av_log_set_level) F(av_reduce) F(av_strerror) F(avcodec_alloc_context3)        \
  F(avcodec_find_encoder) F(avcodec_find_encoder_by_name) F(avcodec_free_context) F(avcodec_open2)           \
  F(avcodec_parameters_from_context) F(avcodec_receive_packet) F(avcodec_send_frame) F(av_packet_alloc)      \
  F(av_packet_free) F(av_packet_move_ref) F(av_packet_rescale_ts) F(avformat_alloc_output_context2)          \
  F(avformat_free_context) F(avformat_new_stream) F(avformat_write_header) F(av_interleaved_write_frame)      \
  F(av_write_trailer) F(avio_closep) F(avio_open) F(sws_getContext) F(sws_scale) F(sws_freeContext)
// clang-format on

struct TFFmpeg {
#define MASSSPRING_FFMPEG_POINTER(Name) decltype(&::Name) Name = nullptr;
  MASSSPRING_FFMPEG_FUNCTIONS(MASSSPRING_FFMPEG_POINTER)
#undef MASSSPRING_FFMPEG_POINTER
};

// The libraries of the major versions the program was built with, loaded
// once; null when one of them or one of its functions cannot be had, with
// the loader's words for it in Problem when it is given.
const TFFmpeg* LoadFFmpeg(std::string* Problem = nullptr);
