/*
 * Reads one media file through FFmpeg and turns the frames of its best video stream into opaque
 * BGRA pictures timed in seconds from the stream's start. Open must succeed before Next or
 * SeekToStart, which use its contexts without checking them. Next takes a finished frame from the
 * codec if there is one, feeds it packets otherwise, and passes each frame to Convert. Once Next
 * has reported End the codec is drained, and SeekToStart has to flush it before it can decode
 * again.
 */
#include "platform/video/video_decoder.h"

#include <mutex>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
}

namespace plat::video::detail {

namespace {

// FFmpeg reports every damaged packet on stderr; the game reports failures itself.
void QuietLibraryLog() {
  static std::once_flag once;
  // The log level belongs to the whole process, so it is set once, even when several streams open
  // at the same time.
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

bool ReasonableSize(int w, int h) { return w > 0 && h > 0 && w <= VideoStream::kMaxSide && h <= VideoStream::kMaxSide; }

}  // namespace

Decoder::~Decoder() {
  // These calls accept null, so a decoder whose Open failed halfway is released the same way.
  sws_freeContext(scaler_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
}

bool Decoder::Open(const std::string& path, VideoError* error, int* code) {
  QuietLibraryLog();
  auto fail = [&](VideoError e, int c) {
    *error = e;
    *code = c;
    return false;
  };
  int r = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
  if (r < 0) return fail(VideoError::Source, r);
  if ((r = avformat_find_stream_info(format_, nullptr)) < 0) return fail(VideoError::Source, r);
  const AVCodec* codec = nullptr;
  r = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (r < 0) return fail(VideoError::NoDecoder, r);
  if (!codec) return fail(VideoError::NoDecoder, AVERROR_DECODER_NOT_FOUND);
  stream_ = r;
  const AVStream* st = format_->streams[stream_];
  // The size the container declares is checked before a codec is made; Convert checks again, as a
  // decoded frame can differ from it.
  if (!ReasonableSize(st->codecpar->width, st->codecpar->height)) return fail(VideoError::NoDecoder, AVERROR_INVALIDDATA);
  codec_ = avcodec_alloc_context3(codec);
  if (!codec_) return fail(VideoError::NoDecoder, AVERROR(ENOMEM));
  if ((r = avcodec_parameters_to_context(codec_, st->codecpar)) < 0) return fail(VideoError::NoDecoder, r);
  codec_->thread_count = 1;  // the stream's own thread is the only one decoding
  if ((r = avcodec_open2(codec_, codec, nullptr)) < 0) return fail(VideoError::NoDecoder, r);
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (!packet_ || !frame_) return fail(VideoError::NoDecoder, AVERROR(ENOMEM));
  timeBase_ = st->time_base;
  startPts_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  const AVRational rate = av_guess_frame_rate(format_, const_cast<AVStream*>(st), nullptr);
  // The duration is the inverse of the rate: 25/1 gives 0.04 seconds.
  if (rate.num > 0 && rate.den > 0) frameDuration_ = av_q2d(av_inv_q(rate));
  if (frameDuration_ <= 0 || frameDuration_ > 10) frameDuration_ = 0.04;
  return true;
}

Decoder::Result Decoder::Next(Frame* out, int* code) {
  for (;;) {
    // Asking for a frame before feeding matters because one packet can yield several, and the
    // codec may refuse input until they are taken.
    int r = avcodec_receive_frame(codec_, frame_);
    if (r == 0) {
      const bool ok = Convert(out, code);
      // Released only after Convert, which reads the pixels from the frame's buffers.
      av_frame_unref(frame_);
      return ok ? Result::Frame : Result::Error;
    }
    if (r == AVERROR_EOF) return Result::End;
    if (r != AVERROR(EAGAIN)) {
      *code = r;
      return Result::Error;
    }
    r = av_read_frame(format_, packet_);
    if (r < 0) {
      // The end of the file, or of what a truncated one holds: the decoder gives out what it keeps.
      avcodec_send_packet(codec_, nullptr);
      // The null packet starts draining: the next rounds receive the frames still held, then
      // AVERROR_EOF, which ends the loop.
      continue;
    }
    if (packet_->stream_index != stream_) {  // sound and other streams are not played
      av_packet_unref(packet_);
      continue;
    }
    r = avcodec_send_packet(codec_, packet_);
    // The packet is released before the result is looked at, so the error return does not leak it.
    av_packet_unref(packet_);
    if (r < 0 && r != AVERROR(EAGAIN)) {
      *code = r;
      return Result::Error;
    }
  }
}

bool Decoder::Convert(Frame* out, int* code) {
  const int w = frame_->width, h = frame_->height;
  if (!ReasonableSize(w, h)) {
    *code = AVERROR_INVALIDDATA;
    return false;
  }
  // Reuses the scaler while size and format stay the same and otherwise frees it and makes
  // another, so the returned pointer must replace the old one.
  scaler_ = sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(frame_->format), w, h, AV_PIX_FMT_BGRA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) {
    *code = AVERROR(EINVAL);
    return false;
  }
  out->bgra.resize(static_cast<size_t>(w) * h);
  uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out->bgra.data()), nullptr, nullptr, nullptr};
  const int dstPitch[4] = {w * 4, 0, 0, 0};
  sws_scale(scaler_, frame_->data, frame_->linesize, 0, h, dst, dstPitch);
  for (uint32_t& texel : out->bgra) texel |= 0xFF000000u;  // opaque, whatever the source's alpha
  out->width = w;
  out->height = h;
  const int64_t ts = frame_->best_effort_timestamp;
  // With a time base of 1/1000 and a start of 2000, timestamp 5000 becomes 3.0 seconds. A frame
  // without a timestamp follows the previous one by one frame duration.
  double pts = ts != AV_NOPTS_VALUE ? static_cast<double>(ts - startPts_) * av_q2d(timeBase_) : lastPts_ + frameDuration_;
  if (pts < 0) pts = 0;
  out->pts = pts;
  lastPts_ = pts;
  return true;
}

bool Decoder::SeekToStart() {
  const int r = av_seek_frame(format_, stream_, startPts_, AVSEEK_FLAG_BACKWARD);
  // Flushing also ends the drained state; without it the codec would go on reporting the end.
  avcodec_flush_buffers(codec_);
  // With -1, a first frame without a timestamp comes out below zero and is raised to 0.
  lastPts_ = -1;
  return r >= 0;
}

}  // namespace plat::video::detail
