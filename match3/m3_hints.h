#pragma once
// The match-3 board's hint manager. Three kinds of help: tutorial arrows (an animated mouse gesture over
// a coin half, a drop or a key the player should move), checkpoint hints (pop-ups that
// "Hints\checkpoints.xml" describes per level file, due after a time or a number of moves and tied to
// cells, pieces or beetles) and one-off pop-ups for special situations. The board owns it, resets it per
// level, loads the checkpoints after the level file, binds them after the set-up, updates it after the
// rest of its frame and draws it above the board. Whether hints show by themselves is the profile's
// choice; with hints off a due checkpoint only lights the game dialog's hint button.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/m3_grid.h"
#include "media/scene_animation.h"

class CM3;
class CM3Item;
class TiXmlDocument;

class CM3Hints {
 public:
  static constexpr const char* kCheckpointsFile = "Hints\\checkpoints.xml";
  static constexpr const char* kAnnotationFile = "Hints\\hint_annotation.xml";
  static constexpr const char* kPermanentBombFile = "Hints\\permanent_bomb.xml";
  static constexpr const char* kXml17File = "Hints\\xml17.xml";
  static constexpr const char* kThroughWallFile = "Hints\\through_the_wall.xml";
  static constexpr const char* kPositioningFile = "Hints\\positioning.xml";
  static constexpr int kMarkerSlots = 50;
  // However long the file, a level keeps at most this many checkpoints and a checkpoint at most one
  // board's worth of conditions (the cells of a range count one each): the scheduler looks at every
  // one of them each frame. Those past the limits are left out.
  static constexpr size_t kMaxCheckpoints = 64;
  static constexpr size_t kMaxConditions = kM3CellCount;
  static constexpr int kArrowsPerKind = 3;  // the profile's counters stop each kind after three
  static constexpr int kPositioningHintStatus = 2;
  static constexpr int kDiceType = 5;

  struct Condition {
    int32_t x = 0, y = 0;
    bool item = false, cell = false, zhuk = false, mask = false, powerUp = false;
    std::string powerUpName;
    int32_t serial = -1;  // the tracked piece or beetle
    int32_t onChange = 0;
    bool found = false;
    int32_t disableChangeId = 0;
    int32_t foundX = 0, foundY = 0;
  };

  struct Checkpoint {
    std::vector<Condition> conditions;
    int32_t num = 0;
    int32_t timeFromStart = 0, repeatingPeriod = 0, movesFromStart = 0, movesRepeatingPeriod = 0;
    std::string fname;
    bool done = false;
    int32_t nextTime = 0, nextMoves = 0;
    int32_t needAll = 0, hintMask = 0, numToStart = 0;
    int32_t shownTime = 0, shownMoves = 0;
    int32_t helpPageAfterHint = 0;
  };

  struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0, mask = 0;
  };

  // Which way the gesture is drawn: over the piece (a vertical arrow, or a key whose coin lies to its
  // left), one step right of it (a key whose coin lies to its right), two steps (a left coin half).
  enum ArrowSide : int { kSideFirst = 1, kSideSecond = 2, kSideThird = 3 };

  struct Arrow {
    int32_t x = 0, y = 0;  // where the gesture's offsets start, recomputed from the piece each frame
    bool vertical = false;
    bool side[3] = {false, false, false};
    double blinkPhase = 0;
    bool done = false;
    // The piece it points at, by serial: serials never repeat, so a piece that has gone is never
    // mistaken for another one, and nothing is read through a pointer the board may have freed.
    int32_t serial = -1;
    int32_t kind = 0;  // the piece's kind: what it counts against
    double opacity = 1.0;
    int32_t movesToWait = 0;
    double delay = 0;
    bool animated = false;
    CSceneAnimation gesture, pressed;
  };

  struct Marker {
    bool rocket = false, b1 = false;
    int32_t x = 0, y = 0;
    double countdown = 0;
    bool inUse = false;
  };

  explicit CM3Hints(CM3& board) : board_(board) {}

  // Everything goes: checkpoints, rectangles, arrows, markers, flags and timers.
  void Reset();
  // The checkpoints of the board's level file from "Hints\checkpoints.xml" (within the limits above);
  // then the game dialog's hint button is hidden and its highlight cleared. False (and no checkpoints)
  // when the file is missing or does not parse.
  bool LoadCheckpoints();
  void LoadCheckpoints(const TiXmlDocument& doc);
  // After the set-up: the tracked pieces' and beetles' serials; the manager runs from now on.
  void BindConditions();
  void Update(double dt);
  void Render();
  // A counted move: arrows waiting for moves count down.
  void OnMove();
  // The hint button: the next available checkpoint shows.
  void RequestHint();

  // Arrows, offered by the pieces.
  void AddCoinArrow();
  void AddDropOutArrow(const CM3Item& drop);
  void AddKeyArrow(const CM3Item& key);
  // The player moved the pieces the arrows pointed at. MarkArrowDone and MarkKeyArrowDone count the
  // followed arrow in the profile.
  void MarkArrowDone(const CM3Item* a, const CM3Item* b);
  void MarkKapljaArrowDone(const CM3Item& drop);
  void MarkKeyArrowDone(const CM3Item& key);
  void MarkCoinArrowsDone(const CM3Item* a, const CM3Item* b);
  void MarkKeyArrowSeen(const CM3Item& key);

  // One-off pop-ups.
  void ShowPermanentBombHint();
  void ShowXml17Hint();
  void ShowThroughWallHint();
  // A bonus finished appearing at cell (x, y): the first dice of the profile gets its pop-up there.
  void OnBonusPlaced(int x, int y, int type);

  // No cell restriction for the player's moves.
  int TutorialCell() const { return -1; }
  bool IsAnyZhukWalking() const;

  const std::vector<Checkpoint>& checkpoints() const { return checkpoints_; }
  const std::vector<Rect>& rects() const { return rects_; }
  const std::vector<Arrow>& arrows() const { return arrows_; }
  const Marker* markers() const { return markers_; }
  bool enabled() const { return enabled_; }
  bool available() const { return available_; }
  bool requested() const { return requested_; }
  bool blinking() const { return blinking_; }
  double blinkTime() const { return blinkTime_; }
  double timer() const { return timer_; }
  // The file of the last pop-up the manager opened.
  const std::string& popupFile() const { return popupFile_; }

 private:
  // Scheduler steps.
  void UpdateArrows(double dt);
  // Checkpoints in file order; the first one shown ends the pass.
  void UpdateCheckpoints();
  bool Usable(Checkpoint& cp);
  void Disable(Checkpoint& cp);
  void ShowCheckpoint(Checkpoint& cp);
  void AddHighlights(const Checkpoint& cp);
  void AddRect(int x, int y, int mask);
  bool PlaceMarkers(const Checkpoint& cp);
  void UpdateMarkersAndButton(double dt);
  void SetButton(bool visible, double highlight);
  // The pop-up over the board; any open one goes first.
  void OpenPopup(const std::string& file, int helpPage, bool placed = false, double x = 0, double y = 0);
  void ShowOneOff(const char* file, bool placed = false, double x = 0, double y = 0);
  // Where the tracked serial is now (a piece resting in a cell or falling into it, or a beetle).
  bool Locate(Condition& c) const;
  // Arrows.
  bool ArrowsAllowed() const;
  bool HasArrow(int32_t serial) const;
  void AddArrow(const CM3Item& piece, bool vertical, ArrowSide side, int count);
  // Marks the arrows of the piece done; true when one was still showing.
  bool MarkDone(const CM3Item* piece);
  // The board's swap rule without using up the through-wall hint the player may have armed.
  bool MaySwap(int x1, int y1, int x2, int y2) const;

  CM3& board_;
  std::vector<Checkpoint> checkpoints_;
  bool enabled_ = false;
  std::vector<Rect> rects_;
  double timer_ = 0;
  Marker markers_[kMarkerSlots];
  std::vector<Arrow> arrows_;
  bool requested_ = false;
  bool available_ = false;
  bool blinking_ = false;
  double blinkTime_ = 0;
  std::string popupFile_;
};
