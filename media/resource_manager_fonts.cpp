// Fonts of "fonts\fonts.xml".
#include <tinyxml.h>

#include <cstring>

#include "media/font.h"
#include "media/resource_manager.h"

// Loads the fonts listed in an XML file into fonts_, finds them by name and fits their scale to
// the screen. LoadFonts hands each font element to LoadFont, which stores an entry only once its
// font has loaded, and then applies the element's optional attributes. When a name occurs twice
// both entries are stored, and GetFont returns the first. Callers get plain pointers, while fonts_
// owns the fonts.
CFont* CResourceManager::GetFont(const char* name) const {
  if (!name) return nullptr;
  for (const FontEntry& e : fonts_)
    if (e.name == name) return e.font.get();
  return nullptr;
}

CFont* CResourceManager::LoadFont(const char* name, const char* tex, const char* fnt, double scaleX,
                                  double scaleY) {
  if (!name || !tex || !fnt) return nullptr;
  FontEntry e;
  e.name = name;
  e.texturePath = std::string("fonts\\") + tex;
  e.fontPath = std::string("fonts\\") + fnt;
  e.font = std::make_unique<CFont>();
  if (!e.font->Load(e.fontPath.c_str(), e.texturePath.c_str())) return nullptr;  // the font frees its texture
  e.font->scaleX = scaleX;
  e.font->scaleY = scaleY;
  fonts_.push_back(std::move(e));
  return fonts_.back().font.get();
}

bool CResourceManager::LoadFonts() {
  TiXmlDocument doc;
  if (!LoadXml("fonts\\fonts.xml", &doc)) return false;
  double sx = 1, sy = 1;
  ScreenScale(&sx, &sy);
  // The font elements sit at the top level of the document with no root around them.
  for (TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (std::strcmp(el->Value(), "font") != 0) continue;
    CFont* font = LoadFont(el->Attribute("name"), el->Attribute("tex"), el->Attribute("fnt"), sx, sy);
    // A missing attribute also ends here, since LoadFont turns down null; fonts loaded before it
    // stay in fonts_.
    if (!font) return false;
    int v = 0;
    if (el->QueryIntAttribute("marginw", &v) == TIXML_SUCCESS) font->tracking = v;
    if (el->QueryIntAttribute("marginh", &v) == TIXML_SUCCESS) font->lineGap = v;
    // A negative width is ignored, as the cast would turn -1 into 4294967295.
    if (el->QueryIntAttribute("spacew", &v) == TIXML_SUCCESS && v >= 0)
      font->spaceWidth = static_cast<uint32_t>(v);
    double d = 0;
    if (el->QueryDoubleAttribute("scalew", &d) == TIXML_SUCCESS) font->scaleX = d;
  }
  return true;
}

bool CResourceManager::RescaleFonts() {
  double sx = 1, sy = 1;
  ScreenScale(&sx, &sy);
  for (FontEntry& e : fonts_) {
    e.font->scaleX = sx;
    e.font->scaleY = sy;
  }
  return true;
}
