#pragma once
// What the two finding games (find the difference, hidden object) share beyond the mini-game protocol:
// the hint button with its 30-second charge and the trail it sends to a waiting record, the stuck hint,
// the start timer that slides the panel in, the sounds, and the one current game whose trail the main
// dialog's post-render hook draws.
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "minigames/minigame.h"

class CBezierTrail;
class CSoundSample;
struct ParticleDescription;

// Every sound the finding games play; each game fetches the ones it uses, in its own order.
enum class FindingSound { Find, Miss, Trail, TrailArrived, Fanfare, HintReady, CoinTaken, Arrived, Count };

// Where a game's panel puts the hint parts, and whose switch the stuck hint asks.
struct FindingGameLook {
  double sparkX = 0, sparkY = 0;          // the charge spark at charge 0; it travels along the bar
  double trailFromX = 0, trailFromY = 0;  // the hint trail leaves from here
  bool stuckHintNeedsHintsOn = true;      // the stuck hint waits for the profile's hints to be on
};

class CFindingGame : public CMiniGame {
 public:
  ~CFindingGame() override;

  // The main dialog's post-render hook: the current game's hint trail.
  static void DrawHook();
  // The finding game that loaded a layout last and still exists.
  static CFindingGame* CurrentGame();

  // State, for tests.
  double Charge() const { return charge_; }
  const CBezierTrail* Trail() const { return trail_.get(); }
  int HintTarget() const { return hintTarget_; }
  double StuckTimer() const { return stuckTimer_; }
  double StartTimer() const { return startTimer_; }
  double Elapsed() const { return elapsed_; }
  // How often each sound was asked for (also while the game is silent).
  int Played(FindingSound s) const { return played_[static_cast<size_t>(s)]; }
  bool Sounding(FindingSound s) const { return IsPlaying(s); }

  static constexpr const char* kStuckHint = "Hints\\ftd_hint_stuck.xml";
  static constexpr double kChargeSeconds = 30, kStuckSeconds = 20;
  static constexpr double kSparkTravel = 174;  // the charge bar's length
  // Main dialog ids both games drive.
  static constexpr int kHintButton = 4, kChargeBar = 5, kReadyBurst = 6, kReadyGlow = 7, kChargeSpark = 8;
  static constexpr int kCoinsText = 38, kHintFinish = 931;

 protected:
  CFindingGame(int finishMessage, const FindingGameLook& look);

  // A record the hint may point at, and its centre.
  struct HintSpot {
    int index = 0;
    int cx = 0, cy = 0;
  };
  // The records waiting to be found that a hint may choose, in index order.
  virtual std::vector<HintSpot> HintCandidates() const = 0;
  // True while the stuck hint has no reason to come (the game is over).
  virtual bool StuckHintOff() const { return false; }

  void LoadSounds(std::initializer_list<FindingSound> order);
  void Play(FindingSound s);
  bool IsPlaying(FindingSound s) const;

  // The hint's state at a layout's load: timers 0, no trail, target 0, a full charge.
  void ResetHintState();
  // The landing rays of the hint trail as element 931 (a pool of 1500) at this layer.
  void AddHintFinish(int layer);
  // After a load: element 7 glows, this game becomes the current one with its draw hook, and the
  // trail head's and charge spark's descriptions are fetched.
  void BindHint();
  // The hint button: a full charge sends a trail to one candidate drawn from the engine's generator.
  void UseHint();
  void UpdateCharge(double dt);
  void UpdateTrail(double dt);
  // After 20 s without a find on level 1 the stuck hint comes, once; a hint or a pop-up holds it.
  void UpdateStuckHint(double dt);
  // The main dialog's show slide starts when the timer passes 0.5 s; the timer keeps growing.
  void UpdateStartTimer(double dt);
  void ShowCoins();

  double elapsed_ = 0, completionTimer_ = 0, stuckTimer_ = 0, startTimer_ = 0;

 private:
  FindingGameLook look_;
  double charge_ = 1.0;
  std::unique_ptr<CBezierTrail> trail_;
  bool trailArrivalHeard_ = false;
  int hintTarget_ = 0;
  ParticleDescription* trailHead_ = nullptr;    // the trail's head
  ParticleDescription* chargeSpark_ = nullptr;  // element 8's description, whose spread follows the charge
  std::array<CSoundSample*, static_cast<size_t>(FindingSound::Count)> sounds_{};
  std::array<int, static_cast<size_t>(FindingSound::Count)> played_{};
};
