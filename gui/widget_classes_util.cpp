/*
 * Holds the common ground of the widget classes: strict readers for attributes, a holder for
 * texture references, and helpers for placing, fading and drawing. The readers write their output
 * only on success, which lets callers fill in a default first and ignore a failure. The drawing
 * helpers take screen positions as doubles, narrow them to float and draw nothing without a
 * graphics engine. The resource, sound and graphics globals are tested before use, as they may be
 * null.
 */
#include "gui/widget_classes_util.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/qor.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"

namespace {

// Takes a plain char, negative values included, which std::isspace does not accept.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Gives -1 for the terminating zero as well, which is what stops the loops in ParseHex at the end
// of the text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses the leading hexadecimal number; returns the first byte after it, or null when none parses.
const char* ParseHex(const char* p, uint32_t* out) {
  if (!p) return nullptr;
  while (IsSpace(*p)) ++p;
  // The prefix is skipped only if a digit follows it. A bare "0x" therefore parses as the number 0
  // and stops at the "x", which ParseHexColour accepts and ParseWholeHexColour refuses.
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) p += 2;
  if (HexDigit(*p) < 0) return nullptr;
  uint64_t v = 0;
  for (; HexDigit(*p) >= 0; ++p) {
    v = v * 16 + static_cast<uint64_t>(HexDigit(*p));
    // Held one above the 32-bit maximum, the value can take another digit without overflowing 64
    // bits, so "1FFFFFFFF" ends as 0xFFFFFFFF however many digits follow.
    if (v > 0xFFFFFFFFull) v = 0x100000000ull;  // saturates; stays small enough not to wrap
  }
  *out = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
  return p;
}

}  // namespace

WidgetTexture::~WidgetTexture() { Reset(); }

bool WidgetTexture::Load(const char* name) {
  // The old reference goes back first, so a failed load leaves the holder empty and not with its
  // former texture.
  Reset();
  if (!name || !g_resourceManager) return false;
  info_ = g_resourceManager->GetTexture(name);
  return info_ != nullptr;
}

void WidgetTexture::Reset() {
  // With the resource manager already gone there is nobody to give the reference back to, and only
  // the pointer is cleared.
  if (info_ && g_resourceManager) g_resourceManager->UnloadTexture(info_);
  info_ = nullptr;
}

bool ReadIntAttribute(const TiXmlElement& el, const char* name, int* out) {
  const char* p = el.Attribute(name);
  if (!p) return false;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // At least one digit is required after the sign, so "-" and "px" fail while " -12px" gives -12.
  if (*p < '0' || *p > '9') return false;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Stops early, before v can overflow. One above the maximum is let through because -2147483648
    // needs that magnitude; the range test below then refuses the positive 2147483648.
    if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  *out = static_cast<int>(v);
  return true;
}

void ReadOptionalInt(const TiXmlElement& el, const char* name, int* out) {
  int v = 0;
  if (ReadIntAttribute(el, name, &v)) *out = v;
}

bool ParseHexColour(const char* text, uint32_t* out) {
  uint32_t v = 0;
  if (!ParseHex(text, &v)) return false;
  *out = v;
  return true;
}

bool ParseWholeHexColour(const char* text, uint32_t* out) {
  uint32_t v = 0;
  const char* end = ParseHex(text, &v);
  if (!end) return false;
  while (IsSpace(*end)) ++end;
  if (*end) return false;
  *out = v;
  return true;
}

void ReadColourAttribute(const TiXmlElement& el, const char* name, uint32_t* colour) {
  // A missing attribute arrives as null, which ParseHex refuses, so the colour stays as it was.
  ParseHexColour(el.Attribute(name), colour);
}

void ReadAlignAttribute(const TiXmlElement& el, const char* name, bool vertical, int* align) {
  const char* t = el.Attribute(name);
  if (!t) return;
  if (std::strcmp(t, vertical ? "top" : "left") == 0) *align = kAlignNear;
  if (std::strcmp(t, "center") == 0) *align = kAlignCenter;
  if (std::strcmp(t, vertical ? "bottom" : "right") == 0) *align = kAlignFar;
}

