#include "media/user_file.h"

#include <cstdio>
#include <vector>

#include "platform/fs.h"

std::string UserFolderPath() { return plat::fs::UserFolder(); }

std::string ProgramFolderPath() { return plat::fs::ProgramFolder(); }

std::optional<std::string> ReadUserFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  // A user file is small; anything larger than this is not one of ours.
  constexpr size_t kMaxBytes = 64u << 20;
  if (path.empty() || !plat::fs::ReadWholeFile(path, &bytes, nullptr, kMaxBytes)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

bool WriteUserFileAtomic(const std::string& path, const std::string& bytes) {
  return !path.empty() && plat::fs::WriteFileAtomic(path, bytes);
}

bool KeepUserFileAside(const std::string& path, const std::string& suffix) {
  if (path.empty() || suffix.empty()) return false;
  // rename() replaces an older copy atomically on POSIX.
  return std::rename(path.c_str(), (path + suffix).c_str()) == 0;
}
