/*
 * Reads numeric attributes; the query's status, not the value left in v, decides between the
 * attribute and the default.
 */
#include "media/xml_attribute.h"

#include <tinyxml.h>

int IntAttribute(const TiXmlElement& el, const char* name, int def) {
  int v = def;
  return el.QueryIntAttribute(name, &v) == TIXML_SUCCESS ? v : def;
}

double DoubleAttribute(const TiXmlElement& el, const char* name, double def) {
  double v = def;
  return el.QueryDoubleAttribute(name, &v) == TIXML_SUCCESS ? v : def;
}
