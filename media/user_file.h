#pragma once
// Files of the user folder for the layers above the platform: the folder itself, whole-file reads that
// tell a missing file from one that cannot be read, crash-safe replacement, keeping a damaged file aside,
// and telling the player, once a run, what went wrong with them.
#include <cstddef>
#include <string>
#include <vector>

// A user file larger than this is not one of ours: it is not read, and nothing larger is written, so
// that whatever the game writes it can read again.
constexpr size_t kMaxUserFileBytes = 64u << 20;

// The user folder with a trailing '/', or "" when there is none.
std::string UserFolderPath();
// The folder of the running program with a trailing '/'.
std::string ProgramFolderPath();

enum class UserFileState {
  kRead,
  kMissing,     // nothing at the path
  kUnreadable,  // something is there that cannot be read: a folder, no permission, an I/O error, too large
};
struct UserFileText {
  UserFileState state = UserFileState::kMissing;
  std::string bytes;  // the whole file when read
};
// The whole file, or why there is none.
UserFileText ReadUserFile(const std::string& path);
// Replaces the file through a synced temporary file renamed over it; false (old file whole) on failure
// or when the bytes are over kMaxUserFileBytes.
bool WriteUserFileAtomic(const std::string& path, const std::string& bytes);
// Moves the file (or whatever is at the path) to path + suffix, replacing an older file there; false when
// nothing was moved.
bool KeepUserFileAside(const std::string& path, const std::string& suffix);

// Shows the text in a warning box captioned "Mirrowvale" and waits for it to be closed; a text already
// shown in this run is not shown again. The game goes on either way.
void TellPlayerOnce(const std::string& text);
// Tells the player that `what` (capitalised, e.g. "Your progress") could not be saved to the path.
void TellSaveFailed(const std::string& what, const std::string& path);
// At the start of a run: forgets what was told in an earlier run and removes the temporary files that
// saves cut short (the process killed mid-write) left beside these files.
void StartUserFiles(const std::vector<std::string>& paths);
