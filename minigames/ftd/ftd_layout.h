#pragma once
// The find-the-difference layout file "ftd\layouts.xml": top-level `layout` elements, one per level,
// each naming the background picture and up to 30 `picture` records (the patches that make the
// differences, and coin records that show on both halves). The reader only reads; CFtd loads the
// pictures.
#include <string>
#include <vector>

#include "minigames/layout_file.h"

struct FtdPictureEntry {
  bool coin = false;
  std::string hidden;  // the patch, as the file names it
  std::string open;    // coin records only
  int x = 0, y = 0;    // kept, unused
  int xh = 0, yh = 0;  // top-left of the patch on the left half
};

struct FtdLayoutData {
  std::string back;  // empty: the file names none
  std::vector<FtdPictureEntry> pictures;
  int skippedPictures = 0;  // malformed records left out, and those beyond the limit
};

constexpr const char* kFtdLayoutsFile = "ftd\\layouts.xml";
constexpr int kFtdMinLevel = 1, kFtdMaxLevel = 11;
constexpr int kFtdMaxPictures = 30;

int ClampFtdLevel(int level);
// "ftd\<level>\<name>".
std::string FtdPicturePath(int level, const std::string& name);

using FtdLayoutRead = LayoutRead;

// Every top-level `layout` whose `level` is this level is read; a later one starts the records again.
// A `layout` without a readable integer level matches none. A `picture` without a `hidden` name, or
// with `xh`, `yh`, `x`, `y` or `coin` present but not an integer, or without `xh` or `yh`, is left
// out (x and y default to 0, coin to 0). Pictures beyond the 30th kept are left out.
FtdLayoutRead ReadFtdLayout(const TiXmlDocument& doc, int level, FtdLayoutData* out);
// The same from the layout file through the resource road.
FtdLayoutRead LoadFtdLayout(int level, FtdLayoutData* out);
