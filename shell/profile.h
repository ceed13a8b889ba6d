#pragma once
// One player's record in "Profiles.dat".
#include <array>
#include <memory>
#include <string>

class TiXmlElement;

class CProfile {
 public:
  static constexpr int kAchievements = 50;
  static constexpr int kBuildings = 100;
  static constexpr int kOrdinals = 150;      // level records kept in memory
  static constexpr int kFileOrdinals = 100;  // level records written to and read from the file
  static constexpr int kFlags = 10;

  CProfile(std::string name, int timedMode);

  // A record from a `profile` element; null without a `name`. Missing attributes take their load
  // defaults, and a `level` below 1 becomes 1.
  static std::unique_ptr<CProfile> Read(const TiXmlElement& e);
  // The `profile` element with every attribute and the non-empty children.
  void Write(TiXmlElement* e) const;

  // Level records by ordinal 1..kOrdinals; 0 outside.
  int Moves(int ordinal) const;
  int Time(int ordinal) const;
  void SetRecord(int ordinal, int time, int moves);

  std::string name;
  int TimedMode = 0;
  int EnabledHints = 1;
  int MovesLimitMode = 0;
  int Completed = 0;
  int CoinsCount = 0;
  std::array<int, kAchievements> achievement{};
  std::array<int, kBuildings> buildings{};
  int level = 1;
  int TotalBonusUsed = 0;
  int SolitaireCompleted = 0;
  int MahjongCompleted = 0;
  int HogCompleted = 0;
  int InitStatus = 1;
  int ComboCount = 0;
  double TotalTime = 0;
  double TimeInLevel = 0;
  int SkipSolitairesCount = 0;
  int SkipMahjongCount = 0;
  int AddedTime = 0;
  int AddedMoves = 0;
  std::array<int, kOrdinals> moves{};
  std::array<int, kOrdinals> time{};
  int OopsHintCount = 0;
  int OutroStatus = 0;
  int Status = 0;
  int CityPosition = 0;
  std::array<int, kFlags> hintstatus{};
  int GreatTimingCounter = 0;
  int BarrelLevelCompleted = 0;
  int WasChallengeMode = 0;
  std::array<int, kFlags> GhostStatus{};
  int LastBuilding = 0;
  std::array<int, kFlags> RandomCoinStatus{};
  int TotalCoinsCount = 0;
  int Season = 0;
  int Clouds = 0;
  int Rain = 0;
  int Snow = 0;
  int Rainbow = 0;
  int Fog = 0;
  int Illumination = 1;
  int CurrentDate = 1;
  int SnowInM3 = 1;
  int KapljaHintCount = 0;
  int KeyHintCount = 0;
  int HalfHintCount = 0;
};
