/*
 * Reads and changes single fields of the active profile, looked up afresh through Active().
 * Without an active profile setters do nothing and getters give a neutral answer. The mode and
 * hint switches, the extra time and moves and ClearInitStatus save at once; the other changes stay
 * in memory until some later Save writes the whole store.
 */
#include <algorithm>
#include <cmath>

#include "shell/profile_manager.h"

namespace {

bool FlagIndex(int n) { return n >= 0 && n < CProfile::kFlags; }

}  // namespace

bool CProfileManager::IsTimedMode() const { return Active() && Active()->TimedMode != 0; }
bool CProfileManager::IsMovesLimitMode() const { return Active() && Active()->MovesLimitMode != 0; }
bool CProfileManager::IsCompleted() const { return Active() && Active()->Completed != 0; }

// The result of Save is not passed on: the new mode holds in memory even when the file could not
// be written.
void CProfileManager::SetTimedMode(bool on) {
  if (!Active()) return;
  Active()->TimedMode = on ? 1 : 0;
  Save();
}

void CProfileManager::SetMovesLimitMode(bool on) {
  if (!Active()) return;
  Active()->MovesLimitMode = on ? 1 : 0;
  Save();
}

void CProfileManager::SetEnabledHints(bool on) {
  if (!Active()) return;
  Active()->EnabledHints = on ? 1 : 0;
  Save();
}

// A completed profile counts as having hints disabled whatever EnabledHints says; without a
// profile the answer is false.
bool CProfileManager::HintsDisabled() const {
  return Active() && (Active()->Completed != 0 || Active()->EnabledHints == 0);
}

int CProfileManager::GetCoins() const { return Active() ? Active()->CoinsCount : 0; }
int CProfileManager::GetTotalCoins() const { return Active() ? Active()->TotalCoinsCount : 0; }

void CProfileManager::AddCoins(int n) {
  // The sum is formed in 64 bits so it cannot overflow before the cap: 9990 plus 20 gives 9999.
  // TotalCoinsCount is separate and changes only through AddTotalCoins.
  if (Active()) Active()->CoinsCount = static_cast<int>(std::min<long long>(0LL + Active()->CoinsCount + n, 9999));
}

void CProfileManager::SetCoins(int n) {
  if (Active()) Active()->CoinsCount = std::min(n, 9999);
}

void CProfileManager::AddTotalCoins(int n) {
  if (Active()) Active()->TotalCoinsCount += n;
}

int CProfileManager::GetAddedTime() const { return Active() ? Active()->AddedTime : 0; }
int CProfileManager::GetAddedMoves() const { return Active() ? Active()->AddedMoves : 0; }

void CProfileManager::AddExtraTime() {
  if (!Active()) return;
  // AdvanceLevel halves this bonus at each step, so 40 left alone becomes 20, then 10.
  Active()->AddedTime += 40;
  Save();
}

void CProfileManager::AddExtraMoves() {
  if (!Active()) return;
  // Halved in whole numbers by AdvanceLevel: 5 becomes 2, then 1, then 0.
  Active()->AddedMoves += 5;
  Save();
}

double CProfileManager::GetTimeInLevel() const { return Active() ? Active()->TimeInLevel : 0.0; }

void CProfileManager::AddTimeInLevel(double s) {
  // One NaN or infinity would spoil every later sum until ResetTimeInLevel.
  if (Active() && std::isfinite(s)) Active()->TimeInLevel += s;
}

void CProfileManager::ResetTimeInLevel() {
  if (Active()) Active()->TimeInLevel = 0;
}

void CProfileManager::AddTotalTime(double s) {
  // A broken frame time must not poison the saved total.
  if (Active() && std::isfinite(s)) Active()->TotalTime += s;
}

// Either pointer may be null. Both outputs stay untouched without a profile or outside the
// ordinals; an empty record fills them with 0 and returns false.
bool CProfileManager::GetLevelRecord(int ordinal, int* time, int* moves) const {
  if (!Active() || ordinal < 1 || ordinal > CProfile::kOrdinals) return false;
  if (time) *time = Active()->Time(ordinal);
  if (moves) *moves = Active()->Moves(ordinal);
  return Active()->Time(ordinal) != 0 || Active()->Moves(ordinal) != 0;
}

// Keeps the lower time and the lower moves independently, with 0 meaning no record yet. A stored
// time 90 and moves 20 followed by 80 and 25 gives 80 and 20, a pair no single game produced.
void CProfileManager::RecordLevelResult(int ordinal, int time, int moves) {
  CProfile* p = Active();
  if (!p || ordinal < 1 || ordinal > CProfile::kOrdinals) return;
  int t = p->Time(ordinal), m = p->Moves(ordinal);
  if (m == 0 || moves < m) m = moves;
  if (t == 0 || time < t) t = time;
  p->SetRecord(ordinal, t, m);
}

