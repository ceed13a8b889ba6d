/*
 * Parses an attribute as a decimal int and grades it as absent, malformed or good.
 */
#include "minigames/layout_int.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

LayoutInt ReadLayoutInt(const TiXmlElement& el, const char* name, int* out) {
  const char* text = el.Attribute(name);
  if (!text) return LayoutInt::Missing;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return LayoutInt::Bad;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  // Blanks have been passed by now: "12 " ends here and is Ok, "12.5" stops at the point.
  if (*end != '\0') return LayoutInt::Bad;
  *out = static_cast<int>(v);
  return LayoutInt::Ok;
}
