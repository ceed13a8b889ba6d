/*
 * Looks up attributes by name on one element and converts them, gathering failures of required
 * numbers in a single flag, so a caller can read a long list and test once.
 */
#include "effects/particle_xml.h"

#include <tinyxml.h>

#include <cmath>
#include <cfloat>
#include <cstring>

void ParticleAttributes::Float(const char* name, float* out, bool required) {
  // Parsed into a local, so a rejected value never reaches *out.
  double v = 0;
  // Infinities, NaN and values beyond a float's range count as no number.
  if (root && root->QueryDoubleAttribute(name, &v) == TIXML_SUCCESS && std::isfinite(v) &&
      std::fabs(v) <= FLT_MAX) {
    *out = static_cast<float>(v);
    return;
  }
  if (required) ok = false;
}

void ParticleAttributes::Int(const char* name, int* out, bool required) {
  int v = 0;
  if (root && root->QueryIntAttribute(name, &v) == TIXML_SUCCESS) {
    *out = v;
    return;
  }
  if (required) ok = false;
}

std::optional<std::string> ParticleAttributes::Text(const char* name) const {
  // A null root reads as an absent attribute, and ok is not touched: the caller has to test the
  // result itself.
  const char* v = root ? root->Attribute(name) : nullptr;
  if (!v) return std::nullopt;
  return std::string(v);
}

const TiXmlElement* ParticleRoot(const TiXmlDocument& doc) {
  const TiXmlElement* root = doc.RootElement();
  return root && std::strcmp(root->Value(), "ps") == 0 ? root : nullptr;
}
