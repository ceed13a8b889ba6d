// The game dialog of the match-3 screen: its file by the profile's mode, its state when a level starts,
// the tile-goal counters it carries, the limit display and the fading of met goals.
#include "match3/m3_flow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "match3/m3_templates.h"
#include "media/resource_manager.h"
#include "shell/profile_manager.h"

// Loads one of two dialog files, builds the tile-goal counters into it and then keeps the limit
// bar, its text and the met goals in step with the board. ShowGameDialogState needs the dialog
// from OpenGameDialog and a filled-in tileGoal, since it ends in CreateInterface, which lays the
// counters out from that data. The new counters read "0" until SetCounterTexts writes the real
// numbers. A counter is four elements counted from its slot's base id: tile, piece picture, frame
// and text. Apart from OpenGameDialog, the methods that write to the dialog do nothing while there
// is none.
M3Flow::M3Flow() = default;
M3Flow::~M3Flow() = default;

namespace {

// Asks the profile, not the board's own timedMode and movesLimitMode; without a profile manager
// the plain dialog file is loaded.
bool LimitModeOn() {
  return g_profileManager && (g_profileManager->IsTimedMode() || g_profileManager->IsMovesLimitMode());
}

// The board effects' second pass, above the game dialog.
void RenderEffectsOverlay() {
  // The board is looked up at each call, so nothing is drawn while no board is current.
  if (CM3* board = CM3::Current()) board->RenderBoardEffectsAbove();
}

// Places of the counters: one colour, or the two slots of two colours.
struct CounterPlace {
  int counterX;
  double tileX, typeX, frameX, textX1, textX2;
};
constexpr CounterPlace kOneColour = {676, 658, 641, 685, 702, 742};
constexpr CounterPlace kTwoColours[2] = {{620, 602, 585, 630, 648, 687}, {733, 715, 698, 743, 759, 800}};
constexpr double kTileY = 10, kTypeY = 9, kFrameY = 5, kTextY1 = 19, kTextY2 = 41;
constexpr double kCounterScale = 0.3, kTextScale = 0.8;
constexpr int kLimitShiftOne = 171, kLimitShiftTwo = 175;

// Loops until the id is gone, so a rebuild cannot stack a second counter on the first.
void RemoveAll(CPicturesSet& set, int id) {
  while (set.FindElement(id)) set.RemoveElement(id);
}

// Every piece of the level clears tiles of the colour: no one piece is worth showing beside its counter.
bool EveryTypeRemoves(const CM3& board, int colour) {
  const int count = std::clamp(board.itemTypeCount, 0, kM3MaxItemTypes);
  for (int i = 0; i < count; ++i)
    if (!board.itemTypes[i].RemovesTile(colour)) return false;
  // With no piece types the loop proves nothing, so the answer is false.
  return count > 0;
}

}  // namespace

void CM3::OpenGameDialog() {
  flow.gameDialog = std::make_unique<CPicturesSet>(this);
  flow.gameDialog->Load(LimitModeOn() ? m3flow::kGameLimitsFile : m3flow::kGameFile);
  // The overlay stays off until CreateInterface, which sets it once the counters are in place.
  flow.gameDialog->SetPostRenderCallback(nullptr);
  flow.rebuildPending = false;
}

void CM3::ShowGameDialogState() {
  CPicturesSet* d = flow.gameDialog.get();
  if (!d) return;
  const bool limit = timedMode || movesLimitMode;
  for (int id : {m3flow::kLimitPanel, m3flow::kLimitBar, m3flow::kLimitText}) d->SetAlpha(id, limit ? 1.0 : 0.0);
  d->SetAlpha(m3flow::kTimedMarker, timedMode ? 1.0 : 0.0);
  d->SetAlpha(m3flow::kMovesMarker, movesLimitMode ? 1.0 : 0.0);
  d->SetText(m3flow::kLevelText, std::to_string(levelIndex).c_str());
  CreateInterface();
}

