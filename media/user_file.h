#pragma once
// Files of the user folder for the layers above the platform: the folder itself, whole-file reads,
// crash-safe replacement and keeping a damaged file aside.
#include <optional>
#include <string>

// The user folder with a trailing '/', or "" when there is none.
std::string UserFolderPath();
// The folder of the running program with a trailing '/'.
std::string ProgramFolderPath();
// The whole file; nothing when it is missing or cannot be read.
std::optional<std::string> ReadUserFile(const std::string& path);
// Replaces the file through a synced temporary file renamed over it; false (old file whole) on failure.
bool WriteUserFileAtomic(const std::string& path, const std::string& bytes);
// Moves the file to path + suffix, replacing an older one there; false when nothing was moved.
bool KeepUserFileAside(const std::string& path, const std::string& suffix);
