// The result of a level: the level-complete dialog with its numbers and the coin transfer that finishes
// a won level into the profile, and the level-failed dialog that gives the next try more room.
#include <algorithm>
#include <cmath>
#include <string>

#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "match3/m3_templates.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "shell/profile_manager.h"
#include "shell/town_progress.h"

namespace {

// Seconds for each coin while the won coins are counted up, before the player collects them.
constexpr double kCountUpDelay = 0.07;
// Used when the dialog sets no positive transfer_down_delay of its own.
constexpr double kDefaultStepDelay = 0.03;

void MusicOff() {
  if (g_soundManager) g_soundManager->SetMusic(-1, 1500);
}

// Minutes and seconds of a time in whole seconds (not below 0).
void Clock(double seconds, int* m, int* s) {
  // The finite check comes first because a NaN would pass through the clamp, and converting it to
  // int is undefined. The upper bound of 1e9 fits an int. 125.7 seconds gives 2 and 5.
  const double whole = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e9) : 0.0;
  const int t = static_cast<int>(whole);
  *m = t / 60;
  *s = t % 60;
}

}  // namespace

void CM3::ShowLevelComplete() {
  flow.complete = std::make_unique<CPicturesSet>(this, m3flow::kDialogLayer);
  CPicturesSet* d = flow.complete.get();
  d->Load(m3flow::kCompleteFile);
  // The templates are taken from the dialog's own texts, so they must be read before the SetText
  // calls below overwrite those texts with numbers.
  flow.coinsTemplate = M3PickTemplate(d->GetText(m3flow::kCoinsText), m3flow::kCoinsTemplate, 1);
  flow.nextElementTemplate =
      M3PickTemplate(d->GetText(m3flow::kNextElementText), m3flow::kNextElementTemplate, 1);
  flow.timedTemplate = M3PickTemplate(d->GetText(m3flow::kTimedResult), m3flow::kTimedTemplate, 4);
  flow.movesTemplate = M3PickTemplate(d->GetText(m3flow::kMovesResult), m3flow::kMovesTemplate, 2);

  CProfileManager* pm = g_profileManager;
  d->SetText(m3flow::kTransferText, "0");
  d->SetText(m3flow::kCoinsText, M3FormatNumbers(flow.coinsTemplate, {pm ? pm->GetCoins() : 0}).c_str());
  UpdateCompleteProgress(0);
  if (pm && pm->IsCompleted())
    d->SetText(m3flow::kNextElementText, " ");
  else
    UpdateCoinsToNextElement(0);

  int em = 0, es = 0;
  Clock(elapsed, &em, &es);
  std::string result;
  if (timedMode) {
    int am = 0, as = 0;
    Clock(TimeAllowed(), &am, &as);
    result = M3FormatNumbers(flow.timedTemplate, {em, es, am, as});
  } else if (movesLimitMode) {
    result = M3FormatNumbers(flow.movesTemplate, {movesMade, MovesAllowed()});
  } else {
    result = M3FormatNumbers("%d:%02d", {em, es});
  }
  d->SetText(m3flow::kResultText, result.c_str());

  d->FadeIn(-1);
  if (flow.gameDialog) flow.gameDialog->Hide();

  if (pm) {
    pm->AddCombo(matchedTriples);
    bool boxesLeft = false;
    // One cell that still reports a box is enough to keep the level out of the barrel count.
    for (const auto& cell : cells) boxesLeft |= cell && cell->GetItemKind() == kM3ItemBox;
    if (hasBoxes && !boxesLeft) pm->IncBarrelLevelCompleted();
  }
  PlaySample(sounds.levelCompleteFanfares);
  MusicOff();
  // Before collecting, this field counts up from 0 to levelCoinTotal; OnCompleteMessage then sets
  // it to the total and it counts back down.
  flow.coinsToTransfer = 0;
  flow.stepTimer = 0;
}

// n is 0 when the dialog opens and 1 once the player collects. At level 5 of 20 the bar goes from
// 4/20 = 0.2 to 5/20 = 0.25. A completed profile, a missing one or an empty sequence shows a full
// bar.
void CM3::UpdateCompleteProgress(int n) {
  if (!flow.complete) return;
  double v = 1.0;
  CProfileManager* pm = g_profileManager;
  if (pm && !pm->IsCompleted()) {
    const int count = pm->Sequence().Count();
    v = count > 0 ? std::clamp(static_cast<double>(pm->GetLevel() + n - 1) / count, 0.0, 1.0) : 1.0;
  }
  flow.complete->SetSubRect(m3flow::kProgressBar, 0, v, 0, 1.0);
}

// n is the number of coins already moved. With 3 levels to go and 15 coins moved, 3 * 20 - 15
// leaves 45.
void CM3::UpdateCoinsToNextElement(int n) {
  if (!flow.complete) return;
  if (g_profileManager && g_profileManager->IsCompleted()) {
    flow.complete->SetText(m3flow::kNextElementText, "");
    return;
  }
  const int levels = g_townProgress ? g_townProgress->LevelsToNextElement() : 0;
  // Coins still missing for the next town element; never below none.
  const int missing = std::max(0, levels * m3flow::kCoinsPerLevel - n);
  flow.complete->SetText(m3flow::kNextElementText, M3FormatNumbers(flow.nextElementTemplate, {missing}).c_str());
}

