#pragma once
// Files and folders: the program and user folders, loose-file lookup that maps '\' to '/' and ignores
// case below the program folder, whole-file reads, mapped files, sorted folder scans, text lines and
// crash-safe writes of user files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fs {

// The folder of the running executable with a trailing '/', or the configured program folder.
const std::string& ProgramFolder();
// The folder that holds the running executable itself, with a trailing '/': links to it are followed
// (a launcher in bin/ that links to the program folder finds the folder, not bin/).
const std::string& ExecutableFolder();
// The folder for settings and profiles, with a trailing '/', created (mode 0700) when missing; "" when
// it cannot be made.
std::string UserFolder();
// Makes one folder; true when it exists as a folder afterwards.
bool CreateFolder(const std::string& path);

// "\x", "/x" or "c:x".
bool IsAbsoluteName(std::string_view name);
// A game name as a path: relative names are placed in the program folder, every '\' becomes '/'.
std::string ToNative(std::string_view name);
// The path as spelled, when it exists; else, below the program folder, each component matched against
// its folder without regard to ASCII case (an exact spelling first, else the first in byte order).
// Paths outside the program folder are only tried as spelled.
std::optional<std::string> ResolveNoCase(const std::string& nativePath);
// Forgets the folder listings ResolveNoCase keeps (a listing is also reread when its folder changes).
void ClearNoCaseCache();

// '*' any run, '?' one character, ASCII case ignored; a trailing ".*" also matches names without a dot
// ("*.*" is everything).
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The whole file; false with the reason in *error (when given). Files above maxBytes are refused.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, std::string* error,
                   size_t maxBytes = SIZE_MAX);

// A read-only view of a whole file. An empty file opens with Data() null and Size() 0.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False for a missing file, a folder, or one of 4 GiB or more.
  bool Open(const std::string& path);
  const uint8_t* Data() const { return data_; }
  uint32_t Size() const { return size_; }
  void Close();

 private:
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
};

// The names in one folder that match a wildcard pattern, in byte order.
class DirScan {
 public:
  // dirAndPattern: "folder/pattern"; the folder is found case-blind. folders=false gives only files,
  // true only folders ("." and ".." never). False when the folder cannot be read; a folder with no
  // match starts true and gives no names.
  bool Start(const std::string& dirAndPattern, bool folders);
  bool Next(std::string* name);
  void Close();

 private:
  std::vector<std::string> names_;
  size_t next_ = 0;
};

// Lines of a text file, read as a C stream in text mode would give them: the LF is dropped, as is a CR
// before it; a line longer than maxChars is handed out in pieces of maxChars (a line of exactly maxChars
// gives no empty piece after it).
class TextLines {
 public:
  TextLines() = default;
  ~TextLines();
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;

  bool Open(const std::string& path);
  // False at the end of the file. maxChars 0 counts as 1.
  bool Next(std::string* line, size_t maxChars);
  void Close();

 private:
  int Peek(size_t ahead);  // the byte `ahead` places on, or -1 past the end
  std::FILE* file_ = nullptr;
  std::vector<char> buf_;
  size_t pos_ = 0;
};

// Replaces the file with the bytes through a temporary file in the same folder that is synced and
// renamed over it. On failure the old file is left whole, the temporary file is removed, and the result
// is false.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// Removes the temporary files WriteFileAtomic leaves beside `path` when the process dies mid-write
// (".<name>.XXXXXX", regular files only) that were last changed at least minAgeSeconds ago, so that a
// save running in another process keeps its own. Returns how many were removed.
size_t RemoveStaleTempFiles(const std::string& path, long minAgeSeconds);

// Test seam: atomic writes fail with an I/O error once this many bytes have reached the temporary file.
// SIZE_MAX turns it off.
void FailAtomicWritesAfterForTest(size_t bytes);

}  // namespace plat::fs
