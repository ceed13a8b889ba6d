#include "platform/video/video_stream.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/video/video_decoder.h"

namespace plat::video {

namespace {

constexpr size_t kFramesAhead = 3;
// How long a take waits for a decoder that has not reached the asked time yet. Decoding one frame
// takes far less; the bound only keeps a stalled thread from stopping the program.
constexpr auto kMostWait = std::chrono::seconds(1);
// Stream times are compared with this much slack (the caller's clock is single precision).
constexpr double kSlack = 1e-4;

std::atomic<int> g_liveThreads{0};

}  // namespace

struct VideoStream::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Frame> ahead;                  // decoded, not yet taken, in pts order
  std::vector<std::vector<uint32_t>> spare;  // buffers of taken frames, for the thread to fill again
  double lastPts = -1;                      // of the newest frame decoded since the (re)start
  uint64_t generation = 0;                  // counts restarts: a frame of an older one is dropped
  bool ended = false, failed = false, stop = false, restart = false;

  void Recycle(std::vector<uint32_t>&& buffer) {
    if (!buffer.empty() && spare.size() <= kFramesAhead) spare.push_back(std::move(buffer));
  }
};

VideoStream::VideoStream() : shared_(std::make_unique<Shared>()) {}

VideoStream::~VideoStream() { Stop(); }

std::unique_ptr<VideoStream> VideoStream::Open(const std::string& nativePath, VideoError* error, int* code) {
  VideoError ignoredError = VideoError::None;
  int ignoredCode = 0;
  if (!error) error = &ignoredError;
  if (!code) code = &ignoredCode;
  *error = VideoError::None;
  *code = 0;

  std::unique_ptr<VideoStream> s(new VideoStream());
  s->decoder_ = std::make_unique<detail::Decoder>();
  if (!s->decoder_->Open(nativePath, error, code)) return nullptr;
  // A file whose first frame does not decode is refused here, where the owner can still say so.
  Frame first;
  if (s->decoder_->Next(&first, code) != detail::Decoder::Result::Frame) {
    *error = VideoError::NoDecoder;
    if (*code == 0) *code = AVERROR_INVALIDDATA;
    return nullptr;
  }
  s->width_ = first.width;
  s->height_ = first.height;
  s->frameDuration_ = s->decoder_->FrameDuration();
  s->shared_->lastPts = first.pts;
  s->shared_->ahead.push_back(std::move(first));

  ++g_liveThreads;
  try {
    s->thread_ = std::thread(&VideoStream::Run, s.get());
  } catch (const std::system_error& e) {
    --g_liveThreads;
    *error = VideoError::Run;
    *code = -e.code().value();
    return nullptr;
  }
  s->running_ = true;
  return s;
}

void VideoStream::Run() {
  Shared& sh = *shared_;
  std::unique_lock<std::mutex> lock(sh.mutex);
  for (;;) {
    sh.wake.wait(lock, [&] { return sh.stop || sh.restart || (!sh.ended && sh.ahead.size() < kFramesAhead); });
    if (sh.stop) return;
    if (sh.restart) {
      sh.restart = false;
      const uint64_t generation = sh.generation;
      lock.unlock();
      const bool ok = decoder_->SeekToStart();
      lock.lock();
      if (!ok && generation == sh.generation) {
        sh.failed = sh.ended = true;
        sh.wake.notify_all();
        return;
      }
      continue;
    }
    const uint64_t generation = sh.generation;
    Frame f;
    if (!sh.spare.empty()) {
      f.bgra = std::move(sh.spare.back());
      sh.spare.pop_back();
    }
    lock.unlock();
    int code = 0;
    const detail::Decoder::Result r = decoder_->Next(&f, &code);
    lock.lock();
    if (generation != sh.generation) {  // restarted meanwhile: this frame belongs to the old run
      sh.Recycle(std::move(f.bgra));
      continue;
    }
    if (r == detail::Decoder::Result::Frame) {
      sh.lastPts = f.pts;
      sh.ahead.push_back(std::move(f));
    } else {
      sh.ended = true;
      sh.failed = r == detail::Decoder::Result::Error;
    }
    sh.wake.notify_all();
    if (sh.failed) return;
  }
}

bool VideoStream::TakeFrameDueAt(double seconds, Frame* out) {
  Shared& sh = *shared_;
  std::unique_lock<std::mutex> lock(sh.mutex);
  const auto deadline = std::chrono::steady_clock::now() + kMostWait;
  bool took = false;
  for (;;) {
    while (!sh.ahead.empty() && sh.ahead.front().pts <= seconds + kSlack) {
      sh.Recycle(std::move(out->bgra));
      *out = std::move(sh.ahead.front());
      sh.ahead.pop_front();
      took = true;
      sh.wake.notify_all();
    }
    // Done when the next frame lies beyond the time, or when no further frame will come.
    if (!sh.ahead.empty() || sh.ended || sh.failed || sh.stop || !running_) break;
    if (sh.wake.wait_until(lock, deadline) == std::cv_status::timeout) break;
  }
  return took;
}

bool VideoStream::EndedAt(double seconds) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  const Shared& sh = *shared_;
  return sh.ended && !sh.failed && sh.ahead.empty() && seconds + kSlack >= sh.lastPts + frameDuration_;
}

bool VideoStream::Failed() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->failed;
}

void VideoStream::Restart() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  Shared& sh = *shared_;
  for (Frame& f : sh.ahead) sh.Recycle(std::move(f.bgra));
  sh.ahead.clear();
  sh.lastPts = -1;
  sh.ended = false;
  sh.restart = true;
  ++sh.generation;
  sh.wake.notify_all();
}

void VideoStream::Stop() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->ahead.clear();
    shared_->spare.clear();
  }
  if (!running_) {
    decoder_.reset();
    return;
  }
  shared_->wake.notify_all();
  thread_.join();  // without the lock: the thread takes it to see the stop
  running_ = false;
  --g_liveThreads;
  decoder_.reset();
}

int LiveDecoderThreads() { return g_liveThreads.load(); }

}  // namespace plat::video
