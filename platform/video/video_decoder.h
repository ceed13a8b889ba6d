#pragma once
// The FFmpeg side of one video stream: demuxer, decoder and converter to BGRA. Used by one thread at
// a time (the opener, then the stream's decoder thread).
#include <string>

#include "platform/video/video_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace plat::video::detail {

class Decoder {
 public:
  enum class Result { Frame, End, Error };

  Decoder() = default;
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Opens the file and the decoder of its best video stream; false with the step and FFmpeg's code.
  bool Open(const std::string& path, VideoError* error, int* code);
  // The next frame in decoding order, converted; End once the stream (or what a truncated file holds)
  // is used up; Error with FFmpeg's code when the data cannot be decoded.
  Result Next(Frame* out, int* code);
  // Back to the first frame; false when the file cannot seek.
  bool SeekToStart();
  double FrameDuration() const { return frameDuration_; }

 private:
  bool Convert(Frame* out, int* code);

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  AVRational timeBase_{1, 25};
  int64_t startPts_ = 0;
  double frameDuration_ = 0.04;
  double lastPts_ = -1;
};

}  // namespace plat::video::detail
