/*
 * Turns the layout document into the records of one level. LoadHogLayout fetches the document,
 * ReadHogLayout walks its elements, and ReadLayout and ReadPicture fill the result. The
 * transparency is held in a local during the walk, because it comes from an element outside the
 * layout.
 */
#include "minigames/hog/hog_layout.h"

#include <algorithm>
#include <cstring>

#include "media/resource_manager.h"
#include "media/xml_attribute.h"
#include "minigames/layout_file.h"

namespace {

// The record, or false when it is malformed.
bool ReadPicture(const TiXmlElement& el, HogPictureEntry* p) {
  const char* hidden = el.Attribute("hidden");
  if (!hidden || !*hidden) return false;
  p->hidden = hidden;
  const char* open = el.Attribute("open");
  // An empty name counts as absent.
  p->open = open && *open ? open : hidden;
  if (const char* icon = el.Attribute("hint_on")) p->hintOn = icon;
  if (ReadLayoutInt(el, "xh", &p->xh) != LayoutAttr::Ok || ReadLayoutInt(el, "yh", &p->yh) != LayoutAttr::Ok)
    return false;
  // Defaults go in before the optional reads: with xh = 120 and no x, the read returns Missing,
  // leaves 120 in place and the record is kept.
  p->x = p->xh;
  p->y = p->yh;
  for (auto [name, field] : {std::pair{"x", &p->x}, {"y", &p->y}, {"hx", &p->hx}, {"hy", &p->hy}})
    if (ReadLayoutInt(el, name, field) == LayoutAttr::Bad) return false;
  return true;
}

void ReadLayout(const TiXmlElement& layout, double transparency, HogLayoutData* out) {
  *out = HogLayoutData{};
  out->transparency = transparency;
  if (const char* back = layout.Attribute("back")) out->back = back;
  ReadLayoutPictures(layout, kHogMaxPictures, &ReadPicture, &out->pictures, &out->skippedPictures);
}

}  // namespace

int ClampHogLevel(int level) { return std::clamp(level, kHogMinLevel, kHogMaxLevel); }

std::string HogPicturePath(int level, const std::string& name) {
  return "hog\\" + std::to_string(level) + "\\" + name;
}

HogLayoutRead ReadHogLayout(const TiXmlDocument& doc, int level, HogLayoutData* out) {
  double transparency = kHogDefaultTransparency;
  *out = HogLayoutData{};
  const HogLayoutRead result = ReadLevelLayouts(
      doc, level, [&](const TiXmlElement& el) { ReadLayout(el, transparency, out); },
      [&](const TiXmlElement& el) {
        if (std::strcmp(el.Value(), "hint") == 0)
          transparency = DoubleAttribute(el, "trasparency", kHogDefaultTransparency);
      });
  // With no matching layout ReadLayout never ran, so the value is handed over here. After a read
  // the layout keeps the value it was given, even if another hint followed it.
  if (result != HogLayoutRead::Read) out->transparency = transparency;
  return result;
}

HogLayoutRead LoadHogLayout(int level, HogLayoutData* out) {
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(kHogLayoutsFile, &doc)) return HogLayoutRead::NoFile;
  return ReadHogLayout(doc, level, out);
}
