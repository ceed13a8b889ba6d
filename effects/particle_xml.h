#pragma once
// Reading the attributes of a particle description's root element "ps". Floats are read as doubles
// and stored as floats. A required attribute that is absent or not a finite number fails the read; an
// optional one keeps the value it has.
#include <optional>
#include <string>

class TiXmlDocument;
class TiXmlElement;

struct ParticleAttributes {
  const TiXmlElement* root = nullptr;
  bool ok = true;  // false once a required attribute was missing

  void Float(const char* name, float* out, bool required = true);
  void Int(const char* name, int* out, bool required = true);
  void OptionalFloat(const char* name, float* out) { Float(name, out, false); }
  void OptionalInt(const char* name, int* out) { Int(name, out, false); }
  // The attribute's text, or nothing.
  std::optional<std::string> Text(const char* name) const;
};

// The root element when it is "ps", else null.
const TiXmlElement* ParticleRoot(const TiXmlDocument& doc);
