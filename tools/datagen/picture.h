#pragma once
// A picture of the manifest: size, background, shape, fill, border and a centred label; or, in place
// of the shape, a drawing from data/art/ (source=, see art_source.h) under the same label.
#include <cstdint>
#include <string>

#include "tools/datagen/faces.h"
#include "tools/datagen/image.h"
#include "tools/datagen/manifest.h"
#include "tools/datagen/shapes.h"

namespace datagen {

struct PictureDesc {
  std::string name;  // resource name, "\" separators
  std::string where;  // manifest line, for messages
  std::string pack;  // texture-pack file the picture goes into; empty: a file of its own
  std::string source;  // "art/..." drawing that replaces the shape; empty: the shape is drawn
  bool jpeg = false;
  int quality = 90;
  int width = 0, height = 0;
  Shape shape = Shape::kRect;
  uint32_t bg = 0x00000000;
  uint32_t fill = 0xFF808080;
  uint32_t fill2 = 0;  // gradient end, checker's second colour; 0: derived from fill
  int border = 0;
  uint32_t borderColour = 0;  // 0: fill darkened
  int radius = -1;            // -1: a sixth of the shorter side
  int inset = 0;
  int left = 0;  // extra room on the left only (a pointer whose tip sits right of the edge)
  int cell = 16;
  int shade = 0;  // percent: lighter top, darker bottom
  std::string label;  // '|' breaks lines
  uint32_t labelColour = 0xFFFFFFFF;
  uint32_t shadow = 0xB0000000;  // 0: none
  int labelSize = 0;              // pixels; 0: as large as fits
  std::string labelFace = "DejaVuSans-Bold.ttf";
};

bool ParsePicture(const Entry& e, PictureDesc* out, std::string* error);
// Draws the shape, or lays `art` (the picture's size, from LoadArt) over the background when the
// picture has a source; then the label.
bool DrawPicture(const PictureDesc& desc, const Image* art, Faces* faces, Image* out, std::string* error);

}  // namespace datagen
