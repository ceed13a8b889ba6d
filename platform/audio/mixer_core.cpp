#include "platform/audio/mixer_core.h"

#include <algorithm>
#include <cmath>

namespace plat::audio::detail {

namespace {
constexpr int kChunkFrames = 512;  // mixed on the stack: no allocation in the device's callback
}  // namespace

void MixerCore::Render(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  std::lock_guard<std::mutex> lock(mutex);
  float acc[kChunkFrames * 2];
  while (frames > 0) {
    const int n = std::min(frames, kChunkFrames);
    std::fill(acc, acc + n * 2, 0.0f);
    for (Voice* v : voices) v->Mix(acc, n, focusMuted);
    for (int i = 0; i < n * 2; ++i) {
      const long s = std::lrint(acc[i]);
      out[i] = static_cast<int16_t>(std::clamp<long>(s, -32768, 32767));
    }
    out += n * 2;
    frames -= n;
  }
}

}  // namespace plat::audio::detail