// Moves at most one coin a call, in three phases: counting up until the player collects, counting
// down to 0, then a pause that ends in FinishWonLevel. Nothing advances unless the dialog's fade
// value is exactly 1.0.
void CM3::UpdateCoinTransfer(double dt) {
  CPicturesSet* d = flow.complete.get();
  if (!d || d->FadeValue() != 1.0 || flow.finished) return;
  flow.stepTimer += dt;
  double delay = d->GetCustomDouble("transfer_down_delay");
  // Written as a negation so that a NaN also falls back to the default.
  if (!(delay > 0)) delay = kDefaultStepDelay;
  if (!flow.transferStarted) delay = kCountUpDelay;
  // With the transfer started and no coins left, the step delay no longer applies, so the pause
  // below runs down by dt on every call.
  if (flow.stepTimer <= delay && (!flow.transferStarted || flow.coinsToTransfer != 0)) return;
  flow.stepTimer = 0;

  if (!flow.transferStarted) {
    if (flow.coinsToTransfer < levelCoinTotal) {
      ++flow.coinsToTransfer;
      d->SetText(m3flow::kTransferText, M3FormatNumbers("- %d", {flow.coinsToTransfer}).c_str());
      PlaySample(sounds.levelCompleteTransfer);
    }
    return;
  }
  if (flow.coinsToTransfer >= 1) {
    --flow.coinsToTransfer;
    d->SetText(m3flow::kTransferText, M3FormatNumbers("- %d", {flow.coinsToTransfer}).c_str());
    PlaySample(sounds.levelCompleteTransfer);
    // The coins moved so far go to the counter and towards the next town element.
    const int moved = levelCoinTotal - flow.coinsToTransfer;
    UpdateCoinsToNextElement(moved);
    // The profile is not credited until FinishWonLevel, so this is still the old total: 40 coins
    // with 3 moved shows 43.
    const int coins = g_profileManager ? g_profileManager->GetCoins() : 0;
    d->SetText(m3flow::kCoinsText, M3FormatNumbers(flow.coinsTemplate, {coins + moved}).c_str());
    // The dialog's pause takes effect with the last coin; the 1.0 set before that is overwritten
    // before it is ever counted down.
    flow.pause = flow.coinsToTransfer == 0 ? d->GetCustomDouble("pause_after_transfer_down") : 1.0;
    return;
  }
  flow.pause -= dt;
  if (flow.pause > 0) return;
  FinishWonLevel();
}

// Setting finished first stops UpdateCoinTransfer from paying out twice. The screen closes later:
// when the dialog has faded out, ScatterTail fades the game dialog, and EndScreen then hands these
// results to the owner.
void CM3::FinishWonLevel() {
  flow.finished = true;
  CProfileManager* pm = g_profileManager;
  // The element and the completed flag must be read before AdvanceLevel, which changes the level
  // they depend on.
  flow.houseElement = g_townProgress && pm ? g_townProgress->ElementForLevel(pm->GetLevel()) : 0;
  flow.completed = pm && pm->IsCompleted();
  // The argument is false only for a timed level finished in less than TimeLimit.
  if (pm) pm->CountGreatTiming(!(timedMode && elapsed < TimeLimit));
  if (flow.complete) flow.complete->FadeOut(-1);
  ScatterItems(false);
  if (!pm) return;
  pm->AddCoins(levelCoinTotal);
  pm->AdvanceLevel();
  pm->RecordLevelResult(levelIndex, static_cast<int>(std::clamp(elapsed, 0.0, 1e9)), movesMade);
  if (!flow.completed && pm->IsCompleted()) flow.newlyCompleted = true;
  // Reaching a town element uses up the whole balance, including the coins just added.
  if (flow.houseElement != 0) pm->SetCoins(0);
  // The record and the spent coins come after the advance's own save.
  pm->Save();
}

// The extra moves or time are granted as the dialog opens, so the profile gets them whether the
// player then retries or quits. If both limits are on, only the moves are extended.
void CM3::ShowLevelFailed() {
  CProfileManager* pm = g_profileManager;
  if (pm) pm->CountGreatTiming(true);
  flow.failed = std::make_unique<CPicturesSet>(this, m3flow::kDialogLayer);
  flow.failed->Load(m3flow::kFailedFile);
  if (movesLimitMode) {
    flow.failed->SetAlpha(m3flow::kOutOfMoves, 1.0);
    if (pm) pm->AddExtraMoves();
  } else if (timedMode) {
    flow.failed->SetAlpha(m3flow::kOutOfTime, 1.0);
    if (pm) pm->AddExtraTime();
  }
  flow.failed->FadeIn(-1);
  if (flow.gameDialog) flow.gameDialog->Hide();
  MusicOff();
}
