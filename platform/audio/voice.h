#pragma once
// The state of one buffer as the mixer sees it. Internal to the mixer: every field is read and written
// under the mixer's lock only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/pcm_format.h"

namespace plat::audio::detail {

struct Voice {
  PcmFormat format;
  uint32_t flags = 0;
  uint32_t bytes = 0;            // the size asked for
  uint32_t frames = 0;           // whole frames in it; a trailing partial frame is never played
  std::vector<int16_t> samples;  // interleaved; holds `bytes` bytes (rounded up to a sample)

  bool playing = false;
  bool looping = false;
  uint64_t position = 0;  // 32.32 fixed point, in frames of the buffer
  uint64_t step = 0;      // buffer frames per output frame, 32.32
  uint32_t frequency = 0;

  int32_t volume = 0;
  int32_t pan = 0;
  float gainLeft = 1.0f;  // volume and pan together
  float gainRight = 1.0f;

  // The region handed out by Lock: the caller writes into `staging`; Unlock copies it into the buffer.
  bool locked = false;
  uint32_t lockOffset = 0;
  uint32_t lockBytes1 = 0;
  uint32_t lockBytes2 = 0;
  std::vector<uint8_t> staging;

  void SetFrequency(uint32_t hz);
  void UpdateGains();
  uint32_t PlayBytes() const { return uint32_t(position >> 32) * uint32_t(format.BlockAlign()); }
  // Adds `frames` output frames into `acc` (interleaved stereo) and advances; a one-shot buffer that
  // reaches its end stops there and rewinds to its start. Silent voices only advance.
  void Mix(float* acc, int outFrames, bool focusMuted);

 private:
  void Advance(int outFrames);
};

}  // namespace plat::audio::detail
