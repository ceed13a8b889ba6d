#pragma once
// What the widget classes share: reading their attributes safely, holding texture references, placing
// text, drawing quads and the click sound.
#include <cstdint>

class CFont;
class CTextureInfo;
class TiXmlElement;

// One reference to a texture of the resource manager, given back when the holder goes.
class WidgetTexture {
 public:
  WidgetTexture() = default;
  ~WidgetTexture();
  WidgetTexture(const WidgetTexture&) = delete;
  WidgetTexture& operator=(const WidgetTexture&) = delete;

  // Resolves the name (null or unknown: false, nothing held).
  bool Load(const char* name);
  void Reset();
  CTextureInfo* get() const { return info_; }
  explicit operator bool() const { return info_ != nullptr; }
  const CTextureInfo* operator->() const { return info_; }

 private:
  CTextureInfo* info_ = nullptr;
};

// Horizontal 0 left, 1 center, 2 right; vertical 0 top, 1 center, 2 bottom.
enum WidgetAlign : int { kAlignNear = 0, kAlignCenter = 1, kAlignFar = 2 };

// An integer attribute: optional white space and sign, then digits (what follows is ignored), within
// the 32-bit range. False when missing or not such a number.
bool ReadIntAttribute(const TiXmlElement& el, const char* name, int* out);
// Keeps *out unless the attribute is a valid integer.
void ReadOptionalInt(const TiXmlElement& el, const char* name, int* out);
// A hexadecimal colour: the leading hexadecimal part counts (an optional "0x" after white space);
// false when no digit parses. Values beyond 32 bits saturate.
bool ParseHexColour(const char* text, uint32_t* out);
// As ParseHexColour, but only when the whole text (white space aside) is the number.
bool ParseWholeHexColour(const char* text, uint32_t* out);
// Keeps *colour unless the attribute parses.
void ReadColourAttribute(const TiXmlElement& el, const char* name, uint32_t* colour);
// "left" / "center" / "right" (or "top" / "center" / "bottom" when vertical); other texts keep *align.
void ReadAlignAttribute(const TiXmlElement& el, const char* name, bool vertical, int* align);
// The font of the attribute's name, or null.
CFont* FontAttribute(const TiXmlElement& el, const char* name);
// The texture of the attribute's name into *tex; false when missing or unresolvable.
bool TextureAttribute(const TiXmlElement& el, const char* name, WidgetTexture* tex);

// The near edge of an extent `size` placed in lo .. hi by the alignment.
double AlignIn(double lo, double hi, double size, int align);
// min(255, t / duration * 255 + 0.5 truncated), 0 below 0.
uint32_t FadeAlpha(double t, double duration);
// The colour with its alpha byte scaled by the fraction (0 .. 1).
uint32_t ScaleAlpha(uint32_t argb, double fraction);

// The texture stretched over l, t .. r, b in one vertex colour, blend mode 2; uFraction cuts the
// texture's u range from its left edge in the same proportion as the quad.
void DrawTextureRect(const CTextureInfo& tex, double l, double t, double r, double b,
                     uint32_t colour = 0xFFFFFFFFu, double uFraction = 1.0);
// An untextured quad with the colours of the corners top-left, top-right, bottom-right, bottom-left.
void DrawFlatRect(double l, double t, double r, double b, const uint32_t (&colours)[4]);

// The widgets' click ("mouse_click.ogg"), when a sound manager exists.
void PlayWidgetClick();
