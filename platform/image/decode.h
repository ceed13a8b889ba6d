#pragma once
// Image files in memory (PNG, JPEG, BMP/DIB, TGA, PPM/PGM, DDS) decoded into texture-ready texels.
// Every reader treats its input as untrusted: bad, truncated or oversized data give false.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixels.h"

namespace plat::image {

// Texel formats in Direct3D byte order (little-endian words: A8R8G8B8 is bytes B, G, R, A).
enum class TexFormat { A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, DXT1, DXT3, DXT5 };

struct DecodedImage {
  int w = 0, h = 0;
  TexFormat format = TexFormat::A8R8G8B8;
  // Top-down, rows tightly packed (DXT: rows of 4 x 4 blocks). Level 0, then for DDS any further mip
  // levels as stored, each of size max(1, w >> i) x max(1, h >> i).
  std::vector<uint8_t> bytes;
  int levels = 1;
};

// Largest width and height any reader accepts.
constexpr int kMaxImageSide = 16384;

// Largest width and height the readers accept now: the side of the largest texture the graphics
// device can make (set when a device is created), never above kMaxImageSide. A header beyond it is
// refused before anything is allocated.
int MaxImageSide();
void SetMaxImageSide(int side);

// Any supported file. Everything but DDS becomes A8R8G8B8; DDS keeps its stored format when it is one
// of TexFormat (other uncompressed DDS layouts become A8R8G8B8). *out is left untouched on failure.
bool Decode(const uint8_t* data, size_t size, DecodedImage* out);
// As Decode, but always A8R8G8B8: DXT blocks are decompressed, 16-bit and X8 texels converted (X8 gets
// alpha 255). Every mip level is converted.
bool DecodeToArgb(const uint8_t* data, size_t size, DecodedImage* out);
// Data begin with "DDS ".
bool IsDds(const uint8_t* data, size_t size);

// Bytes of one level of w x h texels in the format (DXT rounds up to whole 4 x 4 blocks).
size_t LevelBytes(TexFormat format, int w, int h);

// Writes a bottom-up BMP: 24-bit when every pixel is opaque, else 32-bit with an alpha mask (V4
// header). Replaces the file atomically; false on any failure.
bool WriteBmp(const std::string& path, const plat::Image& img);

}  // namespace plat::image
