// Laying out, collecting and writing the packed resource file.
#include "tools/packer/packer_core.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "media/resource_pack_format.h"
#include "platform/fs.h"

namespace packer {
namespace {

namespace fs = std::filesystem;

// Always returns false, so a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// stat follows symbolic links, so a link to a regular file counts as one.
bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Dropping '\r' lets lists with Windows line endings read the same.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A list line as a pack name: '\' separators, relative, no empty, "." or ".." parts.
bool ListName(std::string line, std::string* name) {
  // "a/b.png" becomes "a\b.png", while "a//b", "a/" and "../a" are refused for an empty or ".."
  // part. The name is set only on success.
  std::replace(line.begin(), line.end(), '/', '\\');
  if (line.empty() || plat::fs::IsAbsoluteName(line)) return false;
  size_t pos = 0;
  for (;;) {
    const size_t end = std::min(line.find('\\', pos), line.size());
    const std::string part = line.substr(pos, end - pos);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == line.size()) break;
    pos = end + 1;
  }
  *name = line;
  return true;
}

bool ScanTree(const std::string& root, const std::string& skip, std::vector<std::string>* names,
              std::string* error) {
  std::error_code ec;
  const fs::path rootPath(root);
  fs::recursive_directory_iterator it(rootPath, ec), end;
  if (ec) return Fail(error, root + ": " + ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) return Fail(error, root + ": " + ec.message());
    std::error_code fileEc;
    // Folders are walked but give no name of their own, so an empty one leaves no trace in the
    // pack.
    if (!it->is_regular_file(fileEc)) continue;
    // Compares file identity rather than spelling, so the output is recognised by any path to it.
    // If it does not exist yet, the error lands in fileEc and nothing is skipped.
    if (!skip.empty() && fs::equivalent(it->path(), skip, fileEc)) continue;
    const std::string rel = it->path().lexically_relative(rootPath).generic_string();
    // On disk '\' is an ordinary character; in a pack name it would read as a separator.
    if (rel.find('\\') != std::string::npos) return Fail(error, rel + ": a '\\' in a file name");
    std::string name = rel;
    std::replace(name.begin(), name.end(), '/', '\\');
    names->push_back(std::move(name));
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops before its own
  // check; without this one a partial listing would pass as complete.
  if (ec) return Fail(error, root + ": " + ec.message());
  return true;
}

bool ReadList(const std::string& root, const std::string& listFile, std::vector<std::string>* names,
              std::string* error) {
  std::ifstream in(listFile, std::ios::binary);
  if (!in) return Fail(error, listFile + ": cannot be read");
  std::set<std::string> seen;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = listFile + ":" + std::to_string(number) + ": ";
    std::string name;
    if (!ListName(line, &name)) return Fail(error, where + "not a relative name: " + line);
    // The converted name is compared, so "a/b" and "a\b" count as the same file.
    if (!seen.insert(name).second) return Fail(error, where + "listed twice: " + line);
    std::string path = root + "/" + name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // Exact case: the pack is searched by the name exactly as the game spells it.
    if (!IsRegularFile(path)) return Fail(error, where + "no such file (names are exact): " + line);
    names->push_back(std::move(name));
  }
  // getline ends the loop alike at the end of the file and on a read error; only bad() tells them
  // apart.
  if (in.bad()) return Fail(error, listFile + ": read error");
  return true;
}

}  // namespace

