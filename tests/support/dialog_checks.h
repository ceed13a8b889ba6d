#pragma once
// Checks of a loaded picture-set file shared by the tests of the shipped dialogs: nothing skipped, the
// ids a screen drives there as the right kinds and no others, pictures and fonts found, texts within
// their boxes, buttons with their glow, on the screen and apart; and how much of a shown dialog's
// panel a frame really shows.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "media/font.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"
#include "platform/pixels.h"

namespace mvtest {

// The elements the file lists (Custom entries are values, not elements).
inline size_t ListedElements(const char* name) {
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(name, &doc)) return 0;
  size_t n = 0;
  for (const TiXmlElement* list = doc.FirstChildElement("ElementsList"); list;
       list = list->NextSiblingElement("ElementsList"))
    for (const TiXmlElement* el = list->FirstChildElement(); el; el = el->NextSiblingElement())
      n += std::string(el->Value()) != "Custom";
  return n;
}

// Where `text` in the element's font does not fit the element's box, else "".
inline std::string TextMisfit(const PictureElement& e, std::string text) {
  const auto* font = e.font;
  const double width = e.right - e.x, height = e.bottom - e.y;
  if (e.wrap) font->WrapText(&text, e.scale, width);
  size_t lines = 1;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (font->GetStringWidth(line.c_str(), e.scale) > width) return "'" + line + "' is wider than its box";
    if (end == std::string::npos) break;
    start = end + 1;
    ++lines;
  }
  const double n = static_cast<double>(lines);
  const double block = font->GetHeight(e.scale) * n + (font->lineGap * e.scale + e.lineSpace) * (n - 1);
  return block > height ? "'" + text + "' is taller than its box" : "";
}
// The same for the text the element holds.
inline std::string TextMisfit(const PictureElement& e) { return TextMisfit(e, e.Text() ? e.Text() : ""); }

