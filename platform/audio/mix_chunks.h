#pragma once
// The render loop both mixers share: a block is mixed in chunks into floats on the stack (no
// allocation on the device's audio thread), each chunk then rounded and saturated to 16 bits.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plat::audio::detail {

inline constexpr int kMixChunkFrames = 512;

// Fills `frames` interleaved stereo frames: mix(acc, n) adds n frames into the zeroed acc.
template <class MixChunk>
void RenderInChunks(int16_t* out, int frames, MixChunk&& mix) {
  float acc[kMixChunkFrames * 2];
  while (frames > 0) {
    const int n = std::min(frames, kMixChunkFrames);
    std::fill(acc, acc + n * 2, 0.0f);
    mix(acc, n);
    for (int i = 0; i < n * 2; ++i) out[i] = static_cast<int16_t>(std::clamp<long>(std::lrint(acc[i]), -32768, 32767));
    out += n * 2;
    frames -= n;
  }
}

}  // namespace plat::audio::detail
