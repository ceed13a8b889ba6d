#pragma once
// The tile-pairs layout file "graph\pyramid\Layout.xml": top-level elements visited in order; a
// `layout` whose `level` is the level is used, and a top-level element of any other name is used for
// every level. Each `block` child gives one block: cell `x`, `y` (0..38), layer `h` (0..7) and an
// optional fixed symbol `t`. The reader only reads; the board checks the cells.
#include <vector>

class TiXmlDocument;

constexpr const char* kMhjLayoutFile = "graph\\pyramid\\Layout.xml";

struct MhjLayoutBlock {
  int x = 0, y = 0, h = 0;
  int t = -1;
};

struct MhjLayoutData {
  std::vector<MhjLayoutBlock> blocks;  // in file order
  int skipped = 0;                     // blocks without a whole x, y or h
};

void ReadMhjLayout(const TiXmlDocument& doc, int level, MhjLayoutData* out);
// The same from the layout file through the resource road; false (nothing read) when it is missing or
// does not parse.
bool LoadMhjLayout(int level, MhjLayoutData* out);
