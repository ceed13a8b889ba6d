#pragma once
// The generated data tree of the build (build/data/tree/): beside the game folder named by MV_GAME_DIR,
// else beside the test binary's folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace mvtest {

// The tree's folder with a trailing '/', or "" when there is none.
inline std::string ShippedTree() {
  namespace fs = std::filesystem;
  if (const char* game = std::getenv("MV_GAME_DIR")) {
    const fs::path p = fs::path(game) / ".." / "data" / "tree";
    if (fs::is_directory(p)) return p.lexically_normal().string() + "/";
  }
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "data" / "tree";
  return fs::is_directory(p) ? p.string() + "/" : "";
}

// The bytes of a file of the tree ("sound/x.ogg"); "" without the tree or the file.
inline std::string ShippedTreeFile(const std::string& rel) {
  const std::string tree = ShippedTree();
  if (tree.empty()) return "";
  std::ifstream in(tree + rel, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mvtest
