/*
 * Reads whole-number attributes strictly and walks a document's top-level elements for one level.
 * The walk uses the same reader for `level`, so a layout marked "3x" is passed over.
 */
#include "minigames/layout_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

LayoutAttr ReadLayoutInt(const TiXmlElement& el, const char* name, int* out) {
  const char* text = el.Attribute(name);
  if (!text) return LayoutAttr::Missing;
  // strtoll reports overflow through errno but never clears it; an old ERANGE would refuse a good
  // number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  // Where long long is wider than int, 3000000000 parses without ERANGE and is caught by the
  // INT_MAX test.
  if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return LayoutAttr::Bad;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  if (*end != '\0') return LayoutAttr::Bad;
  *out = static_cast<int>(v);
  return LayoutAttr::Ok;
}

LayoutRead ReadLevelLayouts(const TiXmlDocument& doc, int level,
                            const std::function<void(const TiXmlElement&)>& onLayout,
                            const std::function<void(const TiXmlElement&)>& onOther) {
  LayoutRead result = LayoutRead::NoLayout;
  for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (std::strcmp(el->Value(), "layout") != 0) {
      if (onOther) onOther(*el);
      continue;
    }
    int l = 0;
    if (ReadLayoutInt(*el, "level", &l) != LayoutAttr::Ok || l != level) continue;
    onLayout(*el);
    result = LayoutRead::Read;
  }
  return result;
}
