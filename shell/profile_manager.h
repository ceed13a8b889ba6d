#pragma once
// The profile store: the level sequence, the players' records in "Profiles.dat" and the active one.
// Every operation works on the active profile and is neutral without one.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/level_sequence.h"
#include "shell/profile.h"

class TiXmlDocument;

class CProfileManager {
 public:
  CProfileManager();
  ~CProfileManager();
  CProfileManager(const CProfileManager&) = delete;
  CProfileManager& operator=(const CProfileManager&) = delete;

  // The level sequence, then "Profiles.dat". A file that does not parse or cannot be read is moved to
  // "Profiles.dat.bad"; one read only in part is copied there; the store then holds what was read. When
  // that cannot be done, nothing is saved in this run, so the file is never written over. The player is
  // told each of these.
  void Load();
  bool LoadLevelSequence();
  // Writes "Profiles.dat" crash-safely; false (and the player told, once a run) when it could not be
  // written or saving is off since loading; true with nothing to write.
  bool Save();
  void Clear();
  // The user folder (else the program folder) followed by "Profiles.dat".
  static std::string GetFilePath();
  // "Profiles.dat" exists and parses.
  static bool FileExists();

  // The document Save writes (for the file and for tests).
  std::string Serialise() const;
  // Reads profiles from a parsed document into the empty store; false when reading stopped early.
  bool ReadProfiles(const TiXmlDocument& doc);
  CLevelSequence& Sequence() { return sequence_; }
  const CLevelSequence& Sequence() const { return sequence_; }

  // Profiles.
  int AddProfile(const std::string& name, int timedMode);
  bool DeleteProfile(int index);
  bool SetActive(int index);
  bool NameExists(const std::string& name) const;
  std::string DefaultName() const;
  std::string GetName() const;
  // The name of the profile at this index; empty outside the list.
  std::string NameAt(int index) const;
  int ProfileCount() const { return static_cast<int>(profiles_.size()); }
  int ActiveIndex() const { return active_; }
  // The active record, or null.
  CProfile* Active();
  const CProfile* Active() const;

  // Level sequence.
  int GetLevel() const;
  int GetM3LevelNumber(int* fileNumber) const;
  int GetSolitaireNumber() const;
  int GetMahjongNumber() const;
  int GetHogNumber() const;
  int GetFtdNumber() const;
  int SequenceIndexOfLevel(int ordinal) const;
  // The entry at the active profile's position (the empty entry outside the sequence).
  const CLevelSequenceEntry& CurrentEntry() const;
  void AdvanceLevel();

  // The active profile's fields.
  bool IsTimedMode() const;
  bool IsMovesLimitMode() const;
  bool IsCompleted() const;
  void SetTimedMode(bool on);
  void SetMovesLimitMode(bool on);
  void SetEnabledHints(bool on);
  bool HintsDisabled() const;
  int GetCoins() const;
  int GetTotalCoins() const;
  void AddCoins(int n);
  void SetCoins(int n);
  void AddTotalCoins(int n);
  int GetAddedTime() const;
  int GetAddedMoves() const;
  void AddExtraTime();
  void AddExtraMoves();
  double GetTimeInLevel() const;
  void AddTimeInLevel(double s);
  void ResetTimeInLevel();
  void AddTotalTime(double s);
  bool GetLevelRecord(int ordinal, int* time, int* moves) const;
  void RecordLevelResult(int ordinal, int time, int moves);
  int GetInitStatus() const;
  void ClearInitStatus();
  bool IsOutroShown() const;
  void SetOutroShown();
  bool UseChallengeMode(bool set);
  bool GetHintStatus(int n) const;
  void SetHintStatus(int n);
  void ClearHintStatus(int n);
  bool CountSolitaireFailure(bool failed);
  bool CountMahjongFailure(bool failed);
  void SetSkipSolitaires(bool skip);
  void SetSkipMahjong(bool skip);
  bool ShouldPlaySolitaires() const;
  bool ShouldPlayMahjong() const;
  void CountGreatTiming(bool reset);
  void AddCombo(int n);
  void IncTotalBonusUsed();
  void IncSolitaireCompleted();
  void IncMahjongCompleted();
  void IncHogCompleted();
  void IncBarrelLevelCompleted();
  void IncOopsHintCount();
  void IncKapljaHintCount();
  void IncKeyHintCount();
  void IncHalfHintCount();
  int GetOopsHintCount() const;
  int GetKapljaHintCount() const;
  int GetKeyHintCount() const;
  int GetHalfHintCount() const;

  static constexpr int kRecent = 5;
  const std::array<int, kRecent>& RecentPositions() const { return recent_; }

 private:
  int DrawReplayPosition() const;

  CLevelSequence sequence_;
  int active_ = -1;
  bool saveBlocked_ = false;  // the file on disk was not read in full and could not be kept aside
  std::array<int, kRecent> recent_;
  std::vector<std::unique_ptr<CProfile>> profiles_;
};

// For the engine's hook: whether a valid "Profiles.dat" exists.
bool ProfilesFileExists();

// The process-wide store; null until the program's entry creates it.
extern CProfileManager* g_profileManager;
