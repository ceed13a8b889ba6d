// The screen's frame: pieces and effects move, dead pieces are purged, and the board is drawn.
#include <algorithm>

#include "match3/m3.h"
#include "media/texture_info.h"

void CM3::Update(double dt) {
  if (gameSpeed > 0) dt /= gameSpeed;
  if (!levelLoaded) return;
  levelStart.inputHeld = false;
  piecesFlying = false;  // the standard pieces' flights set it again
  for (auto& cell : cells) {
    if (!cell) continue;
    if (cell->item) cell->item->Update(dt);
    if (cell->incoming) cell->incoming->Update(dt);
  }
  UpdateDying(dt);
  UpdateEffects(dt);
}

void CM3::UpdateDying(double dt) {
  // By index: an update may append to the list.
  for (size_t i = 0; i < dying.size(); ++i)
    if (dying[i] && !dying[i]->dead) dying[i]->Update(dt);
  std::erase_if(dying, [](const std::unique_ptr<CM3Item>& p) { return !p || p->dead; });
}

void CM3::UpdateEffects(double dt) {
  for (size_t i = 0; i < boardEffects.size(); ++i)
    if (boardEffects[i] && !boardEffects[i]->Update(dt)) boardEffects[i].reset();
  std::erase_if(boardEffects, [](const std::unique_ptr<CM3BoardEffect>& e) { return !e; });
  for (auto& burst : smallEffects) burst->Update(dt);
  std::erase_if(smallEffects, [](const std::unique_ptr<FragmentBurst>& b) { return b->finished; });
}

void CM3::Render() { RenderBoard(); }

void CM3::RenderBoard() {
  // Cell pictures are made at twice their drawn size.
  constexpr double kHalf = 0.5;
  for (const auto& cell : cells) {
    if (cell && boardPictures.tilesBack)
      boardPictures.tilesBack->Render(cell->screenX - 1, cell->screenY - 1, 1.0, kHalf);
  }
  // Each cell's tile set in a checkerboard of sets 1 and 2, then its goal tile.
  for (const auto& cell : cells) {
    if (!cell) continue;
    const CTextureInfo* back = boardPictures.sets[(cell->x + cell->y) % 2].tile;
    if (back) back->Render(cell->screenX + 1, cell->screenY + 1, 1.0, kHalf);
    if (!cell->tile.present || !M3ValidTileColour(cell->tile.colour)) continue;
    const CTextureInfo* tile = graphics.tiles.tile[cell->tile.colour - 1];
    if (tile) tile->Render(cell->screenX - 1, cell->screenY - 1, cell->tile.opacity, kHalf);
  }
  for (const auto& cell : cells) {
    if (!cell) continue;
    for (CM3Item* piece : {cell->item.get(), cell->incoming.get()}) {
      if (!piece) continue;
      piece->RenderUnderlay(kM3LayerPieces);
      piece->Render(kM3LayerPieces);
    }
  }
  for (const auto& piece : dying) piece->Render(kM3LayerDying);
  for (const auto& burst : smallEffects) burst->Render();
}

// The board remembers the pointer; it takes no moves.
void CM3::OnMouseDown(double x, double y) {
  mouseX = x;
  mouseY = y;
}

void CM3::OnMouseUp(double x, double y) {
  mouseX = x;
  mouseY = y;
}

void CM3::OnMouseMove(double x, double y) {
  mouseX = x;
  mouseY = y;
}
