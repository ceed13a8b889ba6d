/*
 * Mixes the listed voices chunk by chunk under one lock, so no voice can leave the list mid-block.
 */
#include "platform/audio/mixer_core.h"

#include "platform/audio/mix_chunks.h"

namespace plat::audio::detail {

void MixerCore::Render(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  std::lock_guard<std::mutex> lock(mutex);
  RenderInChunks(out, frames, [&](float* acc, int n) {
    for (Voice* v : voices) v->Mix(acc, n, focusMuted);
  });
}

}  // namespace plat::audio::detail
