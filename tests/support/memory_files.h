#pragma once
// Resource_Load for engine doubles whose files live in memory: a malloc'd copy of the named file (one
// spare byte at the end) and its size, or null and size 0 for an unknown name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace mvtest {

inline void* LoadFromMemory(const std::map<std::string, std::string>& files, const char* filename,
                            uint32_t* size) {
  if (size) *size = 0;
  const auto it = filename ? files.find(filename) : files.end();
  if (it == files.end()) return nullptr;
  void* p = std::malloc(it->second.size() + 1);
  if (!p) return nullptr;
  std::memcpy(p, it->second.data(), it->second.size());
  if (size) *size = static_cast<uint32_t>(it->second.size());
  return p;
}

}  // namespace mvtest
