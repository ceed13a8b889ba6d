#pragma once
// Checks of a loaded picture-set file shared by the tests of the shipped dialogs: nothing skipped, the
// ids a screen drives there as the right kinds and no others, pictures and fonts found, texts within
// their boxes, buttons with their glow, on the screen and apart.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>
#include <vector>

#include "gui/pictures_set.h"
#include "media/font.h"
#include "media/resource_manager.h"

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
