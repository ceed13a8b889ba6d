#pragma once
// The packed resource file "data.bin": a directory of exact names over scrambled entry data, read from
// one read-only mapping of the whole file. One instance per process, made and opened by the entry.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/fs.h"

struct PackEntry {
  uint32_t offset = 0;
  uint32_t size = 0;
};
// Names compare byte by byte, case and separators included.
using PackDirectory = std::map<std::string, PackEntry, std::less<>>;

// Reads the directory of a whole pack file of fileSize bytes. False when any length, count, offset or
// size does not fit the format or the file; nothing outside the bytes given is read. Of two entries
// with one name the first is kept.
bool ReadPackDirectory(const uint8_t* file, uint32_t fileSize, PackDirectory* out);

class CResourcePack {
 public:
  static constexpr const char* kFileName = "data.bin";

  CResourcePack() = default;
  CResourcePack(const CResourcePack&) = delete;
  CResourcePack& operator=(const CResourcePack&) = delete;

  // Maps the file (a relative name lies in the program folder and is found without regard to case) and
  // reads its directory. On failure the pack is closed and empty, and every lookup misses.
  bool Open(const char* name = kFileName);
  bool IsOpen() const { return open_; }
  size_t EntryCount() const { return directory_.size(); }

  // A new buffer (std::malloc; released with Resource_Free) holding the de-scrambled bytes of the entry
  // of exactly this name, its size in *size (when given); null when closed or absent.
  void* Extract(const char* name, uint32_t* size) const;

 private:
  void Close();

  plat::fs::MappedFile file_;
  bool open_ = false;
  PackDirectory directory_;
};

// Makes the engine's Resource_Load ask this pack first; null removes the hook. The pack must outlive it.
void InstallResourcePackHook(CResourcePack* pack);
