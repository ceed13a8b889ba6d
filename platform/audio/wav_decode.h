#pragma once
// RIFF WAVE files in memory: uncompressed PCM of 8 or 16 bits, one or two channels.
#include <cstdint>

#include "platform/audio/decoded_pcm.h"

namespace plat::audio {

// True when the bytes start like a RIFF WAVE file (and so are no Ogg stream).
bool LooksLikeWav(const uint8_t* data, uint32_t size);

// Decodes the "data" chunk to 16-bit PCM (8-bit samples are widened). False for anything else: no
// RIFF WAVE header, no "fmt " or "data" chunk, a compressed or unusual format, a rate outside
// 100..200000 Hz, no whole frame, or a chunk larger than the file or kMaxDecodedEffectBytes (a
// truncated "data" chunk plays what is there).
bool DecodeWav(const uint8_t* data, uint32_t size, DecodedPcm* out);

}  // namespace plat::audio
