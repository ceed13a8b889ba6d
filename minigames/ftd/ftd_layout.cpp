/*
 * Turns one level's entry in the layout XML into an FtdLayoutData. LoadFtdLayout parses the file
 * and hands the document to ReadFtdLayout, which has ReadLevelLayouts call ReadLayout. That takes
 * the background name and passes ReadPicture on to ReadLayoutPictures, which collects the records.
 */
#include "minigames/ftd/ftd_layout.h"

#include <algorithm>

#include "media/resource_manager.h"
#include "minigames/layout_file.h"

namespace {

// The record, or false when it is malformed.
bool ReadPicture(const TiXmlElement& el, FtdPictureEntry* p) {
  int coin = 0;
  if (ReadLayoutInt(el, "coin", &coin) == LayoutAttr::Bad) return false;
  p->coin = coin != 0;
  const char* hidden = el.Attribute("hidden");
  if (!hidden || !*hidden) return false;
  p->hidden = hidden;
  // On a record that is not a coin, an open name is ignored even when present.
  if (p->coin) {
    if (const char* open = el.Attribute("open")) p->open = open;
  }
  if (ReadLayoutInt(el, "x", &p->x) == LayoutAttr::Bad || ReadLayoutInt(el, "y", &p->y) == LayoutAttr::Bad)
    return false;
  // Stricter than x and y, where only Bad rejects: without xh and yh the patch and its hit
  // rectangle would have no place.
  return ReadLayoutInt(el, "xh", &p->xh) == LayoutAttr::Ok &&
         ReadLayoutInt(el, "yh", &p->yh) == LayoutAttr::Ok;
}

void ReadLayout(const TiXmlElement& layout, FtdLayoutData* out) {
  *out = FtdLayoutData{};
  if (const char* back = layout.Attribute("back")) out->back = back;
  ReadLayoutPictures(layout, kFtdMaxPictures, &ReadPicture, &out->pictures, &out->skippedPictures);
}

}  // namespace

int ClampFtdLevel(int level) { return std::clamp(level, kFtdMinLevel, kFtdMaxLevel); }

std::string FtdPicturePath(int level, const std::string& name) {
  return "ftd\\" + std::to_string(level) + "\\" + name;
}

FtdLayoutRead ReadFtdLayout(const TiXmlDocument& doc, int level, FtdLayoutData* out) {
  return ReadLevelLayouts(doc, level, [out](const TiXmlElement& el) { ReadLayout(el, out); });
}

FtdLayoutRead LoadFtdLayout(int level, FtdLayoutData* out) {
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(kFtdLayoutsFile, &doc)) return FtdLayoutRead::NoFile;
  return ReadFtdLayout(doc, level, out);
}
