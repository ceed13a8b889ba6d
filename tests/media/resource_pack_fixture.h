#pragma once
// Pack files written byte by byte, so that every field can be set to a value the format refuses.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "media/resource_pack_format.h"

namespace mvtest {

struct RawEntry {
  RawEntry(std::string n, uint32_t s = 16, std::optional<uint32_t> off = {}, std::optional<uint32_t> len = {})
      : name(std::move(n)), size(s), offset(off), nameLen(len) {}
  std::string name;
  uint32_t size;
  std::optional<uint32_t> offset;   // default: the start of the entry data
  std::optional<uint32_t> nameLen;  // default: the name's length
};

struct RawPack {
  std::vector<RawEntry> entries{RawEntry{"a.txt"}};
  std::optional<uint32_t> count = {};    // default: the number of entries
  std::optional<uint32_t> dirSize = {};  // default: the size of the block written
  size_t dirPad = 0;                     // bytes after the last entry inside the block
  size_t data = 16;                      // bytes of entry data after the block ('0' + i % 10, scrambled)

  uint32_t DataStart() const {
    size_t block = 4 + dirPad;
    for (const RawEntry& e : entries) block += packfmt::kEntryHeaderSize + e.name.size();
    return static_cast<uint32_t>(4 + block);
  }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> block(4);
    packfmt::WriteU32(block.data(), count.value_or(static_cast<uint32_t>(entries.size())));
    for (const RawEntry& e : entries) {
      const size_t at = block.size();
      block.resize(at + packfmt::kEntryHeaderSize);
      packfmt::WriteU32(&block[at], e.offset.value_or(DataStart()));
      packfmt::WriteU32(&block[at + 4], e.size);
      packfmt::WriteU32(&block[at + 8], e.nameLen.value_or(static_cast<uint32_t>(e.name.size())));
      block.insert(block.end(), e.name.begin(), e.name.end());
    }
    block.resize(block.size() + dirPad, 0);
    std::vector<uint8_t> out(4);
    packfmt::WriteU32(out.data(), dirSize.value_or(static_cast<uint32_t>(block.size())));
    packfmt::Scramble(block.data(), block.data(), block.size());
    out.insert(out.end(), block.begin(), block.end());
    for (size_t i = 0; i < data; ++i) out.push_back(static_cast<uint8_t>(('0' + i % 10) ^ packfmt::kKey));
    return out;
  }
};

}  // namespace mvtest
