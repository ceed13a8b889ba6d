#pragma once
// What a playback device plays: a source that fills whole blocks of interleaved stereo 16-bit frames at
// the device's rate. Called on SDL's audio thread, so an implementation guards its own state.
#include <cstdint>

namespace plat::audio {

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void Render(int16_t* out, int frames) = 0;
};

}  // namespace plat::audio