// A box in set or screen coordinates; x2 and y2 lie just outside it.
struct Rect {
  double x1, y1, x2, y2;
  bool Inside(const Rect& o) const { return x1 >= o.x1 && y1 >= o.y1 && x2 <= o.x2 && y2 <= o.y2; }
  bool Overlaps(const Rect& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

// Where a button or touch area takes clicks.
inline Rect HitRect(const PictureElement& e) {
  return {double(e.tx1), double(e.ty1), double(e.tx2), double(e.ty2)};
}

// A picture placed at (x, y); an empty box there without a picture.
inline Rect PictureRect(const CTextureInfo* p, double x, double y) {
  double w = 0, h = 0;
  if (p) p->GetSize(&w, &h);
  return {x, y, x + w, y + h};
}

// A dialog's panel is its first texture; null when it has none.
inline const PictureElement* Panel(const CPicturesSet& set) {
  for (const PictureElement& e : set.Elements())
    if (e.kind == PictureElementKind::Texture && e.Picture()) return &e;
  return nullptr;
}

// Every button lies on the dialog's panel: its pictures (the disabled one too) and where it takes clicks.
inline void ExpectButtonsOnPanel(const CPicturesSet& set) {
  const PictureElement* panel = Panel(set);
  ASSERT_NE(panel, nullptr) << "no panel";
  const Rect board = PictureRect(panel->Picture(), panel->x, panel->y);
  for (const PictureElement& e : set.Elements()) {
    if (e.kind != PictureElementKind::Button) continue;
    for (const Rect& r : {HitRect(e), PictureRect(e.Picture(), e.x, e.y), PictureRect(e.disabled, e.x, e.y)})
      EXPECT_TRUE(r.Inside(board)) << "button " << e.id << " (" << r.x1 << "," << r.y1 << ")-(" << r.x2 << ","
                                   << r.y2 << ") leaves the panel";
  }
}

// Each of `ids` is hidden by the dialog at times: it must be a button that then shows its disabled
// picture (a hidden touch area draws nothing, a button without one looks as if it took clicks).
inline void ExpectHiddenButtonsDrawn(const CPicturesSet& set, const std::vector<int>& ids) {
  for (const int id : ids) {
    const PictureElement* e = set.FindElement(id);
    ASSERT_NE(e, nullptr) << "id " << id;
    EXPECT_EQ(e->kind, PictureElementKind::Button) << "id " << id << " draws nothing when hidden";
    EXPECT_NE(e->disabled, nullptr) << "button " << id << " has no disabled picture";
  }
}

// Where an element draws, in set coordinates, before any slide: its text box (where the box has no
// right or bottom edge, as far as its text reaches), its hit rectangle or its picture.
inline Rect Place(const PictureElement& e) {
  if (e.kind == PictureElementKind::Text) {
    const CFont* font = e.font;
    const double w = font && e.Text() ? font->GetStringWidth(e.Text(), e.scale) : 0;
    const double h = font ? font->GetHeight(e.scale) : 0;
    return {e.x, e.y, e.right > -10000 ? e.right : e.x + w, e.bottom > -10000 ? e.bottom : e.y + h};
  }
  if (e.kind == PictureElementKind::Button || e.kind == PictureElementKind::Touch) return HitRect(e);
  double w = 0, h = 0;
  if (const CTextureInfo* p = e.Picture()) p->GetSize(&w, &h);
  return {e.x, e.y, e.x + w * e.scale, e.y + h * e.scale};
}

// The texels of a picture (ARGB), read from its texture while this lives; none when they cannot be.
class PictureTexels {
 public:
  explicit PictureTexels(const CTextureInfo& pic) : pic_(pic) {
    if (g_qor) texels_ = g_qor->Texture_Lock(pic.texture, true, 0, 0, 0, 0);
    if (texels_) pitch_ = g_qor->Texture_GetWidth(pic.texture, false);
    if (pic.isRegion) {
      u0_ = static_cast<int>(pic.x);
      v0_ = static_cast<int>(pic.y);
    }
  }
  ~PictureTexels() {
    if (texels_) g_qor->Texture_Unlock(pic_.texture);
  }
  PictureTexels(const PictureTexels&) = delete;
  PictureTexels& operator=(const PictureTexels&) = delete;

  bool Read() const { return texels_ != nullptr; }
  int W() const { return static_cast<int>(pic_.width); }
  int H() const { return static_cast<int>(pic_.height); }
  uint32_t At(int u, int v) const { return texels_[static_cast<size_t>(v0_ + v) * pitch_ + u0_ + u]; }

 private:
  const CTextureInfo& pic_;
  const uint32_t* texels_ = nullptr;
  int pitch_ = 0, u0_ = 0, v0_ = 0;
};

// The box of a picture's texels that can be seen (alpha above a quarter), in picture pixels; the whole
// picture when its texels cannot be read, an empty box when none can be seen.
inline Rect OpaqueBounds(const CTextureInfo& pic) {
  const PictureTexels t(pic);
  if (!t.Read()) return {0, 0, pic.width, pic.height};
  Rect r{1e9, 1e9, 0, 0};
  for (int v = 0; v < t.H(); ++v)
    for (int u = 0; u < t.W(); ++u)
      if ((t.At(u, v) >> 24) > 0x40) r = {std::min<double>(r.x1, u), std::min<double>(r.y1, v),
                                          std::max<double>(r.x2, u + 1), std::max<double>(r.y2, v + 1)};
  return r.x1 > r.x2 ? Rect{0, 0, 0, 0} : r;
}

// How much of a shown dialog's panel (the set's largest picture) a frame of the logical screen shows:
// the share of the panel's inner texels (opaque, and 6 texels or more from its outline, where the
// drawing's filtering blends) that the frame shows at the panel's place, unchanged or as a neighbouring
// texel. What is drawn over the panel is left out: the set's later elements and every element of
// `over` (sets drawn on the panel), with a margin for glows and knobs. A dialog drawn above everything
// shows about all of its panel, one drawn under the match-3 board only what the board leaves free. -1
// without a panel whose texels can be read.
inline double PanelShown(const plat::Image& frame, const CPicturesSet& set,
                         std::initializer_list<const CPicturesSet*> over = {}) {
  const std::vector<PictureElement>& els = set.Elements();
  size_t panel = els.size();
  double area = 0;
  for (size_t i = 0; i < els.size(); ++i) {
    const CTextureInfo* p = els[i].kind == PictureElementKind::Texture ? els[i].Picture() : nullptr;
    if (p && p->width * p->height * els[i].scale * els[i].scale > area) {
      panel = i;
      area = p->width * p->height * els[i].scale * els[i].scale;
    }
  }
  if (panel == els.size() || els[panel].scale != 1.0 || !g_qor) return -1;
  constexpr double kMargin = 12;
  std::vector<Rect> covers;
  auto cover = [&](const CPicturesSet& s, const PictureElement& e) {
    if (e.kind == PictureElementKind::Mask) return;
    const Rect r = Place(e);
    covers.push_back({r.x1 + s.OffsetX() - kMargin, r.y1 + s.OffsetY() - kMargin, r.x2 + s.OffsetX() + kMargin,
                      r.y2 + s.OffsetY() + kMargin});
  };
  for (size_t i = panel + 1; i < els.size(); ++i) cover(set, els[i]);
  for (const CPicturesSet* s : over)
    for (const PictureElement& e : s->Elements()) cover(*s, e);

  const PictureTexels texels(*els[panel].Picture());
  if (!texels.Read()) return -1;
  const int left = static_cast<int>(els[panel].x + set.OffsetX()), top = static_cast<int>(els[panel].y + set.OffsetY());
  const int pw = texels.W(), ph = texels.H();
  // The inner texels: the opaque ones, worn down from the outline six times.
  std::vector<char> inner(static_cast<size_t>(pw) * ph);
  for (int v = 0; v < ph; ++v)
    for (int u = 0; u < pw; ++u) inner[static_cast<size_t>(v) * pw + u] = (texels.At(u, v) >> 24) == 0xFF;
  for (int pass = 0; pass < 6; ++pass) {
    std::vector<char> worn(inner.size(), 0);
    for (int v = 1; v + 1 < ph; ++v)
      for (int u = 1; u + 1 < pw; ++u) {
        const size_t i = static_cast<size_t>(v) * pw + u;
        worn[i] = inner[i] && inner[i - 1] && inner[i + 1] && inner[i - pw] && inner[i + pw];
      }
    inner.swap(worn);
  }
  long counted = 0, shown = 0;
  for (int v = 0; v < ph; ++v) {
    for (int u = 0; u < pw; ++u) {
      const int x = left + u, y = top + v;
      if (!inner[static_cast<size_t>(v) * pw + u] || x < 0 || y < 0 || x >= frame.w || y >= frame.h) continue;
      bool hidden = false;
      for (const Rect& r : covers) hidden = hidden || (x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2);
      if (hidden) continue;
      ++counted;
      const uint32_t f = frame.At(x, y);
      bool same = false;
      for (int dv = -1; dv <= 1 && !same; ++dv)
        for (int du = -1; du <= 1 && !same; ++du) {
          const uint32_t n = texels.At(u + du, v + dv);
          same = true;
          for (int shift = 0; shift < 24; shift += 8)
            same = same && std::abs(static_cast<int>((n >> shift) & 0xFF) - static_cast<int>((f >> shift) & 0xFF)) <= 12;
        }
      shown += same;
    }
  }
  return counted > 0 ? static_cast<double>(shown) / static_cast<double>(counted) : -1;
}

// Every element of the file made it into the set.
inline void ExpectWhole(const CPicturesSet& set, const char* name) {
  EXPECT_EQ(set.ElementCount(), ListedElements(name))
      << name << ": an element was skipped (picture or font missing)";
}

// Each id is there as its kind; a missing one is fatal (the caller wraps this in ASSERT_NO_FATAL_FAILURE).
template <class Ids>
void ExpectIdKinds(const CPicturesSet& set, const Ids& ids) {
  for (const auto& [id, kind] : ids) {
    const PictureElement* e = set.FindElement(id);
    ASSERT_NE(e, nullptr) << "id " << id;
    EXPECT_EQ(e->kind, kind) << "id " << id;
  }
}

// No element carries a positive id outside `ids`; `who` ends the message ("the menu listens for").
inline void ExpectNoOtherIds(const CPicturesSet& set, const std::map<int, PictureElementKind>& ids,
                             const char* who) {
  for (const PictureElement& e : set.Elements()) {
    if (e.id > 0) {
      EXPECT_TRUE(ids.count(e.id)) << "id " << e.id << " is not one " << who;
    }
  }
}

// Every texture has its picture and every text fits its box.
inline void ExpectPicturesAndTexts(const CPicturesSet& set) {
  for (const PictureElement& e : set.Elements()) {
    if (e.kind == PictureElementKind::Texture) {
      EXPECT_NE(e.Picture(), nullptr) << "element " << e.id;
    }
    if (e.kind == PictureElementKind::Text) {
      EXPECT_EQ(TextMisfit(e), "") << "element " << e.id;
    }
  }
}

inline void ExpectButtonsGlow(const CPicturesSet& set) {
  for (const PictureElement& e : set.Elements()) {
    if (e.kind == PictureElementKind::Button) {
      EXPECT_NE(e.glowPicture, nullptr) << "button " << e.id << " has no glow";
    }
  }
}

// Buttons take their clicks within w x h and no two take the same place.
inline void ExpectButtonsOnScreenApart(const CPicturesSet& set, double w, double h) {
  std::vector<const PictureElement*> buttons;
  for (const PictureElement& e : set.Elements()) {
    if (e.kind != PictureElementKind::Button) continue;
    EXPECT_TRUE(HitRect(e).Inside({0, 0, w, h})) << "button " << e.id;
    for (const PictureElement* other : buttons)
      EXPECT_FALSE(HitRect(e).Overlaps(HitRect(*other))) << e.id << " and " << other->id;
    buttons.push_back(&e);
  }
}

// A dialog on the 1366 x 768 screen: every element loaded, each of `ids` there as its kind and no other
// id (`who` as for ExpectNoOtherIds), pictures and texts sound, buttons lit, on the screen and apart.
// A missing id is fatal, as for ExpectIdKinds.
inline void ExpectScreenDialog(const CPicturesSet& set, const char* name,
                               const std::map<int, PictureElementKind>& ids, const char* who) {
  ExpectWhole(set, name);
  ASSERT_NO_FATAL_FAILURE(ExpectIdKinds(set, ids));
  ExpectNoOtherIds(set, ids, who);
  ExpectPicturesAndTexts(set);
  ExpectButtonsGlow(set);
  ExpectButtonsOnScreenApart(set, 1366, 768);
}

}  // namespace mvtest
