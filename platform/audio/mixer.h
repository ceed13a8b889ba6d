#pragma once
// Our mixer: any number of sound buffers, each one voice, mixed to 44100 Hz stereo 16-bit.
//
// Lock order: a caller's own locks → the mixer lock, never the reverse. The mixer lock is taken inside
// each mixer and buffer call for that call only, and nothing is called out while it is held; the device
// callback takes SDL's device lock → the mixer lock, and no mixer call takes SDL's lock. So a caller may
// hold its own lock (the sound manager's) around any of these calls; the mixer never calls back.
#include <cstdint>
#include <memory>

#include "platform/audio/pcm_format.h"
#include "platform/audio/sound_buffer.h"

namespace plat::audio {

namespace detail {
struct MixerCore;
}  // namespace detail

class Mixer {
 public:
  Mixer();
  ~Mixer();  // buffers and a device made from it may outlive it; they keep the shared state
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // A stopped buffer of `bytes` zero bytes at position 0, volume 0, pan 0, the format's rate. Null when
  // the format is not 1 or 2 channels of 16-bit at kFrequencyMin..kFrequencyMax Hz, or bytes is below
  // one frame or above kMaxBufferBytes.
  std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags);

  // The whole mixing step: `frames` frames of interleaved stereo into `out`, every playing voice
  // resampled from its own rate, scaled, summed and clipped. Deterministic; the device's callback is
  // only this call.
  void Render(int16_t* out, int frames);

  // Mutes (without pausing) every buffer made without kGlobalFocus, as when the window loses focus.
  void SetFocusMuted(bool muted);
  bool FocusMuted() const;

 private:
  friend class AudioDevice;
  std::shared_ptr<detail::MixerCore> core_;
};

}  // namespace plat::audio
