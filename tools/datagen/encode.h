#pragma once
// Picture encoders with fixed settings, so the same picture always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/image.h"

namespace datagen {

// 8-bit RGBA PNG; no time or text chunks, zlib level 9, all filters.
bool EncodePng(const Image& img, std::vector<uint8_t>* out, std::string* error);
// Baseline JPEG at the given quality; alpha is dropped (the picture is composited over black first).
bool EncodeJpeg(const Image& img, int quality, std::vector<uint8_t>* out, std::string* error);

}  // namespace datagen
