// Starting a level: the level's file from "level\levels.xml", the read, the tile goal, the centring
// and the set-up; a level whose file cannot be read is left.
#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "engine/message_box.h"
#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "media/resource_manager.h"

namespace {
constexpr const char* kUnreadableLevelText = "This level could not be loaded. The game's data may be damaged.";
}  // namespace

bool CM3::FindLevelFileNumber(int level, int* fileNumber) {
  *fileNumber = 0;
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml("level\\levels.xml", &doc) || !doc.RootElement()) return false;
  // The ordinal counts "Level" entries only, across every "Levels" element, as the profile's
  // sequence does.
  int counter = 1;
  for (const TiXmlElement* levels = doc.FirstChildElement("Levels"); levels;
       levels = levels->NextSiblingElement("Levels")) {
    for (const TiXmlElement* el = levels->FirstChildElement(); el; el = el->NextSiblingElement()) {
      if (std::strcmp(el->Value(), "Level") != 0) continue;
      if (counter == level) {
        el->QueryIntAttribute("number", fileNumber);
        return true;
      }
      ++counter;
    }
  }
  return true;
}

bool CM3::LoadLevel(int level) {
  int fileNumber = 0;
  if (!FindLevelFileNumber(level, &fileNumber)) return true;
  levelCoinTotal = 0;
  levelFileNumber = 0;
  itemTypeCount = 0;
  for (CM3ItemType& t : itemTypes) t = CM3ItemType{};
  TimeLimit = MovesLimit = 0;
  tileGoal = TileGoal{};
  levelIndex = level;
  if (fileNumber == 0) return true;  // no such level: the board stays empty

  LoadLevelFile(fileNumber);
  // An empty board would meet every goal at the first check: it is never taken for a level.
  if (std::none_of(std::begin(cells), std::end(cells), [](const auto& c) { return c != nullptr; })) return false;
  CollectTileGoal();
  CentreBoard();
  SetupBoard();
  levelLoaded = true;
  return true;
}

void CM3::LeaveUnreadableLevel() {
  ShowErrorBox(kUnreadableLevelText, "Mirrowvale");
  // The game dialog fades out as after a quit (from shown, so that its fade-out is told), and its end
  // tells the owner, who goes back to the menu with the profile as it was. The owner is never told
  // from inside InitLevel: it is still starting this screen.
  if (flow.gameDialog) {
    flow.gameDialog->FadeIn(0);
    flow.gameDialog->Hide();
    flow.gameDialog->FadeOut(-1);
  }
}

void CM3::CollectTileGoal() {
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      const CM3Cell* cell = Cell(x, y);
      if (!cell) continue;
      const int t = cell->attr.Tiles;
      if (!M3ValidTileColour(t)) continue;  // such a cell gets no tile either
      if (tileGoal.coloursInUse >= 2) return;
      if (std::find(tileGoal.colour, tileGoal.colour + tileGoal.coloursInUse, t) !=
          tileGoal.colour + tileGoal.coloursInUse)
        continue;
      const int slot = tileGoal.coloursInUse;
      tileGoal.colour[slot] = t;
      tileGoal.fade[slot] = 0;
      tileGoal.removingType[slot] = -1;
      for (int i = 0; i < kM3MaxItemTypes; ++i)
        if (itemTypes[i].RemovesTile(t)) tileGoal.removingType[slot] = i;
      ++tileGoal.coloursInUse;
    }
  }
}

void CM3::CentreBoard() {
  int minX = kM3Columns, maxX = -1, minY = kM3Rows, maxY = -1;
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      if (!Cell(x, y)) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return;  // no cells
  cellOriginX = kM3BoardCentreX - cellW * minX - ((maxX - minX + 1) * cellW) / 2;
  cellOriginY = kM3BoardCentreY - cellH * minY - ((maxY - minY + 1) * cellH) / 2;
  for (auto& cell : cells)
    if (cell) CellToScreen(cell->x, cell->y, &cell->screenX, &cell->screenY);
}
