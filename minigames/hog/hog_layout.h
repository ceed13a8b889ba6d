#pragma once
// The hidden-object layout file "hog\layouts.xml": a `hint` element with the icons' transparency and
// one `layout` per level, naming the scene and up to 30 `picture` records (the object as hidden in the
// scene, as revealed, and its icon on the panel). The reader only reads; CHog loads the pictures.
#include <string>
#include <vector>

#include "minigames/layout_file.h"

struct HogPictureEntry {
  std::string hidden;  // the object in the scene, at (xh, yh)
  std::string open;    // the object revealed at (x, y); the hidden name when the file gives none
  std::string hintOn;  // the icon on the panel, at (hx, hy); may be empty
  int x = 0, y = 0;
  int xh = 0, yh = 0;
  int hx = 0, hy = 0;
};

struct HogLayoutData {
  double transparency = 0.5;  // the icons' alpha before their object is found
  std::string back;           // empty: the file names none
  std::vector<HogPictureEntry> pictures;
  int skippedPictures = 0;  // malformed records left out, and those beyond the limit
};

constexpr const char* kHogLayoutsFile = "hog\\layouts.xml";
constexpr int kHogMinLevel = 1, kHogMaxLevel = 10;
constexpr int kHogMaxPictures = 30;
constexpr double kHogDefaultTransparency = 0.5;

int ClampHogLevel(int level);
// "hog\<level>\<name>".
std::string HogPicturePath(int level, const std::string& name);

using HogLayoutRead = LayoutRead;

// The top-level elements in order: a `hint` sets the transparency (0.5 without `trasparency`), which
// the icons of a later layout take; every `layout` whose `level` is this level is read, a later one
// starting the records again. A `picture` without `hidden`, without `xh` or `yh`, or with a position
// present but not a whole number is left out; `x` and `y` default to `xh` and `yh` (the object is
// revealed where it hid), `hx` and `hy` to 0. Pictures beyond the 30th kept are left out.
HogLayoutRead ReadHogLayout(const TiXmlDocument& doc, int level, HogLayoutData* out);
// The same from the layout file through the resource road.
HogLayoutRead LoadHogLayout(int level, HogLayoutData* out);
