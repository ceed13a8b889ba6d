// Loading resource files: the packed resource file first, else the loose file below the program folder.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/qor_impl.h"
#include "engine/resource_pack_hook.h"
#include "platform/fs.h"

namespace {

// base + name with every '\' as '/'; absolute names stand alone.
std::string FullPath(const std::string& programFolder, std::string_view name) {
  std::string out;
  if (!plat::fs::IsAbsoluteName(name)) out = programFolder;
  out.append(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

}  // namespace

void* Qor_Impl::Resource_Load(const char* filename, uint32_t* size) {
  if (size) *size = 0;
  if (!filename) {
    PostError("Can't load resource: %s", "");
    return nullptr;
  }
  // Pack entries are matched by the name exactly as given; absolute names never come from the pack.
  if (!plat::fs::IsAbsoluteName(filename)) {
    uint32_t n = 0;
    if (void* data = ExtractFromResourcePack(filename, &n)) {
      if (size) *size = n;
      return data;
    }
  }
  const std::optional<std::string> path = plat::fs::ResolveNoCase(Resource_MakePathW(filename));
  std::vector<uint8_t> bytes;
  if (path && plat::fs::ReadWholeFile(*path, &bytes, nullptr, UINT32_MAX)) {
    // An empty file still gives a buffer, so that null always means failure.
    if (void* data = std::malloc(bytes.empty() ? 1 : bytes.size())) {
      if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
      if (size) *size = static_cast<uint32_t>(bytes.size());
      return data;
    }
  }
  PostError("Can't load resource: %s", filename);
  return nullptr;
}

void Qor_Impl::Resource_Free(void* data) { std::free(data); }

std::string Qor_Impl::Resource_MakePath(const char* filename) {
  return filename ? FullPath(programFolder_, filename) : programFolder_;
}

std::string Qor_Impl::Resource_MakePathW(std::string_view filename) {
  return filename.empty() ? programFolder_ : FullPath(programFolder_, filename);
}
