/*
 * Runs the bombs, from their blink and shrinking to the sparks that reach them, and registers the
 * hooks that build bombs and button pieces from level data. A button going off calls M3SparkBombs,
 * which has each bomb of the group launch a flight into the board's effects; the flight carries
 * the target cell and the group, and while it is under way it also blocks a second spark to that
 * cell. Blinking goes through shared board state: the lit group decides which bombs StartBombBlink
 * starts, Update moves each through its states, and Render adds the glow.
 */
#include "match3/pieces/m3_bomb_item.h"

#include <algorithm>
#include <memory>

#include "effects/bezier_trail.h"
#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_board_flight.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"

namespace {

// Indexed by group - 1, as are the graphics tables, so the group has to be checked before a
// lookup.
constexpr uint32_t kSparkColour[kM3BombGroups] = {0xFFE341, 0x00FF00};

// A spark for the cell (x, y) is on its way.
bool SparkTowards(const CM3& board, int x, int y) {
  // The effects list holds other kinds of effect too, hence the cast; a flight counts only if it
  // is a bomb spark bound for exactly this cell.
  for (const auto& e : board.boardEffects) {
    const auto* f = dynamic_cast<const CM3BoardFlight*>(e.get());
    if (f && f->IsBombSpark() && f->targetX == x && f->targetY == y) return true;
  }
  return false;
}

}  // namespace

// At two units a second, a dying piece at full scale is gone after half a second. The scale is
// held at 0 so that drawing does not get a negative size.
void M3BombPieceStep(CM3Item& piece, double& scale, M3AppearFade& appear, double dt) {
  constexpr double kShrinkRate = 2.0;
  if (piece.dying) {
    scale -= kShrinkRate * dt;
    if (scale <= 0) {
      scale = 0;
      piece.dead = true;
    }
  }
  appear.Update(dt);
  // The call names the base class on purpose: a virtual call would land in the bomb's or button's
  // own Update, which calls this function, and recurse without end.
  piece.CM3Item::Update(dt);
}

void M3DrawBombPicture(const CM3& board, const CTextureInfo* pic, double x, double y, double alpha,
                       double scale, double angle, bool additive) {
  // Written as a negated comparison, the test turns away a NaN opacity as well as zero and
  // negative ones.
  if (!pic || !(alpha > 0)) return;
  const double s = kM3CellPictureScale * scale;
  // Half of the overhang is moved to each side: a picture 60 wide once scaled, in a cell 54 wide,
  // starts 3 left of the cell. A smaller picture moves inwards the same way, so a shrinking bomb
  // stays centred.
  pic->Render(x - (pic->width * s - board.cellW) / 2, y - (pic->height * s - board.cellH) / 2, alpha, s,
              angle, additive);
}

CM3BombBombButtonItem::CM3BombBombButtonItem(int g) : group(g) {
  kind = kM3ItemBombBombButton;
  rotation = (g_qor ? g_qor->Random_Int(0, 3) : 0) * kM3QuarterTurn;
}

// blinkValue has two uses: the seconds left while waiting, the brightness while rising and
// falling. A call in mid-blink starts over from the wait.
void CM3BombBombButtonItem::StartBlink(double wait) {
  blinkState = kBlinkWaiting;
  blinkValue = wait;
}

void CM3BombBombButtonItem::Update(double dt) {
  M3BombPieceStep(*this, scale, appear, dt);
  // The system needs the bomb's position, which the constructor is not given, so it starts on the
  // first update. The flag is set even if nothing could be started, so there is one attempt only.
  if (!particlesStarted) {
    particlesStarted = true;
    const CM3* board = CM3::Current();
    if (board && M3ValidBombGroup(group))
      particles = M3StartParticles(board->graphics.bombs.bombParticle[group - 1], x + board->cellW / 2,
                                   y + board->cellH / 2);
  } else if (particles) {
    particles->Update(static_cast<float>(dt));
  }
  bool keepGlow = false;
  switch (blinkState) {
    case kBlinkIdle:
      blinkValue = 0;
      break;
    case kBlinkWaiting:
      blinkValue -= dt;
      if (blinkValue <= 0) {
        blinkValue = 0;
        blinkState = kBlinkRising;
        keepGlow = true;
      }
      break;
    // The rise takes half a second and the fall a full one. The value is clamped at each turn, so
    // a long frame cannot push it past 1 or below 0.
    case kBlinkRising:
      blinkValue += 2 * dt;
      if (blinkValue >= 1.0) {
        blinkValue = 1.0;
        blinkState = kBlinkFalling;
      }
      break;
    default:
      blinkValue -= dt;
      if (blinkValue <= 0) {
        blinkValue = 0;
        blinkState = kBlinkIdle;
      }
      break;
  }
  if (!keepGlow) glow = blinkValue;
}