int CProfileManager::GetInitStatus() const { return Active() ? Active()->InitStatus : 0; }

void CProfileManager::ClearInitStatus() {
  if (!Active()) return;
  Active()->InitStatus = 0;
  Save();
}

bool CProfileManager::IsOutroShown() const { return Active() && Active()->OutroStatus > 0; }

void CProfileManager::SetOutroShown() {
  if (Active()) Active()->OutroStatus = 1;
}

// Two uses in one: true sets the mark and returns false, while false only reports the mark.
bool CProfileManager::UseChallengeMode(bool set) {
  if (!Active()) return false;
  if (set) {
    Active()->WasChallengeMode = 1;
    return false;
  }
  return Active()->WasChallengeMode != 0;
}

// FlagIndex must stand before the array access, as it is what keeps n within the array.
bool CProfileManager::GetHintStatus(int n) const { return Active() && FlagIndex(n) && Active()->hintstatus[n] != 0; }

void CProfileManager::SetHintStatus(int n) {
  if (Active() && FlagIndex(n)) Active()->hintstatus[n] = 1;
}

void CProfileManager::ClearHintStatus(int n) {
  if (Active() && FlagIndex(n)) Active()->hintstatus[n] = 0;
}

namespace {

// True only at the moment the count reaches 3: failures one and two give false, the third true,
// the fourth false again. A success puts the count back to 0 whatever it held.
bool CountFailure(int* count, bool failed) {
  if (failed) {
    // The skip states sit far from 3; saturate rather than overflow.
    if (*count < 1000000) ++*count;
  } else {
    *count = 0;
  }
  return *count == 3;
}

}  // namespace

bool CProfileManager::CountSolitaireFailure(bool failed) {
  return Active() && CountFailure(&Active()->SkipSolitairesCount, failed);
}

bool CProfileManager::CountMahjongFailure(bool failed) {
  return Active() && CountFailure(&Active()->SkipMahjongCount, failed);
}

void CProfileManager::SetSkipSolitaires(bool skip) {
  // 10000 lies above the limit in ShouldPlaySolitaires, so they are skipped; -10000 keeps them
  // playing and puts the count 10003 failures away from 3.
  if (Active()) Active()->SkipSolitairesCount = skip ? 10000 : -10000;
}

void CProfileManager::SetSkipMahjong(bool skip) {
  if (Active()) Active()->SkipMahjongCount = skip ? 10000 : -10000;
}

// Three failures alone are far below the limit and skip nothing; SetSkipSolitaires(true) does.
bool CProfileManager::ShouldPlaySolitaires() const { return !Active() || Active()->SkipSolitairesCount < 1001; }
bool CProfileManager::ShouldPlayMahjong() const { return !Active() || Active()->SkipMahjongCount < 1001; }

void CProfileManager::CountGreatTiming(bool reset) {
  if (Active()) Active()->GreatTimingCounter = reset ? 0 : Active()->GreatTimingCounter + 1;
}

void CProfileManager::AddCombo(int n) {
  if (Active()) Active()->ComboCount += n;
}

// Generates counting methods that do nothing without an active profile and do not save.
#define MV_INC(Method, Field) \
  void CProfileManager::Method() { \
    if (Active()) ++Active()->Field; \
  }
MV_INC(IncTotalBonusUsed, TotalBonusUsed)
MV_INC(IncSolitaireCompleted, SolitaireCompleted)
MV_INC(IncMahjongCompleted, MahjongCompleted)
MV_INC(IncHogCompleted, HogCompleted)
MV_INC(IncBarrelLevelCompleted, BarrelLevelCompleted)
MV_INC(IncOopsHintCount, OopsHintCount)
MV_INC(IncKapljaHintCount, KapljaHintCount)
MV_INC(IncKeyHintCount, KeyHintCount)
MV_INC(IncHalfHintCount, HalfHintCount)
#undef MV_INC

int CProfileManager::GetOopsHintCount() const { return Active() ? Active()->OopsHintCount : 0; }
int CProfileManager::GetKapljaHintCount() const { return Active() ? Active()->KapljaHintCount : 0; }
int CProfileManager::GetKeyHintCount() const { return Active() ? Active()->KeyHintCount : 0; }
int CProfileManager::GetHalfHintCount() const { return Active() ? Active()->HalfHintCount : 0; }
