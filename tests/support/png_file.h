#pragma once
// Reads a PNG the program wrote (a frame capture) back as pixels.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/image/decode.h"

namespace mvtest {
inline bool ReadPng(const std::string& path, plat::image::DecodedImage* img) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes(1 << 23);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  return plat::image::DecodeToArgb(bytes.data(), bytes.size(), img);
}
}  // namespace mvtest
