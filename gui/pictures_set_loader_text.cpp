// "Text" elements of picture-set files: translation, a picture in the text's place, line cutting.
#include <tinyxml.h>

#include <cmath>

#include "gui/pictures_set.h"
#include "gui/pictures_set_attributes.h"
#include "gui/pictures_set_loader.h"
#include "gui/pictures_set_text_lines.h"
#include "media/font.h"
#include "media/resource_manager.h"
#include "media/string_table.h"
#include "media/texture_info.h"

using namespace pictures_set_attr;

namespace {
// A coordinate is missing at -20000 and given above -10000. The gap lets an offset be added to a
// missing one without making it look given: -20000 + 300 is still far below the limit.
constexpr double kNotGiven = -20000;
constexpr double kGivenAbove = -10000;

// Truncation towards zero that stays defined for values beyond int.
double Trunc(double v) { return std::isfinite(v) ? std::trunc(v) : 0; }
}  // namespace

void PicturesSetLoader::Text(const TiXmlElement& el) {
  const int idIn = I(el, "id", 0);
  const char* fontName = S(el, "font");
  CFont* font = fontName && g_resourceManager ? g_resourceManager->GetFont(fontName) : nullptr;
  if (!font) return;
  const int z = I(el, "z", 0);
  double x = D(el, "x", kNotGiven);
  // x1 wins over x, which serves as its default; the same goes for y1 and y.
  x = D(el, "x1", x);
  double y = D(el, "y", kNotGiven);
  y = D(el, "y1", y);
  const double x2 = D(el, "x2", kNotGiven), y2 = D(el, "y2", kNotGiven);
  double scale = D(el, "scale", 1.0);
  const int line = I(el, "line", 0);
  const char* key = S(el, "txt");

  const char* text = key;
  int tableLineSpace = 0;
  if (key && g_stringTable) {
    const char* translated = key;
    double tableScale = 0;
    // The key goes in and its translation comes out through the same pointer. If the table has no
    // layout for it, a picture is tried, and failing that the key itself is shown as the text.
    if (g_stringTable->GetTextLayout(&translated, &tableScale, &tableLineSpace)) {
      text = translated;
      if (tableScale > 0) scale = tableScale;
    } else if (TextAsPicture(el, key, idIn, z, x, y, x2, y2)) {
      return;
    }
  }

  int id = idIn;
  if (line > 0) {
    // One element per line, all with one id, each a font line lower; a text without "y" starts at the top.
    const double top = y > kGivenAbove ? Trunc(y) : 0;
    // A whole-pixel step keeps the lines evenly spaced. With height 23.7 and top 100 they start at
    // 100, 123 and 146.
    const double step = Trunc(font->GetHeight(scale));
    const std::vector<std::string> lines = CutTextLines(text ? text : "", line);
    for (size_t k = 0; k < lines.size(); ++k) {
      // The id returned for one line is passed in for the next, which is how the lines come to
      // share it and the setters below can address them together.
      id = set_.AddTextCopy(font, nullptr, id, x, top + static_cast<double>(k) * step, x2, y2, z);
      PictureElement& e = set_.elements_.back();
      e.textCapacity = 0;
      e.ownText = lines[k];
    }
  } else {
    id = set_.AddText(font, nullptr, id, x, y, x2, y2, z);
    if (text) {
      PictureElement& e = set_.elements_.back();
      e.ownsText = true;
      e.textCapacity = 0;
      e.ownText = text;
    }
    if (I(el, "wrap", 0) != 0) set_.SetWrap(id, true);
    const int width = I(el, "width", 0);
    if (width != 0) set_.SetTextWidth(id, width);
    int lineSpace = I(el, "line_space", 0);
    // A line space from the string table overrides the file's, as the table's scale does above.
    if (tableLineSpace != 0) lineSpace = tableLineSpace;
    if (lineSpace != 0) set_.SetLineSpace(id, lineSpace);
  }
  Alpha(set_, id, el);
  RelId(set_, id, el);
  Oscillation(set_, id, el);
  // Takes the number, not the element, so that a scale from the table is not replaced by the
  // attribute.
  Scale(set_, id, scale);
  Additive(set_, id, el);
  Flash(set_, id, el);
  Shift(set_, id, el);
}

// Needs g_stringTable to be set, which Text has tested. Each false return comes before anything is
// added, so Text can go on and make a normal text element.
bool PicturesSetLoader::TextAsPicture(const TiXmlElement& el, const char* key, int idIn, int z, double x,
                                      double y, double x2, double y2) {
  int dx = 0, dy = 0;
  const char* name = g_stringTable->GetPicture(key, &dx, &dy);
  if (!name || !*name || !g_resourceManager) return false;
  CTextureInfo* picture = g_resourceManager->GetTexture(name, false);
  if (!picture) return false;
  const double px = x + dx, py = y + dy;
  const int id = set_.AddTexture(picture, idIn, px, py, z);
  double w, h;
  picture->GetSize(&w, &h);
  // Centred in the box when both edges are given, against the far edge when only that one is.
  auto place = [](double near, double far, double size, int d) {
    if (!(far > 0)) return near;
    // With near 100, far 300 and size 50 the picture starts at 175. With near missing and d 5 it
    // starts at 255; d is added there because near, which already holds the offset, is not used.
    return near > kGivenAbove ? near + (far - near) / 2 - size / 2 : far - size + d;
  };
  set_.SetPosition(id, place(px, x2, w, dx), place(py, y2, h, dy));
  Alpha(set_, id, el);
  RelId(set_, id, el);
  Oscillation(set_, id, el);
  Scale(set_, id, el);
  Additive(set_, id, el);
  Flash(set_, id, el);
  Shift(set_, id, el);
  return true;
}
