/*
 * Tests a type's removal list, refusing colour 0 because unused slots hold it, and recognises the
 * arrow type by its exact name.
 */
#include "match3/m3_item_type.h"

bool CM3ItemType::RemovesTile(int colour) const {
  if (colour <= 0) return false;
  for (int32_t t : remove_tile)
    if (t == colour) return true;
  return false;
}

bool IsFigArrowName(const std::string& name) { return name == "fig_arrow"; }