CFont* FontAttribute(const TiXmlElement& el, const char* name) {
  const char* n = el.Attribute(name);
  return n && g_resourceManager ? g_resourceManager->GetFont(n) : nullptr;
}

bool TextureAttribute(const TiXmlElement& el, const char* name, WidgetTexture* tex) {
  return tex->Load(el.Attribute(name));
}

// In 100 .. 200 a size of 50 starts at 100, 125 or 150. The result isn't rounded, and a size
// larger than the range starts before lo when centred or far.
double AlignIn(double lo, double hi, double size, int align) {
  if (align == kAlignCenter) return (lo + hi) / 2 - size / 2;
  if (align == kAlignFar) return hi - size;
  return lo;
}

uint32_t FadeAlpha(double t, double duration) {
  // Written as negated comparisons so that NaN also gives 0, and a duration of 0 is never divided
  // by.
  if (!(t > 0) || !(duration > 0)) return 0;
  // Adding 0.5 makes the cast round to nearest; the cap comes before the cast, as t may run past
  // the duration.
  const double a = t / duration * 255.0 + 0.5;
  return a >= 255.0 ? 255u : static_cast<uint32_t>(a);
}

uint32_t ScaleAlpha(uint32_t argb, double fraction) {
  // NaN fails this test too and becomes 0, which keeps the cast below within a byte.
  if (!(fraction > 0)) fraction = 0;
  if (fraction > 1) fraction = 1;
  // The result is truncated: alpha 255 at fraction 0.5 becomes 127. The colour bytes are left
  // alone.
  const uint32_t a = static_cast<uint32_t>(static_cast<double>(argb >> 24) * fraction);
  return (a << 24) | (argb & 0x00FFFFFFu);
}

void DrawTextureRect(const CTextureInfo& tex, double l, double t, double r, double b, uint32_t colour,
                     double uFraction) {
  if (!g_qor) return;
  // Only the texture range is cut here, so the caller has to pass an r that is already narrowed. A
  // range of 0.25 .. 0.75 with uFraction 0.5 ends at 0.5.
  const float u0 = tex.tx0, u1 = static_cast<float>(tex.tx0 + (tex.tx1 - tex.tx0) * uFraction);
  const float fl = static_cast<float>(l), ft = static_cast<float>(t);
  const float fr = static_cast<float>(r), fb = static_cast<float>(b);
  QorQuad q{};
  q.v[0] = QorVertex{fl, ft, 0, colour, u0, tex.ty0};
  q.v[1] = QorVertex{fr, ft, 0, colour, u1, tex.ty0};
  q.v[2] = QorVertex{fr, fb, 0, colour, u1, tex.ty1};
  q.v[3] = QorVertex{fl, fb, 0, colour, u0, tex.ty1};
  q.tex = tex.texture;
  q.blend = QOR_BLEND_DEFAULT;
  g_qor->Gfx_RenderQuad(&q);
}

void DrawFlatRect(double l, double t, double r, double b, const uint32_t (&colours)[4]) {
  if (!g_qor) return;
  const float fl = static_cast<float>(l), ft = static_cast<float>(t);
  const float fr = static_cast<float>(r), fb = static_cast<float>(b);
  QorQuad q{};
  q.v[0] = QorVertex{fl, ft, 0, colours[0], 0, 0};
  q.v[1] = QorVertex{fr, ft, 0, colours[1], 1, 0};
  q.v[2] = QorVertex{fr, fb, 0, colours[2], 1, 1};
  q.v[3] = QorVertex{fl, fb, 0, colours[3], 0, 1};
  // Texture 0 means no texture, so the corner colours alone make the picture and blend between the
  // corners.
  q.tex = 0;
  q.blend = QOR_BLEND_DEFAULT;
  g_qor->Gfx_RenderQuad(&q);
}

void PlayWidgetClick() {
  // The sample is looked up by name at each click, so no widget has to hold on to it.
  if (g_soundManager) PlaySample(g_soundManager->GetSample("mouse_click.ogg"), 0, -1.0);
}
