#include "media/user_file.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/fs.h"
#include "platform/shell.h"

namespace {

// A temporary file this old is no save in progress (one takes seconds at most).
constexpr long kStaleTempSeconds = 10 * 60;

std::set<std::string>& Told() {
  static std::set<std::string> told;
  return told;
}

}  // namespace

std::string UserFolderPath() { return plat::fs::UserFolder(); }

std::string ProgramFolderPath() { return plat::fs::ProgramFolder(); }

UserFileText ReadUserFile(const std::string& path) {
  UserFileText file;
  if (path.empty()) return file;
  std::vector<uint8_t> bytes;
  if (plat::fs::ReadWholeFile(path, &bytes, nullptr, kMaxUserFileBytes)) {
    file.state = UserFileState::kRead;
    file.bytes.assign(bytes.begin(), bytes.end());
    return file;
  }
  // Only a path that leads nowhere is missing; anything else there must not be taken for no file.
  std::error_code ec;
  const bool there = std::filesystem::exists(path, ec);
  file.state = there || ec ? UserFileState::kUnreadable : UserFileState::kMissing;
  return file;
}

bool WriteUserFileAtomic(const std::string& path, const std::string& bytes) {
  return !path.empty() && bytes.size() <= kMaxUserFileBytes && plat::fs::WriteFileAtomic(path, bytes);
}

bool KeepUserFileAside(const std::string& path, const std::string& suffix) {
  if (path.empty() || suffix.empty()) return false;
  // rename() replaces an older copy atomically on POSIX.
  return std::rename(path.c_str(), (path + suffix).c_str()) == 0;
}

void TellPlayerOnce(const std::string& text) {
  if (!Told().insert(text).second) return;
  plat::shell::ShowMessageBox("Mirrowvale", text, plat::BoxIcon::Warning);
}

void TellSaveFailed(const std::string& what, const std::string& path) {
  TellPlayerOnce(what + " could not be saved to \"" + path +
                 "\". Check that the folder can be written to and that the disk is not full.");
}

void StartUserFiles(const std::vector<std::string>& paths) {
  Told().clear();
  for (const std::string& path : paths) plat::fs::RemoveStaleTempFiles(path, kStaleTempSeconds);
}
