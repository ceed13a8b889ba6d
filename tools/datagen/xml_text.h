#pragma once
// Attribute values for the XML the generator writes (ASCII, no declaration, no byte-order mark).
#include <string>

namespace datagen {

inline std::string XmlAttr(const std::string& v) {
  std::string out;
  for (char c : v) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace datagen
