#pragma once
// The game's file tree as the generator writes it: resource names with "\" separators and exact
// case, stored on disk below a root folder with "/" directories.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datagen {

// A name the pack and the loose lookup can both carry: relative, "\" separated, no empty, "." or ".."
// parts, no blanks at the ends of a part, no "#" in front, printable ASCII without "/" or ":",
// at most 999 bytes.
bool CheckResourceName(const std::string& name, std::string* why);
std::filesystem::path DiskPath(const std::filesystem::path& root, const std::string& name);

class OutputTree {
 public:
  explicit OutputTree(std::filesystem::path root) : root_(std::move(root)) {}
  // Writes one file. Refuses bad names, empty files, a name given twice, and a name that differs
  // from an earlier one only in letter case (the loose lookup ignores case).
  bool Add(const std::string& name, const std::vector<uint8_t>& bytes, const std::string& origin, std::string* error);
  // Claims a name that is no file (a texture-pack region), under the same rules, so that no file
  // takes it: the game's texture cache would find one in place of the other.
  bool Reserve(const std::string& name, const std::string& origin, std::string* error);
  const std::map<std::string, std::string>& Files() const { return files_; }  // name -> origin

 private:
  bool Claim(const std::string& name, const std::string& origin, std::string* error);

  std::filesystem::path root_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::string> claimed_;  // every name given out, files and regions
  std::map<std::string, std::string> folded_;  // lower-case name -> name
};

bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error);
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes, std::string* error);

}  // namespace datagen