void CM3BombBombButtonItem::Render(int layer) {
  if (layer != 10 && layer != kM3LayerDying) return;
  if ((layer == kM3LayerDying) != dying) return;
  const CM3* board = CM3::Current();
  if (!board || !M3ValidBombGroup(group)) return;
  const M3BombGraphics& g = board->graphics.bombs;
  const double o = appear.Opacity(board);
  M3DrawBombPicture(*board, g.bombShadow, x + 5, y + 5, o * scale, scale, 0, false);
  const CM3Cell* cell = board->Cell(fromX, fromY);
  const int look = cell ? (cell->randomByte % 4) % 2 : 0;  // 0 and 2 the first picture, 1 and 3 the second
  const CTextureInfo* pic = g.bomb[group - 1][look];
  M3DrawBombPicture(*board, pic, x, y, o * scale, scale, rotation, false);
  // The glow is a second, additive copy of the same picture. It shows only while this group is the
  // lit one, even if the bomb's own blink is still running.
  if (board->bombBlink.litGroup == group)
    M3DrawBombPicture(*board, pic, x, y, glow * o * 0.5 * scale, scale, rotation, true);
  if (particles) particles->Render(static_cast<float>(o * scale));
}

// The base call comes first because the check after it reads the dying flag as that call left it;
// a bomb that is not dying gets no fragments and keeps its particles running.
void CM3BombBombButtonItem::Destroy() {
  CM3Item::Destroy();
  CM3* board = CM3::Current();
  if (!dying || !board) return;
  if (particles) particles->Stop();
  const M3FragmentSet* set =
      group == 1 ? &board->graphics.fragments.orangeBomb : &board->graphics.fragments.blueBomb;
  if (M3ValidBombGroup(group)) board->smallEffects.push_back(std::make_unique<FragmentBurst>(x, y, set));
}

void CM3BombBombButtonItem::LaunchSpark(int sx, int sy) {
  CM3* board = CM3::Current();
  if (!board || !M3ValidBombGroup(group)) return;
  // The sound is requested before the checks below, so it does not depend on a spark being
  // launched.
  PlaySample(board->sounds.buttonBombStart);
  const CM3Cell* from = board->Cell(sx, sy);
  const CM3Cell* to = board->Cell(fromX, fromY);
  // A floor button can lie under a bomb of its own group, which would give a path of no length; a
  // cell with a spark already on its way gets no second one.
  if (!from || !to || from == to || SparkTowards(*board, fromX, fromY)) return;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  M3CellCentre(board, *from, &x1, &y1);
  M3CellCentre(board, *to, &x2, &y2);
  auto spark = std::make_unique<CM3BoardFlight>();
  // The target is kept as a cell position and not as a pointer to the bomb, so the flight stays
  // valid if the bomb goes before it lands.
  spark->targetX = fromX;
  spark->targetY = fromY;
  // The group travels inside the code, as the base value plus 1 or 2.
  spark->code = CM3BoardFlight::kCodeBombSpark + group;
  spark->trail = std::make_unique<CBezierTrail>();
  // The head is optional: without a description the trail flies with no particle system at its
  // tip.
  if (ParticleDescription* head = board->graphics.bombs.bombFlight[group - 1]) {
    auto ps = std::make_unique<CParticleSystem>();
    ps->Init(head);
    spark->trail->SetHead(std::move(ps));
  }
  spark->trail->Start(x1, y1, x2, y2, kSparkColour[group - 1]);
  board->boardEffects.push_back(std::move(spark));
}