void CM3::CreateInterface() {
  CPicturesSet* d = flow.gameDialog.get();
  if (!d) return;
  // Clears the ids of every slot, not just those in use now: going from two colours to one must
  // not leave the second counter behind.
  for (int base : m3flow::kCounterBase)
    for (int k = 0; k < 4; ++k) RemoveAll(*d, base + k);
  if (!flow.counterFrame && g_resourceManager)
    flow.counterFrame = g_resourceManager->GetTexture(m3flow::kCounterFrame);
  CFont* font = g_resourceManager ? g_resourceManager->GetFont(m3flow::kCounterFont) : nullptr;

  const int colours = std::clamp(tileGoal.coloursInUse, 0, 2);
  const bool limit = timedMode || movesLimitMode;
  // The places are written for a dialog without a limit; with one, all moves left. One colour: 676
  // - 171 = 505. Two: 620 - 175 = 445 and 733 - 175 = 558.
  const int shift = !limit ? 0 : colours == 1 ? kLimitShiftOne : kLimitShiftTwo;
  for (int slot = 0; slot < colours; ++slot) {
    const CounterPlace& p = colours == 1 ? kOneColour : kTwoColours[slot];
    const int base = m3flow::kCounterBase[slot];
    tileGoal.counterX[slot] = p.counterX - shift;
    const int colour = tileGoal.colour[slot];
    // Colours count from 1, so colour 1 takes tile[0]; the check keeps the index in range.
    CTextureInfo* tile = M3ValidTileColour(colour) ? graphics.tiles.tile[colour - 1] : nullptr;
    d->AddTexture(tile, base, p.tileX - shift, kTileY, 0);
    d->SetScale(base, kCounterScale);
    const CM3ItemType* type = ItemType(tileGoal.removingType[slot]);
    if (type && !EveryTypeRemoves(*this, colour)) {
      d->AddTexture(type->picture, base + 1, p.typeX - shift, kTypeY, 0);
      d->SetScale(base + 1, kCounterScale);
    }
    d->AddTexture(flow.counterFrame, base + 2, p.frameX - shift, kFrameY, 0);
    d->AddTextCopy(font, "0", base + 3, p.textX1 - shift, kTextY1, p.textX2 - shift, kTextY2, 0);
    d->SetScale(base + 3, kTextScale);
    for (int k = 0; k < 4; ++k) d->SetShift(base + k, 0, -60, 0.5, 1.0);
  }
  d->SetPostRenderCallback(&RenderEffectsOverlay);
  // Undoes the fade-out that UpdateGoalCounters gives these elements when the coin goal is met.
  for (int id : {m3flow::kCoinText, m3flow::kCoinGoalA, m3flow::kCoinGoalB}) d->SetAlpha(id, 1.0);
}

void CM3::SetCounterTexts() {
  CPicturesSet* d = flow.gameDialog.get();
  if (!d) return;
  for (int slot = 0; slot < std::clamp(tileGoal.coloursInUse, 0, 2); ++slot)
    d->SetText(m3flow::kCounterBase[slot] + 3, std::to_string(tileGoal.remaining[slot]).c_str());
}

int CM3::MovesAllowed() const {
  const long long added = g_profileManager ? g_profileManager->GetAddedMoves() : 0;
  // Summed as long long and clamped before the cast, so a huge number of added moves cannot
  // overflow int.
  return static_cast<int>(std::clamp(added + MovesLimit, -1000000000LL, 1000000000LL));
}

double CM3::TimeAllowed() const {
  const double added = g_profileManager ? g_profileManager->GetAddedTime() : 0;
  return added + TimeLimit;
}

// The moves limit wins if both modes are set; with neither, the text is empty.
void CM3::LimitDisplay(double* progress, std::string* text) const {
  double p = 0;
  text->clear();
  if (movesLimitMode) {
    const int allowed = MovesAllowed();
    p = allowed > 0 ? static_cast<double>(movesMade) / allowed : 1.0;
    *text = std::to_string(std::clamp(MovesLeft(), 0, 1000));
  } else if (timedMode) {
    const double allowed = TimeAllowed();
    p = allowed > 0 ? elapsed / allowed : 1.0;
    const double left = std::clamp(TimeLeft(), 0.0, 10000.0);
    // Whole seconds, rounded down: 75.9 left shows as "1:15".
    const int seconds = static_cast<int>(left);
    *text = M3FormatNumbers("%d:%02d", {seconds / 60, seconds % 60});
  }
  // Must come before the clamp, which would let a NaN through.
  if (!std::isfinite(p)) p = 1.0;
  p = std::clamp(p, 0.0, 1.0);
  // A failed level shows the limit as used up, whatever the text says is left.
  if (flow.failed) p = 1.0;
  *progress = p;
}

void CM3::UpdateLimitDisplay() {
  if (!flow.gameDialog) return;
  double progress = 0;
  std::string text;
  LimitDisplay(&progress, &text);
  // The bar shows what remains: 5 of 20 moves made gives progress 0.25 and a bar cut at 0.75.
  flow.gameDialog->SetSubRect(m3flow::kLimitBar, 0, 1.0 - progress, 0, 1.0);
  flow.gameDialog->SetText(m3flow::kLimitText, text.c_str());
}

void CM3::UpdateGoalCounters(double dt) {
  CPicturesSet* d = flow.gameDialog.get();
  if (!d) return;
  for (int slot = 0; slot < 2; ++slot) {
    const int colour = tileGoal.colour[slot];
    // Slots with colour 0 or -1 have no goal. A fade of 1.0 marks a counter already sent off, so
    // FadeOutElement is called once, about half a second after the last tile.
    if (colour == 0 || colour == -1 || tileGoal.remaining[slot] != 0 || tileGoal.fade[slot] >= 1.0) continue;
    tileGoal.fade[slot] += 2 * dt;
    if (tileGoal.fade[slot] < 1.0) continue;
    tileGoal.fade[slot] = 1.0;
    for (int k = 0; k < 4; ++k) d->FadeOutElement(m3flow::kCounterBase[slot] + k, 0.5);
  }
  // Same latch for the coins, where state 0 is what starts the fade.
  if (tileGoal.coinGoalState == 0 && tileGoal.coinGoalFade < 1.0) {
    tileGoal.coinGoalFade += 2 * dt;
    if (tileGoal.coinGoalFade >= 1.0) {
      tileGoal.coinGoalFade = 1.0;
      for (int id : {m3flow::kCoinText, m3flow::kCoinGoalA, m3flow::kCoinGoalB}) d->FadeOutElement(id, 0.5);
    }
  }
}
