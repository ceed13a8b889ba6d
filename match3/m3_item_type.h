#pragma once
// One colour of a level's standard pieces, as an Item element of the level file gives it.
#include <cstdint>
#include <string>

#include "match3/m3_grid.h"

class CTextureInfo;

struct CM3ItemType {
  std::string fname;                  // "graph\m3\<fname>.png"
  double chance = 1.0;                // weight of the random pick; 0 never picked
  bool arrow = false;                 // "fig_arrow": never forms vertical lines
  int32_t remove_tile[kM3MaxItemTypes] = {};  // tile colours a match of this type removes; 0 unused
  CTextureInfo* picture = nullptr;    // the resource manager's, not owned

  // Does a match of this type remove tiles of this colour?
  bool RemovesTile(int colour) const;
};

// True exactly for the arrow type's name.
bool IsFigArrowName(const std::string& name);
