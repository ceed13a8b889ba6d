// The match-3 screen's start, its level start and its frame: the board moves, the level's clock and
// goals run, and the game dialog follows the level; the board is drawn and takes the mouse.
#include <algorithm>
#include <string>

#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "shell/profile_manager.h"

void CM3::Start(CMessage* newOwner) {
  StartBoard(newOwner);
  flow.menu.reset();
  flow.help.reset();
  flow.hint.reset();
  flow.skip.reset();
  flow.gameDialog.reset();
  OpenGameDialog();
}

void CM3::InitLevel(int level) {
  flow.houseElement = 0;
  flow.completed = flow.newlyCompleted = false;
  flow.transferStarted = flow.finished = false;
  flow.coinsToTransfer = 0;
  flow.stepTimer = flow.pause = 0;
  if (g_qor) g_qor->System_Log("InitLevel %d", level);
  CProfileManager* pm = g_profileManager;
  if (pm && (pm->IsMovesLimitMode() || pm->IsTimedMode())) pm->UseChallengeMode(true);

  // Without a usable level list there is no board; the game dialog still comes, so that its menu
  // lets the player out.
  int fileNumber = 0;
  const bool unreadable = FindLevelFileNumber(level, &fileNumber) && !LoadLevel(level);

  selection = Selection{};
  std::fill(std::begin(refillLast), std::end(refillLast), 0);
  std::fill(std::begin(refillRun), std::end(refillRun), 0);
  // The profile keeps two flags; the moves limit wins when both are set.
  movesLimitMode = pm && pm->IsMovesLimitMode();
  timedMode = pm && pm->IsTimedMode() && !movesLimitMode;

  if (CPicturesSet* d = flow.gameDialog.get()) {
    d->SetShown(false, 1.0);
    d->FadeIn(-1);
    d->Show(-1);
  }
  ShowGameDialogState();
  flow.startupWatchdog = 0;
  if (unreadable) LeaveUnreadableLevel();
}

