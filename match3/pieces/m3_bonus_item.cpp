/*
 * Builds bonus pieces, sets them off and connects them to the board. M3RegisterBonusItem installs
 * the hooks through which the board makes, swaps, blasts and queries them. Swaps and blasts both
 * end in Activate, which either leaves a deferred mark for the match resolution or starts the
 * effect of the piece's type, once. Some effects finish later: a blast only leaves a dynamite or
 * bomb pending, and a dice asks for a reshuffle and is marked done when that ends.
 */
#include "match3/pieces/m3_bonus_item.h"

#include <climits>

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"
#include "shell/profile_manager.h"

CM3BonusItem::CM3BonusItem() {
  kind = kM3ItemBonus;
  // A random starting phase keeps neighbouring bonuses from pulsing in step.
  pulsePhase = g_qor ? g_qor->Random_Float(0, 100) : 0;
}

CM3BonusItem::~CM3BonusItem() {
  if (appearParticles) appearParticles->Stop();
  if (appearBeams) appearBeams->Stop();
  // A dynamite removed in mid-roll would otherwise leave the cells of its line blocked.
  if (rolling)
    if (CM3* board = CM3::Current()) ClearRollLine(*board);
  for (auto& e : directionEffects)
    if (e) e->Stop();
}

// A number outside 1 to 8, such as 0 or 9, becomes kBonusNone instead of being kept, so type can
// index the sound and picture tables after a simple range check.
void CM3BonusItem::SetType(int t, bool byMatch) {
  createdByMatch = byMatch;
  type = t >= kBonusDynamite && t <= kBonusRecoverable ? t : kBonusNone;
  if (type == kBonusStar) charge = 1.0;
}

CM3BonusItem* M3BonusIn(const CM3Cell* cell) {
  return M3PieceAs<CM3BonusItem>(cell ? cell->item.get() : nullptr, kM3ItemBonus);
}

// The cell at fromX, fromY may already hold another piece, so the pointer is compared before the
// cell is returned.
CM3Cell* CM3BonusItem::OwnCell() const {
  CM3* board = CM3::Current();
  CM3Cell* cell = board ? board->Cell(fromX, fromY) : nullptr;
  return cell && cell->item.get() == this ? cell : nullptr;
}

void CM3BonusItem::Destroy() { CM3Item::Destroy(); }

bool CM3BonusItem::Activate(bool deferredNow, bool fromBlast) {
  // targetColour starts at -1 and SwapCommit sets it from a standard piece, so a star that has not
  // been swapped with one does not react to a match or blast.
  if (type == kBonusStar && targetColour < 0) return false;
  // Nothing is counted or played yet: BonusFromMatches finds the mark once the delay has run out
  // and calls again with both arguments false.
  if (deferredNow) {
    deferred = true;
    return false;
  }
  // A bonus goes off once, however many neighbours or blasts reach it in the same pass.
  if (activated) return false;
  CM3* board = CM3::Current();
  // Stops at the largest value, since overflowing a signed integer is undefined.
  if (board && board->bonusUses < INT32_MAX) ++board->bonusUses;
  if (g_profileManager) g_profileManager->IncTotalBonusUsed();
  if (board) {
    // Indexed by type with an unused entry at 0. It ends at the dice, so the range check below
    // must keep the later types out.
    CSoundSample* const sounds[] = {nullptr,
                                    board->sounds.bonusStar,
                                    board->sounds.rocketStart,
                                    board->sounds.bonusM6,
                                    board->sounds.bonusM7,
                                    board->sounds.bonusShuffle};
    if (type >= kBonusDynamite && type <= kBonusDice) PlaySample(sounds[type]);
  }
  // Set before the effect runs, so that a call coming back to this piece from its own blast stops
  // at the check above.
  activated = true;
  armed = false;
  switch (type) {
    case kBonusDynamite:
      // A blast does not explode the next dynamite inside its own call; it only leaves it pending
      // with a fresh wait, so chains go off one after another.
      if (fromBlast) {
        blastPending = true;
        blastWait = 0;
      } else {
        Explode(1, false, false);
      }
      break;
    case kBonusRocket:
    case kBonusDynaBox:
      StartTypeEffect(type);
      Explode(2, fromBlast, false);
      break;
    case kBonusStar:
      // The diamond blast is only the fallback for a star that found no piece of its colour.
      if (!StartTypeEffect(kBonusStar)) Explode(2, fromBlast, false);
      break;
    case kBonusDice:
      // The dice stays on the board during the reshuffle; MarkActivatedDiceDone removes it
      // afterwards.
      if (board) board->reshuffle.forced = true;
      break;
    case kBonusStaticBomb:
    case kBonusSeven:
    case kBonusRecoverable:
      if (fromBlast) {
        blastPending = true;
        blastWait = 0;
      } else {
        Explode(2, false, false);
        if (board) PlaySample(board->sounds.bonusStar);
      }
      if (type == kBonusRecoverable) rearmTime = kRearmTime;
      break;
    default:
      break;
  }
  return true;
}

