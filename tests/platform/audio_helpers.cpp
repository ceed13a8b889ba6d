/*
 * Moves 16-bit samples into sound buffers and rendered frames and positions back out, so that
 * tests compare plain values. MakeBuffer sizes a buffer to its samples and fills it through
 * WriteSamples, and returns null if either step fails. A test then plays the buffer, and
 * alternates Render with PlayCursor to follow it.
 */
#include "audio_helpers.h"

#include <cstring>

namespace mvtest {

bool WriteSamples(plat::audio::SoundBuffer& buffer, uint32_t offset, const std::vector<int16_t>& samples) {
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  const uint32_t bytes = uint32_t(samples.size() * 2);
  if (!buffer.Lock(offset, bytes, &p1, &n1, &p2, &n2)) return false;
  // A short lock is given back with zero lengths, so the buffer is not left locked on failure.
  if (n1 + n2 != bytes) {
    buffer.Unlock(p1, 0, p2, 0);
    return false;
  }
  std::memcpy(p1, samples.data(), n1);
  // The second part continues n1 bytes into the samples; it is empty unless the locked range
  // wraps.
  if (n2) std::memcpy(p2, reinterpret_cast<const uint8_t*>(samples.data()) + n1, n2);
  return buffer.Unlock(p1, n1, p2, n2);
}

std::unique_ptr<plat::audio::SoundBuffer> MakeBuffer(plat::audio::Mixer& mixer, plat::audio::PcmFormat format,
                                                     const std::vector<int16_t>& samples, uint32_t flags) {
  auto buffer = mixer.CreateBuffer(format, uint32_t(samples.size() * 2), flags);
  if (buffer && !WriteSamples(*buffer, 0, samples)) buffer.reset();
  return buffer;
}

std::vector<int16_t> Render(plat::audio::Mixer& mixer, int frames) {
  std::vector<int16_t> out(size_t(frames) * 2, 12345);  // garbage: Render must write every sample
  mixer.Render(out.data(), frames);
  return out;
}

uint32_t PlayCursor(const plat::audio::SoundBuffer& buffer) {
  uint32_t play = 0, write = 0;
  buffer.GetCurrentPosition(&play, &write);
  return play;
}

}  // namespace mvtest
