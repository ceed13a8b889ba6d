#pragma once
// Texture packs: pictures of the manifest placed into one atlas picture, with the pack file
//   <texpack file="ATLAS"> <texture name="..." x=".." y=".." w=".." h=".."/> ... </texpack>
#include <string>
#include <vector>

#include "tools/datagen/image.h"
#include "tools/datagen/manifest.h"

namespace datagen {

struct TexPackDesc {
  std::string name;   // the pack file, e.g. "check\pack.xml"
  std::string atlas;  // the atlas picture, e.g. "check\pack.png"
  int padding = 2;
  std::string where;
};

struct PackMember {
  std::string name;  // region name: the picture's resource name
  Image picture;
};

bool ParseTexPack(const Entry& e, TexPackDesc* out, std::string* error);
// Members are laid out tallest first; the pack file lists regions sorted by name.
bool BuildTexPack(const TexPackDesc& desc, const std::vector<PackMember>& members, Image* atlas,
                  std::string* xml, std::string* error);

}  // namespace datagen
