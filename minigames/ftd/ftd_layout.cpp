#include "minigames/ftd/ftd_layout.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "media/resource_manager.h"
#include "minigames/layout_int.h"

namespace {

// The record, or false when it is malformed.
bool ReadPicture(const TiXmlElement& el, FtdPictureEntry* p) {
  int coin = 0;
  if (ReadLayoutInt(el, "coin", &coin) == LayoutInt::Bad) return false;
  p->coin = coin != 0;
  const char* hidden = el.Attribute("hidden");
  if (!hidden || !*hidden) return false;
  p->hidden = hidden;
  if (p->coin) {
    if (const char* open = el.Attribute("open")) p->open = open;
  }
  if (ReadLayoutInt(el, "x", &p->x) == LayoutInt::Bad || ReadLayoutInt(el, "y", &p->y) == LayoutInt::Bad)
    return false;
  return ReadLayoutInt(el, "xh", &p->xh) == LayoutInt::Ok && ReadLayoutInt(el, "yh", &p->yh) == LayoutInt::Ok;
}

void ReadLayout(const TiXmlElement& layout, FtdLayoutData* out) {
  *out = FtdLayoutData{};
  if (const char* back = layout.Attribute("back")) out->back = back;
  for (const TiXmlElement* el = layout.FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (std::strcmp(el->Value(), "picture") != 0) continue;
    FtdPictureEntry p;
    if (static_cast<int>(out->pictures.size()) >= kFtdMaxPictures || !ReadPicture(*el, &p)) {
      ++out->skippedPictures;
      continue;
    }
    out->pictures.push_back(std::move(p));
  }
}

}  // namespace

int ClampFtdLevel(int level) { return std::clamp(level, kFtdMinLevel, kFtdMaxLevel); }

std::string FtdPicturePath(int level, const std::string& name) {
  return "ftd\\" + std::to_string(level) + "\\" + name;
}

FtdLayoutRead ReadFtdLayout(const TiXmlDocument& doc, int level, FtdLayoutData* out) {
  FtdLayoutRead result = FtdLayoutRead::NoLayout;
  for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (std::strcmp(el->Value(), "layout") != 0) continue;
    int l = 0;
    if (ReadLayoutInt(*el, "level", &l) != LayoutInt::Ok || l != level) continue;
    ReadLayout(*el, out);
    result = FtdLayoutRead::Read;
  }
  return result;
}

FtdLayoutRead LoadFtdLayout(int level, FtdLayoutData* out) {
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(kFtdLayoutsFile, &doc)) return FtdLayoutRead::NoFile;
  return ReadFtdLayout(doc, level, out);
}
