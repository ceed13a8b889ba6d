#pragma once
// The engine sound layer's mixer: samples played on as many channels as asked, streams and tracker
// modules on one channel each, every channel with its own volume, pan and pitch, slides of them over
// a time, pause and positions in seconds; three global volumes (effects, music, streams) scale them.
// Time is counted in rendered frames, so slides and positions follow what was played, also when a
// test pumps Render itself. Every call takes the mixer's lock for its own duration; Render takes it
// for the whole block and calls nothing outside the mixer and its sources.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/audio/audio_source.h"
#include "platform/audio/channel_source.h"
#include "platform/audio/decoded_pcm.h"

namespace plat::audio {

enum class ChannelKind { Effect, Music, Stream };

class ChannelMixer final : public AudioSource {
 public:
  // At most this many channels of one sample: a new play takes over a stopped one, else the oldest.
  static constexpr int kPlaysPerSample = 32;
  static constexpr int kMinRate = 8000;
  static constexpr int kMaxRate = 192000;

  explicit ChannelMixer(int outputRate);  // clamped to kMinRate..kMaxRate
  int OutputRate() const { return rate_; }

  void Render(int16_t* out, int frames) override;

  // 0..100 for every channel of the kind.
  void SetKindVolume(ChannelKind kind, int volume);

  // Handles are never 0 and never reused, one count for samples and channels.
  uint32_t AddSample(std::shared_ptr<const DecodedPcm> pcm);
  void FreeSample(uint32_t sample);  // its channels go too
  // Starts a new channel of the sample: volume 0..100, pan -100..100, pitch scales the frequency.
  // 0 when there is no such sample.
  uint32_t PlaySample(uint32_t sample, int volume, int pan, float pitch, bool loop);

  // A stopped channel over its own source (a stream or a module).
  uint32_t AddChannel(std::unique_ptr<ChannelSource> source, ChannelKind kind);
  // Removes a channel of that kind; false (nothing done) for any other handle.
  bool RemoveChannel(uint32_t channel, ChannelKind kind);
  // Plays a channel from its start (a module from where it was set), with its loop flag and volume.
  bool PlayFromStart(uint32_t channel, bool loop, int volume, bool rewind = true);
  bool IsKind(uint32_t channel, ChannelKind kind) const;

  // The channel operations; unknown handles do nothing, getters give 0 or false.
  void SetVolume(uint32_t channel, int volume);
  void SetPan(uint32_t channel, int pan);
  void SetPitch(uint32_t channel, float pitch);
  void Pause(uint32_t channel);
  void Resume(uint32_t channel);
  void Stop(uint32_t channel);  // and back to the start
  // The whole output: paused, nothing advances; resumed; every channel stopped.
  void PauseOutput(bool paused);
  void StopAll();
  bool IsPlaying(uint32_t channel) const;
  float LengthSeconds(uint32_t channel) const;
  float PositionSeconds(uint32_t channel) const;
  void SetPositionSeconds(uint32_t channel, float seconds);
  // Moves volume, pan and pitch to new values over `seconds`; volume < 0, pan < -100 and pitch <= 0
  // keep theirs. A time of 0 or less sets them at once.
  void SlideTo(uint32_t channel, float seconds, int volume, int pan, float pitch);
  bool IsSliding(uint32_t channel) const;

  // Runs f(source) under the lock; false when the channel is unknown. With `flush` the frames read
  // ahead are dropped, so a change of the source's position is heard at once.
  template <class F>
  bool WithSource(uint32_t channel, F&& f, bool flush = false) {
    std::lock_guard<std::mutex> lock(mutex_);
    Channel* c = Find(channel);
    if (!c) return false;
    f(*c->source);
    if (flush) Flush(*c);
    return true;
  }

  // Every sample and channel, gone.
  void Clear();
  int ChannelCount() const;

 private:
  struct Slide {
    bool active = false;
    int64_t total = 0, done = 0;  // output frames
    float fromVolume = 0, toVolume = 0, fromPan = 0, toPan = 0, fromPitch = 1, toPitch = 1;
  };
  struct Channel {
    ChannelKind kind = ChannelKind::Effect;
    uint32_t sample = 0;  // the sample an effect channel plays
    std::unique_ptr<ChannelSource> source;
    bool playing = false, paused = false, loop = false;
    float volume = 1, pan = 0, pitch = 1;  // 0..1, -1..1, a factor
    Slide slide;
    // The resampler: frames read ahead from the source, and the two frames it interpolates between.
    static constexpr int kAhead = 256;
    int16_t ahead[kAhead * 2] = {};
    int aheadLen = 0, aheadPos = 0;
    int64_t aheadStart = 0;  // the source frame of ahead[0]
    float prev[2] = {}, cur[2] = {};
    int64_t readFrame = 0;  // the source frame its next read gives
    int64_t prevFrame = 0, curFrame = 0;
    double frac = 0;
    bool primed = false;
  };

  Channel* Find(uint32_t channel) const;
  void Rewind(Channel& c, int64_t frame);
  static void Flush(Channel& c);
  bool NextFrame(Channel& c, float* frame, int64_t* index);
  bool Prime(Channel& c);
  void Mix(Channel& c, float* acc, int frames);
  void AdvanceSlide(Channel& c, int frames);
  float Gain(const Channel& c) const;

  const int rate_;
  mutable std::mutex mutex_;
  uint32_t nextHandle_ = 1;
  bool outputPaused_ = false;
  float kindVolume_[3] = {1, 1, 1};
  std::map<uint32_t, std::shared_ptr<const DecodedPcm>> samples_;
  std::map<uint32_t, std::unique_ptr<Channel>> channels_;  // in handle order: oldest first
};

}  // namespace plat::audio
