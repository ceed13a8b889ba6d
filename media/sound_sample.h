#pragma once
// One decoded effect in its own static buffer: one voice, so playing it again restarts it.
#include <cstdint>
#include <memory>
#include <string>

namespace plat::audio {
class SoundBuffer;
}
class CSoundManager;

class CSoundSample {
 public:
  CSoundSample(CSoundManager* owner, std::string name, std::unique_ptr<plat::audio::SoundBuffer> buffer,
               float factor);
  ~CSoundSample();
  CSoundSample(const CSoundSample&) = delete;
  CSoundSample& operator=(const CSoundSample&) = delete;

  // Scales the player's sound volume by the sample's factor and `volume` (below 0: 1.0), and
  // restarts the effect from its beginning unless it is playing and younger than minRestartMs (0
  // always restarts); a playing effect that is not restarted only has its volume refreshed.
  void Play(uint32_t minRestartMs, double volume);
  bool IsPlaying() const;
  // Restarts the effect from its beginning at a buffer volume (hundredths of a decibel), the player's
  // volume and the factor left out: a preview of a volume being chosen. Nothing without a buffer.
  void PlayFromStartAt(int32_t volume);
  void Stop();  // the position stays

  float Factor() const { return factor_; }
  const std::string& Name() const { return name_; }
  uint32_t BytesPerSecond() const { return bytesPerSecond_; }
  plat::audio::SoundBuffer* Buffer() const { return buffer_.get(); }

 private:
  CSoundManager* owner_;
  float factor_;
  std::string name_;
  std::unique_ptr<plat::audio::SoundBuffer> buffer_;
  uint32_t bytesPerSecond_;
};

// Null-safe calls, as game code keeps a null sample when the sound did not load.
inline void PlaySample(CSoundSample* s, uint32_t minRestartMs = 0, double volume = -1.0) {
  if (s) s->Play(minRestartMs, volume);
}
inline bool SampleIsPlaying(const CSoundSample* s) { return s && s->IsPlaying(); }
inline void StopSample(CSoundSample* s) {
  if (s) s->Stop();
}
