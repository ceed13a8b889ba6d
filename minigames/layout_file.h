#pragma once
// What the mini-game layout files share: whole-number attributes read strictly (a value that is not a
// whole decimal number within int's range is told apart from a missing one, so that a reader can leave
// out a malformed record instead of placing it at a made-up spot), the walk over the top-level
// `layout` elements of one level, and the limited list of `picture` records of a layout.
#include <tinyxml.h>

#include <functional>
#include <vector>

enum class LayoutAttr { Missing, Bad, Ok };

// Blanks around the number are allowed; *out is only written when the result is Ok.
LayoutAttr ReadLayoutInt(const TiXmlElement& el, const char* name, int* out);

enum class LayoutRead {
  Read,      // a layout of the level was read
  NoLayout,  // the file was read but holds no layout of the level
  NoFile,    // the file is missing or does not parse
};

// Visits the top-level elements in order: each `layout` whose `level` reads as this level goes to
// onLayout (a later one starts its records again), every other element to onOther when given. A
// `layout` without a readable level matches none.
LayoutRead ReadLevelLayouts(const TiXmlDocument& doc, int level,
                            const std::function<void(const TiXmlElement&)>& onLayout,
                            const std::function<void(const TiXmlElement&)>& onOther = {});

// The `picture` children of a layout, in order, that `read` accepts, while fewer than `limit` are kept;
// the ones it refuses and those beyond the limit are counted in *skipped.
template <class Entry, class Read>
void ReadLayoutPictures(const TiXmlElement& layout, int limit, Read read, std::vector<Entry>* out,
                        int* skipped) {
  for (const TiXmlElement* el = layout.FirstChildElement("picture"); el;
       el = el->NextSiblingElement("picture")) {
    Entry p;
    if (static_cast<int>(out->size()) >= limit || !read(*el, &p)) {
      ++*skipped;
      continue;
    }
    out->push_back(std::move(p));
  }
}