void M3SparkBombs(CM3& board, int group, int fromX, int fromY) {
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* cell = board.Cell(x, y);
      auto* bomb = cell ? M3PieceAs<CM3BombBombButtonItem>(cell->item.get(), kM3ItemBombBombButton) : nullptr;
      if (bomb && bomb->group == group) bomb->LaunchSpark(fromX, fromY);
    }
}

// A bomb marked done no longer counts, even if it is still in its cell. Button pieces poll this in
// their Update to learn when to leave.
bool M3BombsLeft(const CM3& board, int group) {
  for (const auto& cell : board.cells) {
    const auto* bomb =
        cell ? M3PieceAs<CM3BombBombButtonItem>(cell->item.get(), kM3ItemBombBombButton) : nullptr;
    if (bomb && bomb->group == group && !bomb->done) return true;
  }
  return false;
}

namespace {

// The lit group's bombs start their blink, each after its own short wait.
void StartBombBlink(CM3& board) {
  // The random waits, between 0.2 and 0.7 seconds, keep the bombs from blinking in step. Without
  // the engine no blink starts.
  for (const auto& cell : board.cells) {
    auto* bomb = cell ? M3PieceAs<CM3BombBombButtonItem>(cell->item.get(), kM3ItemBombBombButton) : nullptr;
    if (bomb && bomb->group == board.bombBlink.litGroup && g_qor)
      bomb->StartBlink(g_qor->Random_Float(0.2f, 0.7f));
  }
}

// Serves both kinds. The answer 0 stands for no group, which cannot be confused with a real one
// since groups start at 1.
int AskGroup(const CM3Item* piece, M3PieceQuestion q, int) {
  if (q != kM3AskBombGroup || !piece) return 0;
  if (const auto* bomb = M3PieceAs<CM3BombBombButtonItem>(piece, kM3ItemBombBombButton)) return bomb->group;
  if (const auto* button = M3PieceAs<CM3BombButtonItem>(piece, kM3ItemBombButton)) return button->group;
  return 0;
}

}  // namespace

void M3RegisterBombItems() {
  M3PieceKind& bomb = M3EditPieceKind(kM3ItemBombBombButton);
  bomb.make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
    if (!M3ValidBombGroup(a.BombBombButton)) return nullptr;
    return std::make_unique<CM3BombBombButtonItem>(a.BombBombButton);
  };
  bomb.ask = AskGroup;

  M3PieceKind& button = M3EditPieceKind(kM3ItemBombButton);
  button.make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
    if (!M3ValidBombGroup(a.BombButtonItem)) return nullptr;
    // The group's systems start once the piece stands in its cell (afterSetup).
    auto piece = std::make_unique<CM3BombButtonItem>();
    piece->group = a.BombButtonItem;
    return piece;
  };
  button.afterSetup = [](CM3Item& self) {
    if (auto* b = M3PieceAs<CM3BombButtonItem>(&self, kM3ItemBombButton)) b->SetGroup(b->group);
    return false;
  };
  button.ask = AskGroup;
  // Floor buttons are cell state and not pieces, yet their handler is hooked onto the button
  // piece's entry.
  button.floorButton = M3TriggerFloorButton;
  // A blast sets the button off but does not mark it done; reporting the blast as taken leaves its
  // removal to Update.
  button.blast = [](CM3&, CM3Cell&, CM3Item& self, int, int) {
    auto* b = M3PieceAs<CM3BombButtonItem>(&self, kM3ItemBombButton);
    if (!b) return kM3BlastNotHandled;
    b->Activate();
    return kM3BlastTaken;
  };

  M3BoardSteps& s = M3EditBoardSteps();
  s.reactions[kM3ReactBombButtons] = [](CM3& board, const M3Reaction& r) {
    BombButtonBoardScan(board, r.mask);
  };
  s.notices[kM3NoticeBombBlink] = StartBombBlink;
}
