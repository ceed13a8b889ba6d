// Enumerating files and folders: one search at a time, shared by both operations, in byte order.
#include <algorithm>

#include "engine/qor_impl.h"
#include "platform/fs.h"

const char* Qor_Impl::ResourceEnum(const char* wildcard, bool folders) {
  if (wildcard) {
    ResourceCloseSearch();
    const std::string pattern = Resource_MakePath(wildcard);
    // Both kinds are listed, so that a search started by one operation can be continued by the other.
    for (const bool kind : {false, true}) {
      plat::fs::DirScan scan;
      if (!scan.Start(pattern, kind)) continue;
      std::string name;
      while (scan.Next(&name)) search_.push_back({name, kind});
    }
    std::sort(search_.begin(), search_.end(),
              [](const SearchEntry& a, const SearchEntry& b) { return a.name < b.name; });
  }
  while (searchNext_ < search_.size()) {
    const SearchEntry& e = search_[searchNext_++];
    if (e.folder != folders) continue;
    searchName_ = e.name;
    return searchName_.c_str();
  }
  ResourceCloseSearch();
  return nullptr;
}

const char* Qor_Impl::Resource_EnumFiles(const char* wildcard) { return ResourceEnum(wildcard, false); }

const char* Qor_Impl::Resource_EnumFolders(const char* wildcard) { return ResourceEnum(wildcard, true); }

void Qor_Impl::ResourceCloseSearch() {
  search_.clear();
  searchNext_ = 0;
}
