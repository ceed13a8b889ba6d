/*
 * Turns the layout document into a list of blocks for one level: LoadMhjLayout fetches the XML and
 * ReadMhjLayout walks it, with Used choosing the top-level elements and ReadBlock judging each
 * block.
 */
#include "minigames/tiles/mhj_layout.h"

#include <tinyxml.h>

#include <cstring>

#include "media/resource_manager.h"
#include "minigames/layout_file.h"

namespace {

bool Used(const TiXmlElement& el, int level) {
  if (std::strcmp(el.Value(), "layout") != 0) return true;
  int l = 0;
  // A layout whose level cannot be read belongs to no level.
  return ReadLayoutInt(el, "level", &l) == LayoutAttr::Ok && l == level;
}

bool ReadBlock(const TiXmlElement& el, MhjLayoutBlock* b) {
  if (ReadLayoutInt(el, "x", &b->x) != LayoutAttr::Ok || ReadLayoutInt(el, "y", &b->y) != LayoutAttr::Ok ||
      ReadLayoutInt(el, "h", &b->h) != LayoutAttr::Ok)
    return false;
  // A fixed symbol that is not a number is ignored, as one outside the symbols is.
  if (ReadLayoutInt(el, "t", &b->t) != LayoutAttr::Ok) b->t = -1;
  return true;
}

}  // namespace

void ReadMhjLayout(const TiXmlDocument& doc, int level, MhjLayoutData* out) {
  *out = MhjLayoutData{};
  for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (!Used(*el, level)) continue;
    for (const TiXmlElement* b = el->FirstChildElement("block"); b; b = b->NextSiblingElement("block")) {
      MhjLayoutBlock block;
      // A bad block is counted and the reading goes on, so one faulty entry does not lose the
      // rest.
      if (ReadBlock(*b, &block))
        out->blocks.push_back(block);
      else
        ++out->skipped;
    }
  }
}

bool LoadMhjLayout(int level, MhjLayoutData* out) {
  *out = MhjLayoutData{};
  TiXmlDocument doc;
  // On failure out has already been emptied, so no blocks of an earlier level remain in it.
  if (!CResourceManager::LoadXml(kMhjLayoutFile, &doc)) return false;
  ReadMhjLayout(doc, level, out);
  return true;
}
