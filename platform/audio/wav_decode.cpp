/*
 * Recognises a RIFF WAVE image in memory, walks its chunks to pick up the format fields and the
 * sample bytes, then checks both together and writes 16-bit samples. Header fields are put
 * together byte by byte, so their alignment and the host's byte order do not matter. The result is
 * reset at the start and filled after the last check, so a rejected file leaves it empty.
 */
#include "platform/audio/wav_decode.h"

#include <cstring>

namespace plat::audio {

namespace {

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;

}  // namespace

bool LooksLikeWav(const uint8_t* data, uint32_t size) {
  return data && size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool DecodeWav(const uint8_t* data, uint32_t size, DecodedPcm* out) {
  *out = DecodedPcm{};
  if (!LooksLikeWav(data, size)) return false;
  int channels = 0, rate = 0, bits = 0;
  const uint8_t* pcm = nullptr;
  uint32_t pcmBytes = 0;
  // Chunks follow the 12-byte header, each padded to an even size.
  for (uint32_t at = 12; at + 8 <= size && !pcm;) {
    const uint8_t* chunk = data + at;
    const uint32_t length = U32(chunk + 4);
    const uint32_t left = size - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || length > left || U16(chunk + 8) != kFormatPcm) return false;
      channels = U16(chunk + 10);
      // A rate above 200000 becomes 0 here, which the rate < 100 test after the loop then rejects.
      rate = int(U32(chunk + 12) > 200000 ? 0 : U32(chunk + 12));
      bits = U16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = chunk + 8;
      pcmBytes = length < left ? length : left;
    }
    if (length > left) break;
    at += 8 + length + (length & 1);
  }
  // The walk stops at the first "data" chunk, so a "fmt " chunk placed after it leaves channels at
  // 0 and fails here.
  if (!pcm || channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 100) return false;
  const uint32_t frameBytes = uint32_t(channels * bits / 8);
  const uint32_t frames = pcmBytes / frameBytes;
  const size_t outBytes = size_t(frames) * uint32_t(channels) * 2;
  if (frames == 0 || outBytes > kMaxDecodedEffectBytes) return false;
  out->bytes.resize(outBytes);
  if (bits == 16) {
    std::memcpy(out->bytes.data(), pcm, outBytes);
  } else {
    for (size_t i = 0; i < size_t(frames) * uint32_t(channels); ++i) {
      // Eight-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      const int16_t s = int16_t((int(pcm[i]) - 128) << 8);
      std::memcpy(out->bytes.data() + 2 * i, &s, 2);
    }
  }
  out->channels = channels;
  out->rate = rate;
  return true;
}

}  // namespace plat::audio
