#pragma once
// The PCM format of a sound buffer and the flags and status bits buffers are made and read with.
#include <cstdint>

namespace plat::audio {

struct PcmFormat {
  int channels = 2;  // 1 or 2
  int sampleRate = 44100;
  int bits = 16;  // only 16-bit signed little-endian PCM

  constexpr int BlockAlign() const { return channels * bits / 8; }
  constexpr uint32_t BytesPerSecond() const { return uint32_t(sampleRate) * uint32_t(BlockAlign()); }
};

// Buffer capabilities (CreateBuffer). A setter whose control was not asked for fails.
enum : uint32_t {
  kCtrlVolume = 1,
  kCtrlPan = 2,
  kCtrlFrequency = 4,
  kAccuratePosition = 8,  // positions are always exact here; accepted for the callers' sake
  kStatic = 16,           // written once, played many times: the Lock copy is freed after Unlock
  kGlobalFocus = 32,      // keeps sounding while the mixer is focus-muted
};

// GetStatus bits.
enum : uint32_t { kStatusPlaying = 1, kStatusLooping = 4 };

// Limits, in the units of the setters.
constexpr int32_t kVolumeMin = -10000;  // hundredths of a decibel: exactly silent
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000;  // right channel silent
constexpr int32_t kPanRight = 10000;
constexpr uint32_t kFrequencyOriginal = 0;  // SetFrequency: back to the format's rate
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 200000;
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// The device side of the mixer.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

}  // namespace plat::audio
