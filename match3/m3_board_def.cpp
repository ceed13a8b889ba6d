// The board layout "graph\m3\border\board_def.xml": cell size, origin, tile sets, border pictures.
#include <tinyxml.h>

#include <cstring>
#include <string>

#include "match3/m3.h"
#include "media/resource_manager.h"

namespace {

CTextureInfo* BorderPicture(const char* file) {
  // Without a resource manager the result is null, so the layout can still be read with no
  // pictures.
  if (!g_resourceManager) return nullptr;
  const std::string name = std::string("graph\\m3\\border\\") + file;
  return g_resourceManager->GetTexture(name.c_str());
}

void LoadFixedBorderPictures(M3BoardPictures& p) {
  p.tilesBack = BorderPicture("tiles_back.png");
  p.straightBorder = BorderPicture("straight_border.png");
  p.straightShortL = BorderPicture("straight_shortl.png");
  p.straightShortLR = BorderPicture("straight_shortlr.png");
  p.straightShortR = BorderPicture("straight_shortr.png");
  p.borderCorner = BorderPicture("border_corner.png");
  p.wall = BorderPicture("board_intercell_wall.png");
  p.wallShadow = BorderPicture("board_intercell_wall_shadow.png");
  p.boards = BorderPicture("board_intercell_boards.png");
  p.boardsShadow = BorderPicture("board_intercell_boards_shadow.png");
  p.stones = BorderPicture("board_intercell_stones.png");
  p.stonesShadow = BorderPicture("board_intercell_stones_shadow.png");
}

void ReadTileSet(const TiXmlElement& el, M3BoardPictures& p) {
  int n = 0;
  if (el.QueryIntAttribute("n", &n) != TIXML_SUCCESS) return;
  // Sets are numbered from 1 in the file, so n = 1 fills sets[0]. A number out of range is dropped
  // before it can index the array.
  if (n < 1 || n > M3BoardPictures::kTileSets) return;
  const char* tile = el.Attribute("tile");
  const char* glow = el.Attribute("glow");
  const char* selected = el.Attribute("selected");
  const char* mouse = el.Attribute("mouse_highlight");
  // A set is taken whole or not at all: one missing name leaves the slot's earlier pictures as
  // they were. The check also keeps null out of the string concatenation in BorderPicture.
  if (!tile || !glow || !selected || !mouse) return;
  M3BoardPictures::TileSet& set = p.sets[n - 1];
  set.tile = BorderPicture(tile);
  set.glow = BorderPicture(glow);
  set.selected = BorderPicture(selected);
  set.mouseHighlight = BorderPicture(mouse);
}

}  // namespace

// Defaults go in first and the file overrides them, so an unreadable file or an absent attribute
// still leaves a usable layout. The result tells only whether the XML was read; the fixed border
// pictures are requested either way.
bool CM3::LoadBoardDef() {
  cellW = cellH = kM3DefaultCellSize;
  cellOriginX = cellOriginY = 0;
  TiXmlDocument doc;
  const bool read = CResourceManager::LoadXml("graph\\m3\\border\\board_def.xml", &doc);
  if (read) {
    // The elements sit side by side at the top level of the document, without a common root, and
    // may come in any order.
    for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement()) {
      if (std::strcmp(el->Value(), "Layout") == 0) {
        el->QueryIntAttribute("CellW", &cellW);
        el->QueryIntAttribute("CellH", &cellH);
        el->QueryDoubleAttribute("CellOriginX", &cellOriginX);
        el->QueryDoubleAttribute("CellOriginY", &cellOriginY);
      } else if (std::strcmp(el->Value(), "set") == 0) {
        ReadTileSet(*el, boardPictures);
      }
    }
  }
  // The point-to-cell division needs a real size.
  if (cellW <= 0 || cellW > kM3MaxCellSize) cellW = kM3DefaultCellSize;
  // Each side is checked on its own: a CellH of 0 becomes the default while a good CellW from the
  // file stays.
  if (cellH <= 0 || cellH > kM3MaxCellSize) cellH = kM3DefaultCellSize;
  LoadFixedBorderPictures(boardPictures);
  return read;
}
