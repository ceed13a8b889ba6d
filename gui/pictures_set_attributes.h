#pragma once
// Attribute reading for picture-set files and the attribute groups several elements share. A missing
// or unreadable attribute keeps its default.
#include <tinyxml.h>

#include "media/xml_attribute.h"

class CPicturesSet;

namespace pictures_set_attr {

inline double D(const TiXmlElement& el, const char* name, double def) {
  return DoubleAttribute(el, name, def);
}
inline int I(const TiXmlElement& el, const char* name, int def) { return IntAttribute(el, name, def); }
inline const char* S(const TiXmlElement& el, const char* name) { return el.Attribute(name); }

// The groups, each applied to every element with the id as its rule says. x, y: the element's place (W).
void Alpha(CPicturesSet& s, int id, const TiXmlElement& el);        // A
void RelId(CPicturesSet& s, int id, const TiXmlElement& el);        // R
void Oscillation(CPicturesSet& s, int id, const TiXmlElement& el);  // O
void Wander(CPicturesSet& s, int id, const TiXmlElement& el, double x, double y);  // W
void AutoRemove(CPicturesSet& s, int id, const TiXmlElement& el);   // AR
void Scale(CPicturesSet& s, int id, double scale);                  // S
void Scale(CPicturesSet& s, int id, const TiXmlElement& el);
void AlphaMultiplier(CPicturesSet& s, int id, const TiXmlElement& el);  // AM
void Additive(CPicturesSet& s, int id, const TiXmlElement& el);         // AD
void Angle(CPicturesSet& s, int id, const TiXmlElement& el);            // AN
void Rotating(CPicturesSet& s, int id, const TiXmlElement& el);         // RO
void Flash(CPicturesSet& s, int id, const TiXmlElement& el);            // F
void Shift(CPicturesSet& s, int id, const TiXmlElement& el);            // SH
void Active(CPicturesSet& s, int id, const TiXmlElement& el);           // AC

// "A" or "A-B" as the match-3 files write cell ranges: true for a range.
bool ParseIntRange(const char* text, int* lo, int* hi);

}  // namespace pictures_set_attr
