#pragma once
// Hidden object: a scene in which up to 30 objects hide, and a panel that shows each as a dimmed icon.
// A click counts on an opaque texel of an object's picture; the found object is revealed, pulses, turns
// once about itself while it flies on an arc to its icon, and the icon lights up. When every object is
// home the level is won. The hint button, its charge and trail are find the difference's.
#include <array>
#include <memory>
#include <vector>

#include "effects/spline_flyer.h"
#include "minigames/finding_game.h"
#include "minigames/hog/hog_layout.h"

class CTextureInfo;
struct ScreenArgs;

// One object of the layout with its pictures; w and h are the hidden picture's size, truncated.
struct HogItem {
  CTextureInfo* hidden = nullptr;
  CTextureInfo* open = nullptr;
  CTextureInfo* hintOn = nullptr;
  int x = 0, y = 0;    // the open picture in the scene
  int xh = 0, yh = 0;  // the hidden picture in the scene
  int hx = 0, hy = 0;  // the icon on the panel
  int w = 0, h = 0;
};

// An object's progress: 1 hidden, 2 found, 3 and 4 the pulse, 5 flying home (0 unused slot).
struct HogSlot {
  int state = 0;
  double timer = 0;
  double scale = 1.0;                    // the open picture's pulse
  std::unique_ptr<CSplineFlyer> flight;  // while flying home
};

class CHog : public CFindingGame {
 public:
  CHog();
  ~CHog() override;

  // The controller's maker: a screen opened on the entry's number.
  static std::unique_ptr<CGameScreen> Make(CMessage* owner, const ScreenArgs& args);

  // Builds the main dialog, reads the layout of the level (clamped to 1..10), fetches the sounds and
  // sets the music. Without a layout the game has no objects: it is won at once and can be skipped.
  void Open(CMessage* owner, int level);
  // True when the layout file was read (whether or not it holds the level).
  bool LoadLayout(int level);

  void OnMouseDown(double x, double y) override;
  void Update(double dt) override;
  // Shows object i as found: its open picture fades in, its lit icon waits at alpha 0.
  void RevealItem(int index);
  static CHog* Current();

  // State, for tests.
  int Count() const { return count_; }
  const HogItem& Item(int i) const { return items_[static_cast<size_t>(i)]; }
  const HogSlot& Slot(int i) const { return slots_[static_cast<size_t>(i)]; }
  int Found() const { return found_; }
  double Transparency() const { return transparency_; }
  double CompletionTimer() const { return completionTimer_; }
  bool TutorialOpen() const { return tutorialOpen_; }

  static constexpr const char* kDialogFile = "dialogs\\hog.xml";
  static constexpr int kDialogLayer = 125;
  static constexpr const char* kTutorialHint = "Hints\\hog_click_to_item.xml";
  static constexpr int kTutorialItem = 10;  // the only object the first level's tutorial lets be found
  // The hint-button area, where a click is never a guess (bounds excluded).
  static constexpr double kButtonsX1 = 1150, kButtonsX2 = 1366, kButtonsY1 = 722, kButtonsY2 = 768;
  static constexpr double kPulseSeconds = 0.5, kPulseRise = 0.3, kCrossFadeFrom = 0.7;
  // The icons slide in with the second half of the panel's show slide.
  static constexpr double kIconShiftY = 155, kIconShiftFrom = 0.5, kIconShiftTo = 1.0;
  // Main dialog ids beyond the hint's: the scene, the completion bursts, and the blocks the code adds.
  static constexpr int kScene = 100, kFirstBurst = 35, kLastBurst = 37;
  static constexpr int kIcon = 110, kHidden = 130, kOpenPicture = 150, kLitIcon = 170, kBeams = 190;
  static constexpr int kArrivalBurst = 230;

 protected:
  void OnGameMessage(int message, CPicturesSet* sender) override;
  std::vector<HintSpot> HintCandidates() const override;
  bool StuckHintOff() const override { return completionTimer_ > 0; }

 private:
  void AddItem(const HogPictureEntry& entry);
  void RemoveItems();
  // Samples object i under the click; false when its texture cannot be locked.
  bool Sample(int i, double x, double y, bool stopOnClear, bool* hit);
  void Find(int i, double x, double y);
  void UpdateFlight(int i, double dt);
  bool UpdateItems(double dt);  // true when every object is home
  void UpdateCompletion(double dt);
  void UpdateFirstFrameHint();

  double transparency_ = kHogDefaultTransparency;
  CTextureInfo* back_ = nullptr;
  std::array<HogItem, kHogMaxPictures> items_{};
  std::array<HogSlot, kHogMaxPictures> slots_{};
  int count_ = 0;
  int found_ = 0;
  bool introHintDone_ = false;
  bool tutorialHint_ = false;  // the pop-up is the first level's mode-1 tutorial, which leaves the scene open
  bool tutorialOpen_ = false;  // and it is not hidden yet
  bool won_ = false;           // the fanfare has played
};
