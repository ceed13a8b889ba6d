/*
 * Opens a font file on first request and hands out pointers that the map keeps owning; a failed
 * open is not stored, so the next request tries again.
 */
#include "tools/datagen/faces.h"

namespace datagen {

Face* Faces::Get(const std::string& file, std::string* error) {
  auto it = open_.find(file);
  if (it != open_.end()) return it->second.get();
  // The name is joined to folder_, so it may not lead elsewhere.
  if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos) {
    *error = "font file '" + file + "' must be a plain file name";
    return nullptr;
  }
  auto face = Face::Open(folder_ + "/" + file, error);
  if (!face) return nullptr;
  return open_.emplace(file, std::move(face)).first->second.get();
}

std::vector<std::string> Faces::Paths() const {
  std::vector<std::string> out;
  for (const auto& [file, face] : open_) out.push_back(folder_ + "/" + file);
  return out;
}

}  // namespace datagen
