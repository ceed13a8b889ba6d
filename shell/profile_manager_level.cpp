#include <algorithm>
#include <vector>

#include "engine/qor.h"
#include "shell/profile_manager.h"

int CProfileManager::GetLevel() const { return Active() ? Active()->level : 1; }

const CLevelSequenceEntry& CProfileManager::CurrentEntry() const { return sequence_.At(GetLevel()); }

namespace {

int NumberIf(const CLevelSequenceEntry& e, LevelKind kind) { return e.kind == kind ? e.number : 0; }

}  // namespace

int CProfileManager::GetM3LevelNumber(int* fileNumber) const {
  const CLevelSequenceEntry& e = CurrentEntry();
  if (e.kind != LevelKind::Level) return 0;
  if (fileNumber) *fileNumber = e.fileNumber;
  return e.number;
}

int CProfileManager::GetSolitaireNumber() const { return NumberIf(CurrentEntry(), LevelKind::Solitaire); }
int CProfileManager::GetMahjongNumber() const { return NumberIf(CurrentEntry(), LevelKind::Mahjong); }
int CProfileManager::GetHogNumber() const { return NumberIf(CurrentEntry(), LevelKind::Hog); }
int CProfileManager::GetFtdNumber() const { return NumberIf(CurrentEntry(), LevelKind::Ftd); }

int CProfileManager::SequenceIndexOfLevel(int ordinal) const { return sequence_.IndexOfLevel(ordinal); }

// A Level position that is none of the recent ones; with too few levels fewer recent positions are
// avoided, down to none; 1 when the sequence holds no Level at all.
int CProfileManager::DrawReplayPosition() const {
  std::vector<int> levels;
  for (int pos = 1; pos <= sequence_.Count(); ++pos)
    if (sequence_.At(pos).kind == LevelKind::Level) levels.push_back(pos);
  if (levels.empty()) return 1;
  for (int avoid = kRecent; avoid >= 0; --avoid) {
    std::vector<int> candidates;
    for (int pos : levels)
      if (std::find(recent_.begin(), recent_.begin() + avoid, pos) == recent_.begin() + avoid)
        candidates.push_back(pos);
    if (candidates.empty()) continue;
    const int last = static_cast<int>(candidates.size()) - 1;
    const int pick = g_qor ? std::clamp(g_qor->Random_Int(0, last), 0, last) : 0;
    return candidates[pick];
  }
  return levels.front();
}

void CProfileManager::AdvanceLevel() {
  const int cur = GetLevel();
  CProfile* p = Active();
  if (p) {
    p->AddedTime /= 2;
    p->AddedMoves /= 2;
  }
  // A position far outside the sequence (an edited file) counts as its end.
  int next = cur >= 1 && cur < sequence_.Count() ? cur + 1 : sequence_.Count() + 1;
  if (next > sequence_.Count()) {
    if (p) p->Completed = 1;
    next = 1;
  }
  if (p && p->Completed) {
    next = DrawReplayPosition();
  } else if (p && next >= 10 && next % 5 == 0 &&
             std::find(p->RandomCoinStatus.begin(), p->RandomCoinStatus.end(), 0) != p->RandomCoinStatus.end()) {
    int r = 0;
    // Bounded: at least one flag is clear, so a draw that keeps missing falls back to the first clear one.
    for (int tries = 0; tries < 1000; ++tries) {
      r = g_qor ? std::clamp(g_qor->Random_Int(0, 9), 0, 9) : 0;
      if (!p->RandomCoinStatus[r]) break;
    }
    if (p->RandomCoinStatus[r])
      r = static_cast<int>(std::find(p->RandomCoinStatus.begin(), p->RandomCoinStatus.end(), 0) -
                           p->RandomCoinStatus.begin());
    p->RandomCoinStatus[r] = 1;
  }
  std::rotate(recent_.rbegin(), recent_.rbegin() + 1, recent_.rend());
  recent_[0] = next;
  if (p) {
    p->level = next;
    Save();
  }
}
