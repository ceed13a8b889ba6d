#pragma once
// A temporary folder for a test's fixture files, removed with everything in it at the end.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace mvtest {

class ScratchFolder {
 public:
  // Made inside `parent` (default: the system's temporary folder); the path ends with '/'.
  explicit ScratchFolder(const std::string& parent = "") {
    std::string base = parent.empty() ? std::filesystem::temp_directory_path().string() + "/" : parent;
    std::string templ = base + "mv_scratch_XXXXXX";
    if (::mkdtemp(templ.data())) path_ = templ + "/";
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view rel) const { return path_ + std::string(rel); }

  // Writes the bytes to a file below the folder, making folders on the way.
  std::string Write(std::string_view rel, std::string_view bytes) const {
    const std::string full = path_ + std::string(rel);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
  }
  std::string Read(std::string_view rel) const {
    std::ifstream in(path_ + std::string(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};

}  // namespace mvtest
