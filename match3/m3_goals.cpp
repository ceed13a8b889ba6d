// The goals of a level (every tile cleared, every coin and trunk collected) and its limits (moves or
// time), checked once a frame; the result dialog waits until the board has been still for a second.
#include <memory>

#include "effects/particle_system.h"
#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "match3/m3_board_flight.h"
#include "media/sound_sample.h"

namespace {

constexpr double kSettleSeconds = 1.0;
constexpr double kLongestWait = 3.0;

// The slot of a goal colour, -1 when it is not one.
int SlotOf(const CM3::TileGoal& goal, int colour) {
  for (int slot = 0; slot < 2; ++slot)
    if (goal.colour[slot] == colour && colour > 0) return slot;
  return -1;
}

}  // namespace

void CM3::CheckGoals(double dt) {
  tileGoal.remaining[0] = tileGoal.remaining[1] = 0;
  tileGoal.coinGoalState = 0;
  bool coinsLeft = false, trunksLeft = false, tilesLeft = false;
  for (const auto& cell : cells) {
    if (!cell) continue;
    for (const CM3Item* piece : {cell->item.get(), cell->incoming.get()}) {
      const int kind = CM3Item::GetKind(piece);
      coinsLeft |= kind == kM3ItemCoin;
      trunksLeft |= kind == kM3ItemTrunk;
    }
    if (!cell->tile.present) continue;
    tilesLeft = true;
    const int slot = SlotOf(tileGoal, cell->tile.colour);
    if (slot >= 0) ++tileGoal.remaining[slot];
  }
  // A tile on its way to its counter is not collected yet.
  for (const auto& effect : boardEffects) {
    const auto* flight = dynamic_cast<const CM3BoardFlight*>(effect.get());
    if (!flight || !flight->IsTileFlight() || flight->finished) continue;
    tilesLeft = true;
    settleTimer = 0;
    const int slot = SlotOf(tileGoal, flight->tileColour);
    if (slot >= 0 && !flight->HeadArrived()) ++tileGoal.remaining[slot];
  }
  if (coinsLeft || trunksLeft) tileGoal.coinGoalState = 1;
  SetCounterTexts();

  bool goalsMet = !coinsLeft && !trunksLeft && !tilesLeft;
  if (forceWin) goalsMet = true;
  if (goalsMet) levelOver = matchingSuspended = true;

  if (timedMode) {
    if (elapsed > TimeAllowed()) levelOver = true;
    if (!resultShown && !timeWarningPlayed && TimeLeft() < m3flow::kTimeWarningSeconds) {
      PlaySample(sounds.clickTimed);
      timeWarningPlayed = true;
    }
  }
  if (movesLimitMode && movesMade >= MovesAllowed()) levelOver = true;

  if (levelOver && (settleTimer > kSettleSeconds || timeSinceLevelOver > kLongestWait) && !resultShown &&
      NothingInTheWay() && !scatter.active) {
    resultShown = true;
    if (goalsMet) {
      won = true;
      ShowLevelComplete();
    } else {
      ShowLevelFailed();
    }
  }
  settleTimer += dt;
  if (levelOver) timeSinceLevelOver += dt;
}

bool CM3::NothingInTheWay() const { return !flow.menu && !flow.help && !flow.hint && !flow.skip; }

void CM3::StartTileEffect(CM3Cell* cell) {
  if (!cell) return;
  PlaySample(sounds.tileCollected);
  const int colour = cell->tile.colour;
  std::unique_ptr<CParticleSystem> head;
  if (M3ValidTileColour(colour) && graphics.tiles.tileFlight[colour - 1]) {
    head = std::make_unique<CParticleSystem>();
    head->Init(graphics.tiles.tileFlight[colour - 1]);
  }
  // A colour outside the goal has no counter: it flies to the middle of the counters' row.
  const int slot = SlotOf(tileGoal, colour);
  const double toX = slot >= 0 ? tileGoal.counterX[slot] : kM3BoardCentreX;
  const double fromX = cell->screenX + cellW / 2, fromY = cell->screenY + cellH / 2;
  boardEffects.push_back(CM3BoardFlight::Tile(colour, fromX, fromY, toX, 25, std::move(head)));
}
