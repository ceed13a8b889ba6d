#pragma once
// One sound buffer and its single voice, with the contract of the system's secondary buffers: PCM bytes
// written through Lock/Unlock, played once or looping from the current position, positions in bytes
// of the buffer's own format. Made by Mixer::CreateBuffer. Every call takes the mixer lock for its own
// duration only, so any thread may call; see mixer.h for the lock order.
#include <cstdint>
#include <memory>

#include "platform/audio/pcm_format.h"

namespace plat::audio {

namespace detail {
struct MixerCore;
struct Voice;
}  // namespace detail

class SoundBuffer {
 public:
  ~SoundBuffer();  // the voice leaves the mixer at once, playing or not
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // Hands out bytes [offset, offset + bytes) of the buffer, wrapping to its start: region 1 runs to the
  // end at most, region 2 (only when p2 and n2 are given) is the wrapped rest, else *p2 = null, *n2 = 0.
  // The regions show the buffer's current bytes; what is written there takes effect at Unlock, in one
  // step under the mixer lock. False for offset >= size, bytes 0 or above the size, or while a lock is
  // outstanding (one at a time).
  bool Lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2 = nullptr,
            uint32_t* n2 = nullptr);
  // Stores the first n1 bytes of region 1 and n2 of region 2, the counts written. False (and still
  // locked) when the pointers are not the ones Lock gave or a count exceeds its region.
  bool Unlock(void* p1, uint32_t n1, void* p2 = nullptr, uint32_t n2 = 0);

  // Plays from the current position. On a playing buffer only the loop flag changes.
  void Play(bool looping);
  // The position stays where it is.
  void Stop();
  // Moves the play cursor, playing or not (rounded down to a whole frame). False beyond the last frame.
  bool SetCurrentPosition(uint32_t bytes);
  // play: the next byte the mixer reads (ahead of what is audible by the device's block); write: the
  // same, as nothing ahead of it has been mixed yet. A one-shot buffer that played to its end is
  // stopped at 0. Either pointer may be null.
  bool GetCurrentPosition(uint32_t* play, uint32_t* write) const;
  uint32_t GetStatus() const;  // kStatusPlaying, kStatusLooping

  // Hundredths of a decibel in [kVolumeMin, kVolumeMax]; gain 10^(v/2000), exactly 0 at kVolumeMin.
  // False, the volume unchanged, out of range or without kCtrlVolume.
  bool SetVolume(int32_t hundredthsDb);
  int32_t GetVolume() const;
  // [kPanLeft, kPanRight], attenuating the other side; needs kCtrlPan.
  bool SetPan(int32_t pan);
  int32_t GetPan() const;
  // Playback rate in [kFrequencyMin, kFrequencyMax] Hz, or kFrequencyOriginal; needs kCtrlFrequency.
  bool SetFrequency(uint32_t hz);
  uint32_t GetFrequency() const;

  const PcmFormat& Format() const { return format_; }
  uint32_t Size() const { return bytes_; }
  uint32_t Flags() const { return flags_; }

 private:
  friend class Mixer;
  SoundBuffer(std::shared_ptr<detail::MixerCore> core, std::unique_ptr<detail::Voice> voice);

  std::shared_ptr<detail::MixerCore> core_;
  std::unique_ptr<detail::Voice> voice_;
  // Fixed at creation, so readable without the lock.
  const PcmFormat format_;
  const uint32_t bytes_;
  const uint32_t flags_;
};

}  // namespace plat::audio
