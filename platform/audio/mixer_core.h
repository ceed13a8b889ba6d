#pragma once
// What the mixer, its buffers and the device share: the lock, the voices and the focus flag. Held by
// shared pointer from each of them, so none outlives it whatever the order of destruction.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/voice.h"

namespace plat::audio::detail {

struct MixerCore final : AudioSource {
  std::mutex mutex;  // the mixer lock; never held while calling out
  std::vector<Voice*> voices;
  bool focusMuted = false;

  // Takes the lock for the whole block.
  void Render(int16_t* out, int frames) override;
};

}  // namespace plat::audio::detail
