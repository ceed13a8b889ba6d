// Attached zip packs: a list of archive paths and their passwords. Nothing reads from them.
#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/qor_impl.h"
#include "engine/resource_zip.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {
constexpr size_t kMaxZipPassword = 63;
}  // namespace

bool Qor_Impl::Resource_AttachPack(const char* filename, const char* password) {
  if (!filename || !*filename) return false;
  // A cut password would be a different one.
  if (password && std::strlen(password) > kMaxZipPassword) return false;
  const std::string path = Resource_MakePath(filename);
  // Paths compare without regard to case, as the packs' upper-cased paths would.
  for (const ZipPack& p : zipPacks_)
    if (plat::text::EqualsNoCaseAscii(p.path, path)) return false;
  const std::optional<std::string> found = plat::fs::ResolveNoCase(path);
  if (!found || !ZipPackOpens(*found)) return false;
  zipPacks_.insert(zipPacks_.begin(), ZipPack{path, password ? password : ""});
  return true;
}

void Qor_Impl::Resource_RemovePack(const char* filename) {
  if (!filename) return;
  const std::string path = Resource_MakePath(filename);
  const auto it = std::find_if(zipPacks_.begin(), zipPacks_.end(),
                               [&](const ZipPack& p) { return plat::text::EqualsNoCaseAscii(p.path, path); });
  if (it != zipPacks_.end()) zipPacks_.erase(it);
}

void Qor_Impl::Resource_RemoveAllPacks() { zipPacks_.clear(); }
