#pragma once
// Find the difference: one picture on both halves of the screen, small patches drawn on the left half
// only. The player clicks each difference on either half and the halves are made alike; a hint button,
// recharged over 30 seconds, sends a glowing trail to one difference still to be found.
#include <array>
#include <vector>

#include "minigames/finding_game.h"
#include "minigames/ftd/ftd_difference.h"
#include "minigames/ftd/ftd_layout.h"

class CTextureInfo;

using FtdSound = FindingSound;

class CFtd : public CFindingGame {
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
  static CFtd* Current();

  // State, for tests.
  int Count() const { return count_; }
  const FtdDifference& Record(int i) const { return records_[static_cast<size_t>(i)]; }
  const FtdSlot& Slot(int i) const { return slots_[static_cast<size_t>(i)]; }
  bool LayoutFound() const { return layoutFound_; }
  int Found() const { return found_; }
  int Remaining() const { return remaining_; }
  bool Finished() const { return finished_; }

  static constexpr const char* kDialogFile = "dialogs\\ftd.xml";
  static constexpr int kDialogLayer = 125;
  static constexpr const char* kFirstHint = "Hints\\hog_find_the_difference.xml";
  // Main dialog ids beyond the hint's. The ids the code adds are 30 apart, one block per record kind,
  // so that 30 records never share an id.
  static constexpr int kRemainingText = 39, kLeftBack = 100, kRightBack = 101;
  static constexpr int kLeftPatch = 130, kRightPatch = 160, kLeftBeams = 190, kRightBeams = 220;

 protected:
  void OnGameMessage(int message, CPicturesSet* sender) override;
  bool SkipAllowed() const override { return !finished_; }
  void OnSkipped() override { finished_ = true; }
  std::vector<HintSpot> HintCandidates() const override;
  bool StuckHintOff() const override { return finished_; }

 private:
  void AddRecord(const FtdPictureEntry& entry);
  void ReleasePictures();
  bool UpdateRecords(double dt);  // true when every difference is found
  void Complete();
  // The greeting of the first level, 1.5 s after the start.
  void UpdateGreeting();

  CTextureInfo* back_ = nullptr;
  std::array<FtdDifference, kFtdMaxPictures> records_{};
  std::array<FtdSlot, kFtdMaxPictures> slots_{};
  int count_ = 0;
  bool layoutFound_ = false;
  int found_ = 0;
  int remaining_ = 0;
  bool finished_ = false;
};
