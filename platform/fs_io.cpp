// Reading and writing files: whole reads, mapped views, text lines, crash-safe replacement.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/fs.h"

namespace plat::fs {
namespace {

std::string Reason(const std::string& path, int err) {
  return path + ": " + std::error_code(err, std::generic_category()).message();
}

// SIZE_MAX means no simulated failure. The value is shared by the whole process, and atomic
// because writes may run in other threads.
std::atomic<size_t> g_failWritesAfter{SIZE_MAX};

// Writes all of the bytes, retrying short writes; honours the test seam.
bool WriteAll(int fd, std::string_view bytes) {
  // Read once, so a change during the write does not affect it.
  const size_t failAfter = g_failWritesAfter.load();
  size_t done = 0;
  while (done < bytes.size()) {
    size_t chunk = bytes.size() - done;
    if (failAfter != SIZE_MAX) {
      if (done >= failAfter) {
        errno = EIO;
        return false;
      }
      // Cutting the chunk lets the limit be reached exactly: with 10 bytes and a limit of 4, four
      // bytes reach the file before EIO. Data no longer than the limit is written without a
      // failure.
      chunk = std::min(chunk, failAfter - done);
    }
    const ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    // A write that makes no progress counts as a failure, as retrying it could loop forever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The size from fstat serves as an early refusal and a reservation; the file is then read until
// read returns 0. That way a file that grows, or one that reports size 0 yet has contents, still
// comes out whole. *error is written on failure and left alone on success.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, std::string* error, size_t maxBytes) {
  out->clear();
  std::string ignored;
  std::string& why = error ? *error : ignored;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = Reason(path, errno);
    return false;
  }
  bool ok = false;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    why = Reason(path, errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = Reason(path, EISDIR);
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    why = path + ": file too large";
  } else {
    // Growing the vector can throw. Catching that here turns it into a reason and lets control
    // reach the close below, so the descriptor does not leak.
    try {
      out->reserve(static_cast<size_t>(st.st_size));
      constexpr size_t kChunk = 64 * 1024;
      for (;;) {
        const size_t have = out->size();
        // Checked after each chunk because the file may outgrow its first reported size; the
        // buffer passes maxBytes by at most one chunk before this stops it.
        if (have > maxBytes) {
          why = path + ": file too large";
          break;
        }
        out->resize(have + kChunk);
        const ssize_t n = ::read(fd, out->data() + have, kChunk);
        if (n < 0 && errno == EINTR) {
          // Takes back the space added for a read that delivered nothing, so size() again counts
          // the bytes really read.
          out->resize(have);
          continue;
        }
        if (n < 0) {
          why = Reason(path, errno);
          out->resize(have);
          break;
        }
        out->resize(have + static_cast<size_t>(n));
        if (n == 0) {
          ok = out->size() <= maxBytes;
          if (!ok) why = path + ": file too large";
          break;
        }
      }
    } catch (const std::bad_alloc&) {
      why = path + ": out of memory";
    } catch (const std::length_error&) {
      why = path + ": file too large";
    }
  }
  ::close(fd);
  // A partly read file is not handed out: after a failure the vector is empty.
  if (!ok) out->clear();
  return ok;
}

MappedFile::~MappedFile() { Close(); }

// A view that is already open is released first, so pointers from an earlier Data() end here even
// if the new open fails.
bool MappedFile::Open(const std::string& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > UINT32_MAX) {
    ::close(fd);
    return false;
  }
  // mmap refuses a length of 0, so an empty file succeeds with the null pointer and zero size that
  // Close left.
  if (st.st_size == 0) {  // nothing to map
    ::close(fd);
    return true;
  }
  // The mapping stays valid after its descriptor is closed, so no descriptor is kept.
  void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<const uint8_t*>(p);
  size_ = static_cast<uint32_t>(st.st_size);
  return true;
}

void MappedFile::Close() {
  // data_ is null both for a closed view and for an empty file, and neither has anything to unmap.
  if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

TextLines::~TextLines() { Close(); }

bool TextLines::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rbe");
  return file_ != nullptr;
}

void TextLines::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  buf_.clear();
  pos_ = 0;
}

