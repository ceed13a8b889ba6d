/*
 * Checks resource names, keeps them unique and writes files below a root folder. Add and Reserve
 * both go through Claim, so files and reserved regions share one set of names; only Add goes on to
 * record the origin in files_ and write bytes. Claim checks the form first, then exact repeats,
 * then clashes in case, and registers the full name last.
 */
#include "tools/datagen/output_tree.h"

#include <fstream>
#include <iterator>

namespace datagen {
namespace {

// Folds ASCII letters only and ignores the locale, which is enough as checked names are ASCII.
std::string FoldCase(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

bool CheckResourceName(const std::string& name, std::string* why) {
  if (name.empty() || name.size() > 999) {
    *why = "a name is 1 to 999 bytes";
    return false;
  }
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|') {
      *why = "a name is printable ASCII with \"\\\" separators";
      return false;
    }
  }
  if (name[0] == '#') {
    *why = "a name starting with '#' reads as a comment in a file list";
    return false;
  }
  size_t start = 0;
  while (true) {
    const size_t sep = name.find('\\', start);
    // A leading, doubled or trailing backslash yields an empty part here and is refused below:
    // "a\" gives "a" and then "".
    const std::string part = name.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
    if (part.empty() || part == "." || part == ".." || part.front() == ' ' || part.back() == ' ') {
      *why = "empty, \".\" or \"..\" part, or a part with blanks at its ends";
      return false;
    }
    if (sep == std::string::npos) break;
    start = sep + 1;
  }
  return true;
}

std::filesystem::path DiskPath(const std::filesystem::path& root, const std::string& name) {
  std::string rel = name;
  for (char& c : rel)
    if (c == '\\') c = '/';
  return root / rel;
}

bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::error_code ec;
  // The error code is not looked at: if the folder cannot be made, opening the file fails and the
  // test below reports it.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error sets the stream state before it is tested.
  f.close();
  if (!f) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = "cannot read " + path.string();
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (f.bad()) {
    *error = "cannot read " + path.string();
    return false;
  }
  return true;
}

bool OutputTree::Add(const std::string& name, const std::vector<uint8_t>& bytes, const std::string& origin,
                     std::string* error) {
  if (bytes.empty()) {
    *error = origin + ": \"" + name + "\" is empty; the pack cannot hold an empty file";
    return false;
  }
  if (!Claim(name, origin, error)) return false;
  // Recorded before the write, so a name whose write failed is still listed by Files().
  files_.emplace(name, origin);
  return WriteWholeFile(DiskPath(root_, name), bytes, error);
}

bool OutputTree::Reserve(const std::string& name, const std::string& origin, std::string* error) {
  return Claim(name, origin, error);
}

bool OutputTree::Claim(const std::string& name, const std::string& origin, std::string* error) {
  std::string why;
  if (!CheckResourceName(name, &why)) {
    *error = origin + ": \"" + name + "\": " + why;
    return false;
  }
  auto dup = claimed_.find(name);
  if (dup != claimed_.end()) {
    *error = origin + ": \"" + name + "\" is also made by " + dup->second;
    return false;
  }
  // The name and each of its folders must not differ only in case from one made before.
  for (size_t end = name.find('\\'); ; end = name.find('\\', end + 1)) {
    // Walks the prefixes: "Logo\a.png" tests "Logo", then the full name, where end is npos. After
    // that "logo\b.png" fails at "logo", since folded_ already holds "Logo" for it.
    const std::string part = name.substr(0, end);
    auto [it, fresh] = folded_.emplace(FoldCase(part), part);
    if (!fresh && it->second != part) {
      *error = origin + ": \"" + part + "\" differs only in case from \"" + it->second + "\"";
      return false;
    }
    if (end == std::string::npos) break;
  }
  claimed_.emplace(name, origin);
  return true;
}

}  // namespace datagen