// The image is a 4-byte directory size, the directory (a 4-byte count, then offset, size, name
// length and name for each file) and the file data in the same sorted order. The first loop checks
// and measures, the second writes. On failure image stays empty.
bool BuildPackImage(std::vector<PackItem> items, std::string* image, std::string* error) {
  image->clear();
  if (items.empty()) return Fail(error, "nothing to pack (a pack holds at least one file)");
  if (items.size() > packfmt::kMaxEntries)
    return Fail(error, std::to_string(items.size()) + " files: a pack holds at most 9999");
  std::sort(items.begin(), items.end(), [](const PackItem& a, const PackItem& b) { return a.name < b.name; });

  // Starts at 4 for the file count. The sums are 64-bit so that the limits are tested before
  // anything is narrowed to 32 bits.
  uint64_t dirSize = 4;
  uint64_t dataSize = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const PackItem& it = items[i];
    if (it.name.empty() || it.name.size() > packfmt::kMaxNameLength)
      return Fail(error, "'" + it.name + "': names are 1 to 999 bytes long");
    // Sorting has put equal names side by side, so comparing with the previous one finds every
    // duplicate.
    if (i > 0 && it.name == items[i - 1].name) return Fail(error, "'" + it.name + "' is given twice");
    if (it.bytes.empty()) return Fail(error, "'" + it.name + "' is empty: a pack cannot hold empty files");
    dirSize += packfmt::kEntryHeaderSize + it.name.size();
    dataSize += it.bytes.size();
  }
  if (dirSize > packfmt::kMaxDirectorySize) return Fail(error, "the names are too long for one directory");
  const uint64_t total = 4 + dirSize + dataSize;
  if (total > UINT32_MAX) return Fail(error, "the pack would reach 4 GiB");

  std::string out(static_cast<size_t>(total), '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(out.data());
  packfmt::WriteU32(p, static_cast<uint32_t>(dirSize));
  uint8_t* dir = p + 4;
  packfmt::WriteU32(dir, static_cast<uint32_t>(items.size()));
  size_t pos = 4;
  // Offsets count from the start of the image: for a single file with a 5-byte name, the data
  // begins at 13 + kEntryHeaderSize.
  uint64_t offset = 4 + dirSize;
  for (const PackItem& it : items) {
    packfmt::WriteU32(dir + pos, static_cast<uint32_t>(offset));
    packfmt::WriteU32(dir + pos + 4, static_cast<uint32_t>(it.bytes.size()));
    packfmt::WriteU32(dir + pos + 8, static_cast<uint32_t>(it.name.size()));
    std::copy(it.name.begin(), it.name.end(), dir + pos + packfmt::kEntryHeaderSize);
    pos += packfmt::kEntryHeaderSize + it.name.size();
    packfmt::Scramble(it.bytes.data(), p + offset, it.bytes.size());
    offset += it.bytes.size();
  }
  // The directory is scrambled in place only after its last entry is written, since the loop fills
  // it with plain values. The size in front of it stays unscrambled.
  packfmt::Scramble(dir, dir, static_cast<size_t>(dirSize));
  *image = std::move(out);
  return true;
}

bool CollectNames(const std::string& root, const std::string& listFile, const std::string& skip,
                  std::vector<std::string>* names, std::string* error) {
  names->clear();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return Fail(error, root + ": not a folder");
  if (!(listFile.empty() ? ScanTree(root, skip, names, error) : ReadList(root, listFile, names, error)))
    return false;
  // The order in which a file system lists files is unspecified; sorting makes the result
  // independent of it.
  std::sort(names->begin(), names->end());
  return true;
}

bool WritePack(const std::string& out, const std::string& root, const std::string& listFile,
               std::string* error) {
  std::vector<std::string> names;
  // The output path is passed as the file to skip, so an earlier pack lying inside root is not
  // packed into the new one. With a list file it is not consulted.
  if (!CollectNames(root, listFile, out, &names, error)) return false;
  std::vector<PackItem> items;
  items.reserve(names.size());
  for (const std::string& name : names) {
    std::string path = root + "/" + name;
    // Pack names use '\', so the path on disk needs them turned back into '/'.
    std::replace(path.begin(), path.end(), '\\', '/');
    PackItem item{name, {}};
    std::string why;
    if (!plat::fs::ReadWholeFile(path, &item.bytes, &why, UINT32_MAX)) return Fail(error, why);
    items.push_back(std::move(item));
  }
  std::string image;
  // Moving the items avoids copying the contents, but they and the new image are in memory
  // together while it is built.
  if (!BuildPackImage(std::move(items), &image, error)) return false;
  if (!plat::fs::WriteFileAtomic(out, image)) return Fail(error, out + ": cannot be written");
  return true;
}

}  // namespace packer
