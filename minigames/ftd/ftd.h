#pragma once
// Find the difference: one picture on both halves of the screen, small patches drawn on the left half
// only. The player clicks each difference on either half and the halves are made alike; a hint button,
// recharged over 30 seconds, sends a glowing trail to one difference still to be found.
#include <array>
#include <memory>

#include "minigames/ftd/ftd_difference.h"
#include "minigames/ftd/ftd_layout.h"
#include "minigames/minigame.h"

class CBezierTrail;
class CSoundSample;
class CTextureInfo;
struct ParticleDescription;

enum class FtdSound { Find, Miss, Trail, TrailArrived, Fanfare, HintReady, Count };

class CFtd : public CMiniGame {
 public:
  CFtd();
  ~CFtd() override;

  // Builds the main dialog, reads the layout of the level (clamped to 1..11) and sets the music. A
  // missing layout file, or one without this level, leaves nothing to play: the screen leaves at once
  // as skipped.
  void Open(CMessage* owner, int level);
  // True when the layout file was read (whether or not it holds the level).
  bool LoadLayout(int level);

  void OnMouseDown(double x, double y) override;
  void Update(double dt) override;
  // The main dialog's post-render hook: the current game's hint trail.
  static void DrawHook();
  static CFtd* Current();

  // State, for tests.
  int Count() const { return count_; }
  const FtdDifference& Record(int i) const { return records_[static_cast<size_t>(i)]; }
  const FtdSlot& Slot(int i) const { return slots_[static_cast<size_t>(i)]; }
  bool LayoutFound() const { return layoutFound_; }
  int Found() const { return found_; }
  int Remaining() const { return remaining_; }
  double Charge() const { return charge_; }
  bool Finished() const { return finished_; }
  const CBezierTrail* Trail() const { return trail_.get(); }
  int HintTarget() const { return hintTarget_; }
  double StuckTimer() const { return stuckTimer_; }
  double StartTimer() const { return startTimer_; }
  double Elapsed() const { return elapsed_; }
  // How often each sound was asked for (also while the game is silent).
  int Played(FtdSound s) const { return played_[static_cast<size_t>(s)]; }

  static constexpr const char* kDialogFile = "dialogs\\ftd.xml";
  static constexpr int kDialogLayer = 125;
  static constexpr const char* kFirstHint = "Hints\\hog_find_the_difference.xml";
  static constexpr const char* kStuckHint = "Hints\\ftd_hint_stuck.xml";
  static constexpr double kChargeSeconds = 30, kStuckSeconds = 20;
  // Main dialog ids. The ids the code adds are 30 apart, one block per record kind, so that 30 records
  // never share an id.
  static constexpr int kHintButton = 4, kChargeBar = 5, kReadyBurst = 6, kReadyGlow = 7, kChargeSpark = 8;
  static constexpr int kCoinsText = 38, kRemainingText = 39, kLeftBack = 100, kRightBack = 101;
  static constexpr int kLeftPatch = 130, kRightPatch = 160, kLeftBeams = 190, kRightBeams = 220;
  static constexpr int kHintFinish = 931;

 protected:
  void OnGameMessage(int message, CPicturesSet* sender) override;
  bool SkipAllowed() const override { return !finished_; }
  void OnSkipped() override { finished_ = true; }

 private:
  void AddRecord(const FtdPictureEntry& entry);
  void ReleasePictures();
  void UseHint();
  void UpdateCharge(double dt);
  void UpdateTrail(double dt);
  bool UpdateRecords(double dt);  // true when every difference is found
  void Complete();
  void UpdateStuckHint(double dt);
  void UpdateStartTimer(double dt);
  bool HintsWanted() const;
  void Play(FtdSound s);

  CTextureInfo* back_ = nullptr;
  std::array<FtdDifference, kFtdMaxPictures> records_{};
  std::array<FtdSlot, kFtdMaxPictures> slots_{};
  int count_ = 0;
  bool layoutFound_ = false;
  int found_ = 0;
  int remaining_ = 0;
  double charge_ = 1.0;
  std::unique_ptr<CBezierTrail> trail_;
  bool trailArrivalHeard_ = false;
  int hintTarget_ = 0;
  double elapsed_ = 0, completionTimer_ = 0, stuckTimer_ = 0, startTimer_ = 0;
  bool finished_ = false;
  ParticleDescription* trailHead_ = nullptr;    // the trail's head
  ParticleDescription* chargeSpark_ = nullptr;  // element 8's description, whose spread follows the charge
  std::array<CSoundSample*, static_cast<size_t>(FtdSound::Count)> sounds_{};
  std::array<int, static_cast<size_t>(FtdSound::Count)> played_{};
};
