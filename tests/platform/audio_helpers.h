#pragma once
// Small helpers for the mixer tests: buffers filled through Lock/Unlock, and rendered blocks.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"

namespace mvtest {

constexpr uint32_t kCtrlAll = plat::audio::kCtrlVolume | plat::audio::kCtrlPan | plat::audio::kCtrlFrequency;

// Copies samples (interleaved) into bytes [offset, ...) of the buffer, wrapping; false when Lock or
// Unlock refuses.
bool WriteSamples(plat::audio::SoundBuffer& buffer, uint32_t offset, const std::vector<int16_t>& samples);

// A buffer holding exactly these samples.
std::unique_ptr<plat::audio::SoundBuffer> MakeBuffer(plat::audio::Mixer& mixer, plat::audio::PcmFormat format,
                                                     const std::vector<int16_t>& samples,
                                                     uint32_t flags = kCtrlAll | plat::audio::kStatic);

// `frames` stereo frames from the mixer.
std::vector<int16_t> Render(plat::audio::Mixer& mixer, int frames);

uint32_t PlayCursor(const plat::audio::SoundBuffer& buffer);

}  // namespace mvtest
