#pragma once
// The layout of the packed resource file, shared by its reader and the tool that writes it.
//   [u32 D: directory size, plain][D bytes: directory, scrambled][entry data, scrambled]
//   directory: [u32 N][N x (u32 offset, u32 size, u32 L, L name bytes)]
// Integers are little-endian; offsets count from the start of the file.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace packfmt {

// Every byte of the directory and of the entry data is XOR-ed with this byte.
constexpr uint8_t kKey = 0xA7;

constexpr uint32_t kMaxDirectorySize = 0xFFFFF;
constexpr uint32_t kMaxEntries = 9999;
constexpr uint32_t kMaxNameLength = 999;
constexpr uint32_t kEntryHeaderSize = 12;  // offset, size, name length

// Copies n bytes, applying the scramble (which is its own inverse); src and dst may be the same.
inline void Scramble(const uint8_t* src, uint8_t* dst, size_t n) {
  constexpr uint64_t kWord = 0x0101010101010101ull * kKey;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, src + i, 8);
    w ^= kWord;
    std::memcpy(dst + i, &w, 8);
  }
  for (; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] ^ kKey);
}

inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline void WriteU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace packfmt
