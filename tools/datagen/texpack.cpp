/*
 * Turns a manifest entry and its pictures into one atlas image plus the XML that tells where each
 * picture sits. ParseTexPack checks the attributes into a TexPackDesc; BuildTexPack then measures,
 * places and pastes the members and lists their rectangles. The steps are tied together by index:
 * sizes[i] and placed[i] belong to members[i].
 */
#include "tools/datagen/texpack.h"

#include <algorithm>
#include <numeric>

#include "tools/datagen/atlas.h"
#include "tools/datagen/xml_text.h"

namespace datagen {

bool ParseTexPack(const Entry& e, TexPackDesc* out, std::string* error) {
  Attrs a(e);
  if (!a.OnlyKnown({"atlas", "padding"}, error)) return false;
  TexPackDesc s;
  s.name = e.name;
  s.where = e.where;
  if (!a.Str("atlas", &s.atlas) || !a.Int("padding", 0, 64, &s.padding, error)) return false;
  // Five characters means at least one before ".png"; an empty name is refused here too.
  if (s.atlas.size() < 5 || s.atlas.compare(s.atlas.size() - 4, 4, ".png") != 0) {
    *error = e.where + ": atlas=NAME.png is required";
    return false;
  }
  *out = s;
  return true;
}

bool BuildTexPack(const TexPackDesc& desc, const std::vector<PackMember>& members, Image* atlas,
                  std::string* xml, std::string* error) {
  if (members.empty()) {
    *error = desc.where + ": no picture names pack=" + desc.name;
    return false;
  }
  std::vector<Rect> sizes;
  for (const PackMember& m : members) sizes.push_back(Rect{0, 0, m.picture.width, m.picture.height});
  std::vector<Rect> placed;
  int w = 0, h = 0;
  if (!PackRects(sizes, desc.padding, &placed, &w, &h)) {
    *error = desc.where + ": the pictures do not fit one 4096 x 4096 atlas";
    return false;
  }
  *atlas = Image(w, h);
  for (size_t i = 0; i < members.size(); ++i) atlas->Paste(members[i].picture, placed[i].x, placed[i].y);

  // Indices are sorted rather than the members, so placed[i] still matches members[i] while the
  // XML comes out in name order.
  std::vector<size_t> byName(members.size());
  std::iota(byName.begin(), byName.end(), 0);
  std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return members[a].name < members[b].name; });
  *xml = "<texpack file=\"" + XmlAttr(desc.atlas) + "\">\n";
  for (size_t i : byName) {
    const Rect& r = placed[i];
    *xml += "    <texture name=\"" + XmlAttr(members[i].name) + "\" x=\"" + std::to_string(r.x) + "\" y=\"" +
            std::to_string(r.y) + "\" w=\"" + std::to_string(r.w) + "\" h=\"" + std::to_string(r.h) + "\"/>\n";
  }
  *xml += "</texpack>\n";
  return true;
}

}  // namespace datagen
