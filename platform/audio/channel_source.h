#pragma once
// What one channel of the ChannelMixer plays: a sample held in memory, an Ogg Vorbis stream decoded
// while it plays, or a tracker module. Each gives stereo 16-bit frames at its own rate; the channel
// resamples, scales and loops them. Called under the channel mixer's lock only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/decoded_pcm.h"
#include "platform/audio/ogg_decode.h"
#include "platform/audio/tracker_module.h"

namespace plat::audio {

class ChannelSource {
 public:
  virtual ~ChannelSource() = default;
  virtual int Rate() const = 0;
  // Up to `frames` stereo frames into `out`; fewer only at the end (or on a damaged stream).
  virtual int Read(int16_t* out, int frames) = 0;
  // Back to a frame of the source's rate; false where it cannot go.
  virtual bool Seek(int64_t frame) = 0;
  virtual double LengthSeconds() const = 0;
  // Sources that track their own position (a module's song position); -1 for the channel's count.
  virtual double PositionSeconds() const { return -1; }
  // Sources that loop by themselves (a module's song) rather than by seeking back to the start.
  virtual void SetLooping(bool) {}
  virtual bool LoopsItself() const { return false; }
  virtual TrackerModule* Module() { return nullptr; }
};

// A decoded sample shared by every channel that plays it.
class SampleSource final : public ChannelSource {
 public:
  explicit SampleSource(std::shared_ptr<const DecodedPcm> pcm);
  int Rate() const override { return pcm_->rate; }
  int Read(int16_t* out, int frames) override;
  bool Seek(int64_t frame) override;
  double LengthSeconds() const override { return double(frames_) / pcm_->rate; }

 private:
  std::shared_ptr<const DecodedPcm> pcm_;
  int64_t frames_ = 0;
  int64_t at_ = 0;
};

// An Ogg Vorbis file decoded as it plays; the source keeps the file's bytes for as long as it lives.
class OggStreamSource final : public ChannelSource {
 public:
  // Null when the bytes are no Vorbis stream of one or two channels.
  static std::unique_ptr<OggStreamSource> Open(std::vector<uint8_t> file);
  int Rate() const override { return decoder_.Rate(); }
  int Read(int16_t* out, int frames) override;
  bool Seek(int64_t frame) override;
  double LengthSeconds() const override { return length_; }

 private:
  OggStreamSource() = default;
  std::vector<uint8_t> file_;
  OggDecoder decoder_;
  double length_ = 0;
  bool failed_ = false;  // a damaged page ended the stream
};

// A tracker module rendered at the channel mixer's own rate.
class ModuleSource final : public ChannelSource {
 public:
  ModuleSource(std::unique_ptr<TrackerModule> module, int rate) : module_(std::move(module)), rate_(rate) {}
  int Rate() const override { return rate_; }
  int Read(int16_t* out, int frames) override { return module_->Read(rate_, frames, out); }
  bool Seek(int64_t frame) override;
  double LengthSeconds() const override { return module_->LengthSeconds(); }
  double PositionSeconds() const override { return module_->PositionSeconds(); }
  void SetLooping(bool loop) override { module_->SetLooping(loop); }
  bool LoopsItself() const override { return true; }
  TrackerModule* Module() override { return module_.get(); }

 private:
  std::unique_ptr<TrackerModule> module_;
  int rate_;
};

}  // namespace plat::audio