void CM3::Update(double dt) {
  if (gameSpeed > 0) dt /= gameSpeed;
  if (flow.gameDialog)
    flow.gameDialog->SetText(m3flow::kCoinText,
                             std::to_string(std::max(0, m3flow::kCoinsPerLevel - destroyedCoins)).c_str());
  if (fireStartState == 0) fireStartState = 1;
  if (bannerState == 1) {
    bannerFade -= dt;
    if (bannerFade < 0) {
      bannerFade = 0;
      bannerState = 2;
    }
  } else if (bannerState == 3) {
    bannerFade += dt;
    if (bannerFade > 1.0) {
      bannerFade = 1.0;
      bannerState = 0;
    }
  }
  if (!levelLoaded) return;

  levelStart.inputHeld = false;
  piecesFlying = false;  // the standard pieces' flights set it again
  UpdateCells(dt);
  int groups = 0, lastGroup = 0;
  for (auto& cell : cells) {
    if (!cell) continue;
    // The floor button's group, else that of the button piece in the cell.
    int group = cell->bombButton.present && cell->bombButton.group < 3 ? cell->bombButton.group : 0;
    if (group == 0 && cell->GetItemKind() == kM3ItemBombButton)
      group = M3AskPiece(cell->item.get(), kM3AskBombGroup);
    if (group != 0 && group != lastGroup && groups < 2) {
      ++groups;
      lastGroup = group;
    }
  }
  bombBlink.groups = groups;
  // The fire sources start once no trunk is opening and they could be marked.
  if (fireStartState == 1 && !M3AskKind(kM3ItemTrunk, kM3AskTrunkOpening) &&
      M3AskKind(kM3ItemFireSource, kM3AskFireSourcesDone))
    fireStartState = 2;

  UpdateBoardRules();
  M3RunFrameStep(kM3FrameFlyers, *this, dt);
  UpdateDying(dt);
  UpdateEffects(dt);
  if (!boardEffects.empty()) settleTimer = 0;

  UpdateLevelClockAndGoals(dt);
  if (hideMoveHintRequested) {
    hideMoveHintRequested = false;
    if (flow.hint) flow.hint->CloseOnMove();
  }
  UpdateLevelStartFade(dt);
  M3RunFrameStep(kM3FrameHints, *this, dt);
  UpdateBombBlink(dt, lastGroup);
  UpdateLimitDisplay();
  UpdateScatter(dt);
  OfferSkip();
  UpdateCoinTransfer(dt);
  UpdateGoalCounters(dt);
  M3RunFrameStep(kM3FrameBonusSettling, *this, dt);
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

void CM3::UpdateLevelClockAndGoals(double dt) {
  // The clock starts with the first move or bonus and stops at the level's end and under dialogs.
  if ((movesMade > 0 || bonusUses > 0) && !resultShown && !levelOver && !flow.menu && !flow.hint &&
      !flow.help && !flow.skip) {
    elapsed += dt;
    if (g_profileManager) g_profileManager->AddTimeInLevel(dt);
  }
  if (!NothingInTheWay()) return;
  CheckGoals(dt);
  IdleHint(dt);
}

void CM3::UpdateLevelStartFade(double dt) {
  if (!levelStart.running) return;
  levelStart.progress = std::min(1.0, levelStart.progress + dt);
  if (levelStart.progress > 0.5 && !levelStart.soundPlayed) {
    PlaySample(sounds.dropFigures);
    levelStart.soundPlayed = true;
  }
  if (levelStart.progress < 1.0 || flow.skip || flow.complete) return;
  levelStart.running = false;
  if (g_soundManager) g_soundManager->SetMusic(2, 1500);
  levelStart.restarted = false;
}

void CM3::UpdateBombBlink(double dt, int lastGroup) {
  BombBlink& b = bombBlink;
  if (b.groups == 0) {
    b.glow = 0;
    return;
  }
  switch (b.state) {
    case 0:
      b.phase += dt;
      b.glow = 0;
      if (b.phase > 5.0) {
        b.state = 1;
        b.phase = 0;
        // One group stays lit; two take turns.
        b.litGroup = b.litGroup == 0 || b.groups == 1 ? lastGroup : 3 - b.litGroup;
        M3Notify(kM3NoticeBombBlink, *this);
      }
      return;
    case 1:
      b.phase = std::min(1.0, b.phase + 5 * dt);
      if (b.phase >= 1.0) b.state = 2;
      break;
    default:
      b.phase -= dt;
      if (b.phase <= 0) {
        b.phase = 0;
        b.state = 0;
      }
      break;
  }
  b.glow = b.phase;
}

void CM3::OfferSkip() {
  // Not over a result: a skip then would have nothing left to win.
  if (flow.hint || flow.help || flow.skip || flow.complete || flow.failed || resultShown || scatter.active ||
      flow.neverOfferSkip || !g_profileManager)
    return;
  if (g_profileManager->GetTimeInLevel() <= m3flow::kSkipOfferSeconds) return;
  flow.skip = std::make_unique<CPicturesSet>(this, m3flow::kDialogLayer);
  flow.skip->Load(m3flow::kSkipFile);
  flow.skip->FadeIn(-1);
}

bool CM3::FlowTakesInput() const {
  if (flow.help || flow.menu || flow.complete || flow.failed || flow.options || flow.skip) return false;
  if (flow.hint && flow.hint->HoldsInput()) return false;
  return !levelStart.running;
}

void CM3::Render() { RenderBoard(); }

void CM3::OnMouseDown(double x, double y) {
  const bool open = FlowTakesInput();
  OnBoardMouseDown(x, y, open);
  // A press anywhere brings a paused board back.
  if (open && IsInputEnabled()) ResumeFromPause();
}

void CM3::OnMouseUp(double x, double y) {
  const bool open = FlowTakesInput();
  const bool release = selection.release;
  OnBoardMouseUp(x, y, open);
  if (release && open && IsInputEnabled()) ResumeFromPause();
}

void CM3::OnMouseMove(double x, double y) {
  if (flow.help) {
    flow.help->OnMouseMove(x, y);
    return;
  }
  OnBoardMouseMove(x, y, FlowTakesInput());
}

void CM3::ResumeFromPause() {
  if (bannerState != 1 && bannerState != 2) return;
  bannerState = 3;
  if (flow.gameDialog) flow.gameDialog->Show(-1);
}
