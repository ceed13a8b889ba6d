/*
 * Turns XML attributes into numbers, handing back the caller's default when the text yields none.
 */
#include "town/town_xml.h"

#include <tinyxml.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "shell/level_sequence.h"

namespace town_xml {

int Int(const TiXmlElement& el, const char* name, int def) {
  int32_t v = 0;
  return LeadingInt(el.Attribute(name), &v) ? v : def;
}

double Double(const TiXmlElement& el, const char* name, double def) {
  const char* text = el.Attribute(name);
  if (!text) return def;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // Trailing text is accepted, so "12px" gives 12; "abc" leaves end at the start and "1e999"
  // overflows to infinity, so both give the default.
  return end != text && std::isfinite(v) ? v : def;
}

uint32_t Colour(const TiXmlElement& el, const char* name, uint32_t def) {
  const char* text = el.Attribute(name);
  if (!text) return def;
  while (*text == ' ' || *text == '\t') ++text;
  // A "0x" needs no such step, as strtoul skips it itself in base 16.
  if (*text == '#') ++text;
  // strtoul would also take a sign; a colour has none.
  if (!std::isxdigit(static_cast<unsigned char>(*text))) return def;
  return static_cast<uint32_t>(std::strtoul(text, nullptr, 16)) & 0xFFFFFFu;
}

}  // namespace town_xml
