/*
 * Lists a game folder under backslash-separated names from two sources, the loose files on disk
 * and the pack's directory, and compares those names without regard to case. ListShippedFiles
 * fills both sets, and the other functions work on their union. Names keep their exact case;
 * lower-case spellings serve only as comparison keys.
 */
#include "data/shipped_files.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/fs.h"

namespace mvtest {

// Changes ASCII letters only, whatever the locale; other bytes pass through.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<std::string> ShippedFiles::All() const {
  std::set<std::string> all = loose;
  for (const auto& [name, entry] : pack) all.insert(name);
  return {all.begin(), all.end()};
}

// Returns the first match in sorted order, which may be `name` itself, or "" when there is none.
std::string ShippedFiles::SameButCase(const std::string& name) const {
  const std::string want = Lower(name);
  for (const std::string& n : All())
    if (Lower(n) == want) return n;
  return "";
}

ShippedFiles ListShippedFiles(const std::string& folder, std::vector<std::string>* problems) {
  namespace stdfs = std::filesystem;
  ShippedFiles out;
  const stdfs::path root(folder);
  std::error_code ec;
  for (stdfs::recursive_directory_iterator it(root, stdfs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string rel = it->path().lexically_relative(root).generic_string();
    std::replace(rel.begin(), rel.end(), '/', '\\');
    out.loose.insert(rel);
  }
  if (ec) problems->push_back(folder + ": cannot list the folder: " + ec.message());

  // A folder without a pack is no problem in itself: `hasPack` just stays false.
  if (!out.loose.count(CResourcePack::kFileName)) return out;
  plat::fs::MappedFile file;
  if (!file.Open((root / CResourcePack::kFileName).string()) ||
      !ReadPackDirectory(file.Data(), file.Size(), &out.pack)) {
    problems->push_back("data.bin: its directory does not read");
    return out;
  }
  out.hasPack = true;
  return out;
}

void CheckCaseClashes(const ShippedFiles& files, std::vector<std::string>* problems) {
  // Every file name and every folder above it, by its lower-case spelling.
  std::map<std::string, std::set<std::string>> spellings;
  for (const std::string& name : files.All()) {
    // 'a\b\c.png' enters 'a\' and 'a\b\' here and its full name below, so a folder clash is
    // reported once, not for each file inside.
    for (size_t at = name.find('\\'); at != std::string::npos; at = name.find('\\', at + 1))
      spellings[Lower(name.substr(0, at))].insert(name.substr(0, at) + "\\");
    spellings[Lower(name)].insert(name);
  }
  for (const auto& [lower, names] : spellings) {
    if (names.size() < 2) continue;
    std::string line = "names that differ only in case:";
    for (const std::string& n : names) line += " '" + n + "'";
    problems->push_back(line);
  }
}

}  // namespace mvtest
