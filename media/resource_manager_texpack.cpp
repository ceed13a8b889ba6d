// Texture-pack files: an atlas picture and named rectangles of it.
#include <tinyxml.h>

#include <cstring>

#include "engine/qor.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"

// Loads the atlas picture named by a texpack XML file and registers it in textures_, followed by
// an entry for each valid rectangle of it. The regions are built on the atlas's own texture
// handle, so the picture is loaded once. A failure before the atlas has loaded adds nothing. After
// that, a bad rectangle is skipped and turns the result false, but the atlas and the good regions
// stay registered.
bool CResourceManager::LoadTexPack(const char* packFile) {
  if (!packFile || !g_qor) return false;
  TiXmlDocument doc;
  if (!LoadXml(packFile, &doc)) return false;
  const TiXmlElement* root = doc.RootElement();
  if (!root || std::strcmp(root->Value(), "texpack") != 0) return false;
  const char* file = root->Attribute("file");
  if (!file) return false;
  const QorTexture atlas = g_qor->Texture_Load(file, 0, false);
  if (!atlas) return false;

  TextureEntry a;
  a.isAtlas = true;
  a.name = file;
  a.packFile = packFile;
  a.info = std::make_unique<CTextureInfo>(atlas);
  a.pinned = true;
  // Read before the move below, which leaves a.info empty.
  const long long imageW = static_cast<long long>(a.info->width),
                  imageH = static_cast<long long>(a.info->height);
  textures_.push_back(std::move(a));
  const int surfaceW = g_qor->Texture_GetWidth(atlas, false),
            surfaceH = g_qor->Texture_GetHeight(atlas, false);

  bool allRead = true;
  for (const TiXmlElement* el = root->FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (std::strcmp(el->Value(), "texture") != 0) continue;
    const char* name = el->Attribute("name");
    int x = 0, y = 0, w = 0, h = 0;
    const bool complete = name && el->QueryIntAttribute("x", &x) == TIXML_SUCCESS &&
                          el->QueryIntAttribute("y", &y) == TIXML_SUCCESS &&
                          el->QueryIntAttribute("w", &w) == TIXML_SUCCESS &&
                          el->QueryIntAttribute("h", &h) == TIXML_SUCCESS;
    // A region must lie inside the atlas picture.
    if (!complete || x < 0 || y < 0 || w <= 0 || h <= 0 || x + static_cast<long long>(w) > imageW ||
        y + static_cast<long long>(h) > imageH) {
      // With an atlas 256 wide, x 200 and w 56 just fit, while w 57 lands here. The sums are
      // 64-bit, so x 2147483647 with w 1 is refused rather than overflowing.
      allRead = false;
      continue;
    }
    TextureEntry r;
    r.isRegion = true;
    r.name = name;
    r.info = CTextureInfo::MakeRegion(atlas, x, y, w, h, surfaceW, surfaceH);
    r.pinned = true;
    textures_.push_back(std::move(r));
  }
  return allRead;
}
