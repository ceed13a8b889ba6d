#pragma once
// Attribute reading for the town's data files. A missing or unreadable attribute keeps its default, and
// so does a number that is not finite: the files are data, not trusted.
#include <cstdint>

class TiXmlElement;

namespace town_xml {

// The leading decimal number (saturated to 32 bits).
int Int(const TiXmlElement& el, const char* name, int def);
// The leading number, when finite.
double Double(const TiXmlElement& el, const char* name, double def);
// A hexadecimal RGB colour, optionally written with a leading '#' or "0x"; bits above the low 24 are
// dropped.
uint32_t Colour(const TiXmlElement& el, const char* name, uint32_t def);

}  // namespace town_xml
