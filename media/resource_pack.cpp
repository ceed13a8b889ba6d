// Reading the packed resource file: every length, count, offset and size is checked against the file.
#include "media/resource_pack.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/resource_pack_hook.h"
#include "media/resource_pack_format.h"

// Turns a mapped pack file into a directory of names and byte ranges, and copies single entries
// out of it de-scrambled. The directory block is de-scrambled into a buffer of its own, and *out
// is filled only after the last entry has passed its checks. Open sets open_ last, so Extract can
// rely on a mapped file and checked ranges.
bool ReadPackDirectory(const uint8_t* file, uint32_t fileSize, PackDirectory* out) {
  out->clear();
  if (!file || fileSize < 4) return false;
  const uint32_t dirSize = packfmt::ReadU32(file);
  // The block must hold at least its count and lie inside the file.
  if (dirSize < 4 || dirSize > packfmt::kMaxDirectorySize || dirSize > fileSize - 4) return false;
  std::vector<uint8_t> block(dirSize);
  packfmt::Scramble(file + 4, block.data(), dirSize);

  const uint32_t count = packfmt::ReadU32(block.data());
  if (count == 0 || count > packfmt::kMaxEntries) return false;
  PackDirectory dir;
  size_t pos = 4;
  for (uint32_t i = 0; i < count; ++i) {
    // Cannot wrap: each name is held to the bytes left, so pos never passes dirSize. The + 1 below
    // asks for at least one name byte.
    const size_t left = dirSize - pos;
    if (left < packfmt::kEntryHeaderSize + 1) return false;
    const uint8_t* e = block.data() + pos;
    const uint32_t offset = packfmt::ReadU32(e);
    const uint32_t size = packfmt::ReadU32(e + 4);
    const uint32_t nameLen = packfmt::ReadU32(e + 8);
    // Compared by subtraction because offset + size could wrap: 4294967295 + 2 gives 1 in 32 bits
    // and would pass.
    if (size == 0 || offset > fileSize || size > fileSize - offset) return false;
    if (nameLen == 0 || nameLen > packfmt::kMaxNameLength || nameLen > left - packfmt::kEntryHeaderSize)
      return false;
    dir.emplace(std::string(reinterpret_cast<const char*>(e + packfmt::kEntryHeaderSize), nameLen),
                PackEntry{offset, size});
    pos += packfmt::kEntryHeaderSize + nameLen;
  }
  *out = std::move(dir);
  return true;
}

bool CResourcePack::Open(const char* name) {
  Close();
  if (!name || !*name) return false;
  const std::optional<std::string> path = plat::fs::ResolveNoCase(plat::fs::ToNative(name));
  if (!path || !file_.Open(*path) || !ReadPackDirectory(file_.Data(), file_.Size(), &directory_)) {
    // Also unmaps a file that was mapped but whose directory was refused.
    Close();
    return false;
  }
  open_ = true;
  return true;
}

void CResourcePack::Close() {
  open_ = false;
  directory_.clear();
  file_.Close();
}

void* CResourcePack::Extract(const char* name, uint32_t* size) const {
  if (size) *size = 0;
  if (!open_ || !name) return nullptr;
  const auto it = directory_.find(std::string_view(name));
  if (it == directory_.end()) return nullptr;
  const PackEntry& e = it->second;
  // The size is never 0, since the directory refuses such entries, so null here means that memory
  // ran out.
  uint8_t* data = static_cast<uint8_t*>(std::malloc(e.size));
  if (!data) return nullptr;
  packfmt::Scramble(file_.Data() + e.offset, data, e.size);
  if (size) *size = e.size;
  return data;
}

namespace {
void* ExtractThunk(void* pack, const char* name, uint32_t* size) {
  // The pointer must be the CResourcePack given to InstallResourcePackHook, as void* carries no
  // type to check.
  return static_cast<const CResourcePack*>(pack)->Extract(name, size);
}
}  // namespace

void InstallResourcePackHook(CResourcePack* pack) {
  SetResourcePackHook(pack ? ExtractThunk : nullptr, pack);
}
