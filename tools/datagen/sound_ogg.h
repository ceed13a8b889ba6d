#pragma once
// Ogg Vorbis encoding with fixed settings: the same samples give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// samples: interleaved, -1..1, frames x channels. serial: the Ogg stream's serial number.
bool EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, double quality, uint32_t serial,
                     std::vector<uint8_t>* out, std::string* error);

}  // namespace datagen