// When the wanted byte is not buffered, drops the bytes already consumed, moves the unread rest to
// the front and appends up to 16 KiB. This resets pos_, so positions in buf_ must not be kept
// across a call.
int TextLines::Peek(size_t ahead) {
  if (pos_ + ahead >= buf_.size()) {
    if (!file_) return -1;
    buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_));
    pos_ = 0;
    constexpr size_t kChunk = 16 * 1024;
    const size_t have = buf_.size();
    buf_.resize(have + kChunk);
    const size_t n = std::fread(buf_.data() + have, 1, kChunk, file_);
    buf_.resize(have + n);
    if (ahead >= buf_.size()) return -1;
  }
  // The unsigned cast keeps a byte of 0xFF apart from the -1 that means end of file.
  return static_cast<unsigned char>(buf_[pos_ + ahead]);
}

bool TextLines::Next(std::string* line, size_t maxChars) {
  line->clear();
  if (!file_) return false;
  if (maxChars == 0) maxChars = 1;
  bool any = false;
  for (;;) {
    const int c = Peek(0);
    // A last line without an LF is still returned; the call after it finds nothing and gives
    // false.
    if (c < 0) return any;
    if (c == '\n') {
      ++pos_;
      return true;
    }
    // A CR not followed by LF is kept as an ordinary character.
    if (c == '\r' && Peek(1) == '\n') {
      pos_ += 2;
      return true;
    }
    // This test comes after the line-end tests on purpose. With maxChars 2, "abcd" and its LF give
    // "ab" and "cd", because the LF is consumed before the full line is noticed; the other order
    // would add an empty piece.
    if (line->size() >= maxChars) return true;  // the rest of the line comes next
    line->push_back(static_cast<char>(c));
    ++pos_;
    any = true;
  }
}

namespace {

// The folder of a path ("." without one), the folder with its trailing '/' ("" without one), the name.
struct PathParts {
  std::string folder, prefix, base;
};

// "a.txt" gives ".", "" and "a.txt"; "/a" gives "/", "/" and "a". A path ending in '/' has an
// empty base, which the callers refuse.
PathParts Split(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", "", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The name of a temporary file before mkostemp's six characters, which are letters and digits.
std::string TempHead(const PathParts& parts) { return "." + parts.base + "."; }
bool IsTempSuffix(std::string_view s) {
  return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  const PathParts parts = Split(path);
  if (parts.base.empty()) return false;

  // The temporary file is in the target's own folder because rename cannot move a file between
  // file systems. mkostemp fills in the X characters in place, so temp then holds the real name.
  std::string temp = parts.prefix + TempHead(parts) + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;

  // The new file keeps the old one's permissions; a new one gets the usual 0644.
  struct stat old;
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  // The contents are synced before the rename; otherwise a crash could leave the new name pointing
  // to data that had not reached the disk. fchmod is needed because mkostemp creates files as
  // 0600.
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Runs even after a failure so the descriptor is released, and a late error reported by close
  // also prevents the rename.
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is in place; syncing the folder makes it survive a crash (best effort: not every file
  // system can sync a folder, and the old file is gone either way).
  const int dfd = ::open(parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

size_t RemoveStaleTempFiles(const std::string& path, long minAgeSeconds) {
  const PathParts parts = Split(path);
  if (parts.base.empty()) return 0;
  const std::string head = TempHead(parts);
  DIR* dir = ::opendir(parts.folder.c_str());
  if (!dir) return 0;
  const std::time_t now = std::time(nullptr);
  size_t removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name(e->d_name);
    if (!name.starts_with(head) || !IsTempSuffix(name.substr(head.size()))) continue;
    const std::string full = parts.prefix + std::string(name);
    struct stat st;
    // lstat looks at the entry itself, so links are skipped rather than followed. With
    // minAgeSeconds 60, a file changed 59 seconds ago stays and one changed 60 seconds ago is
    // removed.
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < minAgeSeconds)
      continue;
    if (::unlink(full.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

// Stays in force for later writes until it is set again.
void FailAtomicWritesAfterForTest(size_t bytes) { g_failWritesAfter.store(bytes); }

}  // namespace plat::fs
