#pragma once
// A whole sound decoded to 16-bit PCM.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::audio {

struct DecodedPcm {
  int channels = 0;
  int rate = 0;
  std::vector<uint8_t> bytes;  // 16-bit signed little-endian, interleaved
};

// The largest effect decoded whole (64 MiB, some six minutes of 44.1 kHz stereo): a small damaged or
// hostile file cannot make the game take without bound.
constexpr size_t kMaxDecodedEffectBytes = size_t(64) << 20;

}  // namespace plat::audio
