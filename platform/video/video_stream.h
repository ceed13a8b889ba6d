#pragma once
// One video file decoded on its own thread (FFmpeg): the thread decodes a few frames ahead, converts
// each to upright BGRA rows with alpha 255 and keeps them under a mutex; the owner's thread takes the
// newest frame that has fallen due at a stream time it gives. Nothing here touches the graphics device.
// Each stream has its own demuxer, decoder and thread; stopping one leaves every other playing.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plat::video {

namespace detail {
class Decoder;
}  // namespace detail

// Where opening failed. Source: the file cannot be opened or read as a container. NoDecoder: it has
// no video stream, no decoder for it, an unreasonable frame size, or no frame decodes. Run: the
// decoder thread could not be started.
enum class VideoError { None, Source, NoDecoder, Run };

struct Frame {
  std::vector<uint32_t> bgra;  // width x height texels, top row first; bytes B, G, R, A
  int width = 0, height = 0;
  double pts = 0;  // seconds from the start of the stream
};

class VideoStream {
 public:
  // The largest frame side accepted; a file claiming more is refused as undecodable.
  static constexpr int kMaxSide = 4096;

  // Opens the file, decodes its first frame and starts the decoder thread. Null on failure, with the
  // step in *error and FFmpeg's error code in *code (both optional).
  static std::unique_ptr<VideoStream> Open(const std::string& nativePath, VideoError* error, int* code);
  ~VideoStream();  // Stop
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Seconds one frame stays on screen (from the stream's frame rate).
  double FrameDuration() const { return frameDuration_; }

  // The newest frame with pts <= seconds that was not taken before, moved into *out; false when no
  // new frame has fallen due. Waits (bounded) while the decoder has not yet reached that time, so that
  // the frame shown at a given time does not depend on how fast the thread ran.
  bool TakeFrameDueAt(double seconds, Frame* out);
  // True when the stream has ended and its last frame has been shown for its duration at `seconds`.
  bool EndedAt(double seconds);
  // True once a decoding error stopped the thread mid-way.
  bool Failed();
  // Starts again from the first frame: frames not yet taken are dropped, the thread seeks.
  void Restart();
  // Stops and joins the decoder thread and frees the decoder; once only, later calls do nothing.
  void Stop();

 private:
  VideoStream();
  void Run();

  struct Shared;
  std::unique_ptr<detail::Decoder> decoder_;  // the thread's alone between the start and the join
  std::unique_ptr<Shared> shared_;    // under its mutex
  std::thread thread_;
  int width_ = 0, height_ = 0;
  double frameDuration_ = 0.04;
  bool running_ = false;
};

// Decoder threads running in this process (each stream's thread counts from its start to its join).
int LiveDecoderThreads();

}  // namespace plat::video