namespace {

// Makes the bonus a match leaves in a cell, with its appear effect starting from 0. Without a
// board it is still returned, only without particles and beams.
std::unique_ptr<CM3Item> MakeForCell(CM3Cell& cell, int t) {
  CM3* board = CM3::Current();
  auto bonus = std::make_unique<CM3BonusItem>();
  bonus->SetType(t, true);
  bonus->appearEffect = true;
  bonus->appearEffectTime = 0;
  double cx = 0, cy = 0;
  M3CellCentre(board, cell, &cx, &cy);
  if (board) {
    bonus->appearParticles = M3StartParticles(board->graphics.bonus.appears, cx, cy);
    bonus->appearBeams = std::make_unique<CBeamParticleSystem>();
    bonus->appearBeams->Init(board->graphics.bonus.appearsBeam);
    bonus->appearBeams->FireAt(static_cast<float>(cx), static_cast<float>(cy));
  }
  return bonus;
}

// A bonus swapped with a standard piece takes its colour and cell as the target; every swapped bonus
// is then activated once its delay has run out.
void SwapCommit(CM3Item& self, CM3Item& other) {
  CM3BonusItem* bonusPiece = M3PieceAs<CM3BonusItem>(&self, kM3ItemBonus);
  if (!bonusPiece) return;
  CM3BonusItem& bonus = *bonusPiece;
  // Swapped with anything but a standard piece, the bonus keeps its old target; for a star without
  // one, Activate then refuses.
  if (other.kind == kM3ItemStandart) {
    bonus.targetColour = static_cast<CM3StandartItem&>(other).GetColour();
    bonus.targetCellX = other.fromX;
    bonus.targetCellY = other.fromY;
  }
  if (CM3* board = CM3::Current()) M3Notify(kM3NoticeCoinHalvesTick, *board);
  bonus.Activate(true, false);
}

// A blast from another cell: dynamites, static bombs and recoverables go off (after their wait); a
// blast from a cell of the board whose bonus is a dynamite or rocket sets off that cell's floor button.
M3BlastAnswer Blast(CM3& board, CM3Cell& cell, CM3Item& self, int fromX, int fromY) {
  CM3BonusItem* bonusPiece = M3PieceAs<CM3BonusItem>(&self, kM3ItemBonus);
  if (!bonusPiece) return kM3BlastNotHandled;
  CM3BonusItem& bonus = *bonusPiece;
  // The other types stay as they are, yet the blast still counts as taken and still breaks the
  // walls around the cell.
  if (bonus.type == kBonusDynamite || bonus.type == kBonusStaticBomb || bonus.type == kBonusRecoverable)
    bonus.Activate(false, true);
  if (bonus.type < kBonusStar)
    if (CM3Cell* source = board.Cell(fromX, fromY)) source->TriggerBombButton();
  board.BreakWallsAround(cell.x, cell.y);
  return kM3BlastTaken;
}

// The dice that set a reshuffle off are used up once it ends.
void MarkActivatedDiceDone(CM3& board) {
  for (int i = 0; i < kM3CellCount; ++i) {
    CM3BonusItem* b = M3BonusIn(board.cells[i].get());
    if (b && b->type == kBonusDice && b->activated) b->done = true;
  }
}

constexpr double kSettlingTime = 3.0;

// 3 s after the level start the bonus effects' reservations go, and a falling piece of a cell that
// already holds one is deleted.
void Settle(CM3& board, double dt) {
  // Runs before the early return because the quiet timer has to go on after the start-up period is
  // over.
  UpdateQuietTimer(board, dt);
  M3Flow& f = board.flow;
  if (f.startupWatchdog >= kSettlingTime) return;
  f.startupWatchdog += dt;
  // True only in the frame that crosses 3 s, as later frames return above, so the clearing happens
  // once.
  if (f.startupWatchdog >= kSettlingTime) ClearBonusReservations(board);
}

}  // namespace

void M3RegisterBonusItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemBonus);
  k.make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
    auto bonus = std::make_unique<CM3BonusItem>();
    bonus->SetType(a.Bonus, false);
    return bonus;
  };
  k.makeForCell = MakeForCell;
  k.swapCommit = SwapCommit;
  // Questions about a piece that is not a bonus get 0, apart from kM3AskBonusTypeAvailable, which
  // is 1 for any piece. The activated question is answered for the dice alone; other bonuses give
  // 0 even after going off.
  k.ask = [](const CM3Item* piece, M3PieceQuestion q, int) -> int {
    const CM3BonusItem* b = M3PieceAs<CM3BonusItem>(piece, kM3ItemBonus);
    switch (q) {
      case kM3AskBonusType: return b ? b->type : 0;
      case kM3AskBonusActivated: return b && b->type == kBonusDice && b->activated ? 1 : 0;
      case kM3AskBonusTypeAvailable: return 1;
      default: return 0;
    }
  };
  k.click = OnBonusClick;
  k.blast = Blast;
  M3BoardSteps& s = M3EditBoardSteps();
  s.reactions[kM3ReactBonusFromMatches] = [](CM3& board, const M3Reaction& r) { BonusFromMatches(board, r.mask); };
  // A blast and a forced reaction are treated alike: either one makes the scan skip its checks for
  // a player's move and for masked pieces.
  s.reactions[kM3ReactBonuses] = [](CM3& board, const M3Reaction& r) {
    BonusBoardScan(board, r.mask, r.blast || r.force);
  };
  s.notices[kM3NoticeDiceDone] = MarkActivatedDiceDone;
  s.frameSteps[kM3FrameBonusSettling] = Settle;
}
