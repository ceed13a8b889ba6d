#include "minigames/ftd/ftd_layout.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "media/resource_manager.h"

namespace {

enum class Attr { Missing, Bad, Ok };

// A whole decimal integer within int's range, blanks around it allowed.
Attr ReadInt(const TiXmlElement& el, const char* name, int* out) {
  const char* text = el.Attribute(name);
  if (!text) return Attr::Missing;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return Attr::Bad;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  if (*end != '\0') return Attr::Bad;
  *out = static_cast<int>(v);
  return Attr::Ok;
}

// The record, or false when it is malformed.
bool ReadPicture(const TiXmlElement& el, FtdPictureEntry* p) {
  int coin = 0;
  if (ReadInt(el, "coin", &coin) == Attr::Bad) return false;
  p->coin = coin != 0;
  const char* hidden = el.Attribute("hidden");
  if (!hidden || !*hidden) return false;
  p->hidden = hidden;
  if (p->coin) {
    if (const char* open = el.Attribute("open")) p->open = open;
  }
  if (ReadInt(el, "x", &p->x) == Attr::Bad || ReadInt(el, "y", &p->y) == Attr::Bad) return false;
  return ReadInt(el, "xh", &p->xh) == Attr::Ok && ReadInt(el, "yh", &p->yh) == Attr::Ok;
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
    if (ReadInt(*el, "level", &l) != Attr::Ok || l != level) continue;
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
