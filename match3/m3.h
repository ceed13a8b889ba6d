#pragma once
// The match-3 screen: the 21 x 11 board of cells with their pieces, the level it plays, the resources
// its cells and pieces draw with, and the state of the level's flow. One screen exists at a time; the
// one started last is the current board (CM3::Current), which pieces, cells and picture sets use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match3/fragment_burst.h"
#include "match3/m3_board_effect.h"
#include "match3/m3_cell.h"
#include "match3/m3_flow.h"
#include "match3/m3_flyers.h"
#include "match3/m3_grid.h"
#include "match3/m3_hints.h"
#include "match3/m3_item.h"
#include "match3/m3_item_type.h"
#include "match3/m3_resources.h"
#include "shell/game_screen.h"

class CM3 : public CGameScreen {
 public:
  CM3();
  ~CM3() override;  // clears the current-board pointer when it points here
  CM3(const CM3&) = delete;
  CM3& operator=(const CM3&) = delete;

  // The current board, or null.
  static CM3* Current();

  // --- screen ---------------------------------------------------------------------------------
  // Makes this the current board, keeps the owner, loads the graphics, sounds and board layout, and
  // opens the game dialog (with the limit panel when the profile plays with a limit).
  void Start(CMessage* owner);
  // Starts level `level` (1-based among the "Level" entries of "level\levels.xml") and shows the game
  // dialog; again for a restart.
  void InitLevel(int level);
  void Update(double dt) override;
  void Render() override;
  void OnMouseDown(double x, double y) override;
  void OnMouseUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void OnMessage(int message, CPicturesSet* sender) override;

  // --- files and resources --------------------------------------------------------------------
  // ClearBoard, then reads "level\%03d.xml". False when the file is missing or does not parse (the
  // board then has no cells), or when an Item without fname stopped the read.
  bool LoadLevelFile(int number);
  // Reads "graph\m3\border\board_def.xml" and the fixed border pictures. A missing file or a cell
  // size of 0 or less leaves 64 x 64 cells. False when the file is missing or does not parse.
  bool LoadBoardDef();
  void LoadGraphics();
  void LoadSounds();
  // Deletes every cell, dying piece and effect, and resets the level's state.
  void ClearBoard();
  // The file number of level `level` in "level\levels.xml"; 0 when not found. False when the file is
  // missing, does not parse or has no root.
  static bool FindLevelFileNumber(int level, int* fileNumber);
  // Centres the bounding box of the existing cells on (683, 404) and places every cell.
  void CentreBoard();
  // The first two distinct Tiles colours (x-major order) become the goal, with their removing types.
  void CollectTileGoal();

  // --- grid and geometry ----------------------------------------------------------------------
  // The cell at (x, y); null outside the grid or where the level has none.
  CM3Cell* Cell(int x, int y) const { return M3InGrid(x, y) ? cells[M3Index(x, y)].get() : nullptr; }
  // Top-left corner of cell (x, y); no cell needs to exist.
  void CellToScreen(int x, int y, double* sx, double* sy) const;
  // The cell under a point; false outside the board (the selection flags are then cleared) or where
  // there is no cell.
  bool CellFromPoint(int* x, int* y, double sx, double sy);
  // Every cell's item pointer (null for no cell) at the grid's index.
  void CopyItemGrid(CM3Item* out[kM3CellCount]) const;
  // The item type of a colour; null outside 0..item type count - 1.
  const CM3ItemType* ItemType(int colour) const;

  // --- set-up ---------------------------------------------------------------------------------
  void SetupBoard();
  // Fog and black fog on the cell (cells with Fog and BlackFog); the beetle comes with its piece.
  void StartFog(int x, int y);
  void StartBlackFogEffect(int x, int y);
  void StartZhuk(int x, int y, int kind);

  // --- beetles and their flights ----------------------------------------------------------------
  // Sleeping beetles beside a masked cell (not behind a wall) wake; a kind-5 beetle wakes at any match.
  void WakeZhuksByMask(const unsigned char* mask);
  // A move that counted: every awake beetle may take its next step.
  void TickZhuks();
  // The slain beetle of `cell` takes the first free flyer slot (its animation moves there).
  void AddFlyer(CM3Cell::Beetle& beetle);
  void UpdateFlyers(double dt);
  void RenderFlyers();
  void FreeFlyers();
  // After a beetle was slain: once none is left, the coins the beetles held unlock one by one.
  void ShuffleCoins();

  // --- hazards in the cells: walls, fog, black fog (a match's reactions and a bonus blast's) ---
  // The boards walls (kind 3) around the matched cells break, with "box_explosion.ogg".
  void BreakWallsByMask(const unsigned char* mask);
  // A blast on (x, y): the cell is hit this turn and its stones and boards walls break, silently.
  void BreakWallsAround(int x, int y);
  // Fog beside a matched cell, not behind a wall, is triggered.
  void ClearFogByMask(const unsigned char* mask);
  // Black fog beside a matched cell clears; with a new move count it thickens one level, while less
  // than 180 s of the level have been played.
  void UpdateBlackFog(const unsigned char* mask, int moves);
  // The piece loses its chain: the chain's sound and fragments.
  void BreakChain(CM3Cell& cell, CM3Item& piece);

  // --- rules ----------------------------------------------------------------------------------
  // Number of matched triples on a grid copy; fills mask (when given and the count is not 0). 0 while
  // matching is suspended or while a piece about to land next to a line could still lengthen it.
  int FindMatches(CM3Item* grid[kM3CellCount], unsigned char* mask);
  // Moves the player could make: swaps that would make a match, plus one per bonus piece (other than
  // the star) and per pending dice.
  int CountPossibleMoves();
  // CountPossibleMoves() != 0, stopping at the first move found.
  bool HasPossibleMove();
  bool IsSelectable(int x, int y) const;
  // 1 when the two neighbouring cells may be exchanged. Reads and clears the through-wall hint flag:
  // an armed swap refused by a wall shows that hint.
  int CanSwap(int x1, int y1, int x2, int y2);
  // A standard piece that may take part in a match now.
  bool IsStandardItemFree(const CM3Item* item) const;
  // Colour for a new piece in a column; -1 when the level has no item types.
  int PickRandomItemType(int column);

  // --- moves, matches and gravity -------------------------------------------------------------
  // The board's half of the mouse (logical screen pixels): picking, click-click and drag swaps. The
  // screen calls each first in its own handler, with open = whether no dialog, help screen, menu or
  // blocking hint pop-up covers the board and the level-start fade is over (FlowTakesInput). The board
  // adds its own conditions (IsInputEnabled, no pause banner) and does not touch the banner itself.
  void OnBoardMouseDown(double x, double y, bool open);
  void OnBoardMouseMove(double x, double y, bool open);
  void OnBoardMouseUp(double x, double y, bool open);
  // The level is not over, no reshuffle runs or waits, and input is not held.
  bool IsInputEnabled() const;
  // Whether exchanging the two cells counts as a move: it makes a line, moves a bonus, or a special
  // piece's swap test says so.
  bool SwapMakesMatch(int x1, int y1, int x2, int y2);
  // Starts the exchange (animated by the pieces; one that counts for nothing swaps back) and counts
  // the move. False, and nothing happens, when CanSwap would refuse the pair.
  bool MakeMove(int x1, int y1, int x2, int y2);
  // Once per frame after the cell updates: ResolveMatches, then ApplyGravity.
  void UpdateBoardRules();
  // Lines found on the board are marked for removal and their reactions run.
  void ResolveMatches();
  // The reactions to the cells an explosion blasted (a bomb's, a bottle's), in their order.
  void RunBlastReactions(const unsigned char* mask);
  // A spark has reached the bomb at (x, y): the explosion of bomb pattern `pattern` (its group) blasts
  // the cells it reaches, with "button_bomb_explode.ogg", and the scans react to what went.
  void ExplodeBomb(int x, int y, int pattern);
  // One step of falling, sliding and refilling from the top.
  void ApplyGravity();
  // New pieces appear in (x, y): nothing can ever fall into it from above.
  bool CanSpawnAt(int x, int y) const;
  // The piece of (x, y) may leave downwards: dir 0 straight, -1 or 1 diagonally.
  bool CanFall(int x, int y, int dir) const;
  // A piece is on its way down column x into (x, y) or above it: a straight fall beats a slide.
  bool StraightFallPending(int x, int y, int dir) const;
  // Whether this piece was matched by the player's own swap (the bonus and key scans ask).
  bool IsPlayerMoved(const CM3Item* piece) const;

  // --- possible moves and reshuffle -----------------------------------------------------------
  // Whether the cell may receive a bonus of the type (a dice only while none is on the board).
  bool IsBonusCandidate(int x, int y, int type) const;
  // Per frame while no menu, help screen, hint pop-up or skip dialog is open, after CheckGoals: counts
  // the moves on a still board, reshuffles it when none is left (or a dice forced it) and places a
  // dice when one is left; runs the reshuffle's one-second cross-fade.
  void IdleHint(double dt);
  // The ordinary pieces take new colours until the board has a move and no line (bounded retries).
  void StartReshuffle();
  // Where a dice would go: a cell of the last move, else the first candidate x-major.
  bool FindDicePlace(int* x, int* y) const;

  // --- cell update and drawing ----------------------------------------------------------------
  // One frame of every existing cell, x-major (CM3Cell::Update): pieces, removal of marked pieces,
  // refill delays, blasts, ice, floor buttons, walls, tiles and the cells' effects.
  void UpdateCells(double dt);
  // The whole board: the dark overlay, then layers 0..37 (cells, border, dying list, fragment bursts,
  // board effects, flyers), then the hint arrows. Only the overlay and the arrows without a level.
  void RenderBoard();
  // The board's outline (layer 9) at opacity alpha.
  void RenderBorder(double alpha);
  // The board effect records' second pass, drawn above the game dialog (its post-render hook).
  void RenderBoardEffectsAbove();
  // What CM3BoardEffect::Render is called with: at layer 36 with the board, and above the game dialog.
  static constexpr int kEffectPassBoard = 0, kEffectPassAbove = 1;
  // The board opacity most cell layers use: the level-start fade, the pause banner's fade, the
  // scatter. After a restart the background does not fade in again: the border and the dark overlay
  // leave out the level-start fade, and cell layers 0, 1, 25 and 26 draw at 1.0 while it runs.
  double BoardAlpha() const;
  double BorderAlpha() const;
  double BackgroundAlpha() const;

  // --- fields ---------------------------------------------------------------------------------
  std::unique_ptr<CM3Cell> cells[kM3CellCount];
  // Destroyed pieces that still animate; the board deletes them once dead.
  std::vector<std::unique_ptr<CM3Item>> dying;
  std::vector<std::unique_ptr<CM3BoardEffect>> boardEffects;
  std::vector<std::unique_ptr<FragmentBurst>> smallEffects;

  bool levelLoaded = false;
  double gameSpeed = 1.0;  // every frame time is divided by it
  double mouseX = 0, mouseY = 0;
  int32_t levelCoinTotal = 0;
  int32_t levelFileNumber = 0;
  int32_t itemTypeCount = 0;
  CM3ItemType itemTypes[kM3MaxItemTypes];
  int32_t TimeLimit = 0, MovesLimit = 0;

  struct TileGoal {
    int32_t colour[2] = {-1, -1};
    int32_t removingType[2] = {-1, -1};
    int32_t counterX[2] = {0, 0};
    int32_t coloursInUse = 0;
    int32_t remaining[2] = {0, 0};
    double fade[2] = {0, 0};
    int32_t coinGoalState = 10;  // 10 before the first check, then 1 while coins or trunks are left, 0
    double coinGoalFade = 0;
  } tileGoal;

  double cellOriginX = 0, cellOriginY = 0;
  int32_t cellW = kM3DefaultCellSize, cellH = kM3DefaultCellSize;

  struct Selection {
    int32_t x = 0, y = 0;
    double pressX = 0, pressY = 0;
    bool selected = false, pressed = false, release = false;
    int32_t pressedX = 0, pressedY = 0;
  } selection;

  struct LastMove {
    bool active[2] = {false, false};
    int32_t x[2] = {0, 0}, y[2] = {0, 0};
  } lastMove;

  int32_t movesMade = 0;
  int32_t bonusUses = 0;
  // Seconds since the last bonus blast or dynamite roll; at 3 s the bonus reservations are cleared.
  double quietTimer = 0;
  // The cells a bonus blast reached, handed to the reactions; a blast inside another adds to it.
  unsigned char bonusMask[kM3CellCount] = {};
  double elapsed = 0;
  int32_t matchedTriples = 0;
  bool resultShown = false, won = false, levelOver = false, matchingSuspended = false;
  double settleTimer = 0, timeSinceLevelOver = 0;
  bool timedMode = false, movesLimitMode = false;
  int32_t possibleMoves = 0, reshuffles = 0;
  int32_t destroyedCoins = 0;
  bool forceWin = false;
  bool hasBoxes = false;  // a box was made on this level

  M3Graphics graphics;
  M3BoardPictures boardPictures;
  M3Sounds sounds;

  struct LevelStartFade {
    bool running = true;
    bool inputHeld = false;  // while the board is built or ice forms on a board without moves
    bool soundPlayed = false;
    bool restarted = false;
    double progress = 0;
  } levelStart;
  bool timeWarningPlayed = false;

  struct Scatter {
    double progress = 0;
    bool active = false, restartAfter = false;
  } scatter;

  // The random pick's memory per column: the last colour and how often it came in a row.
  int32_t refillLast[kM3Columns] = {};
  int32_t refillRun[kM3Columns] = {};

  struct Reshuffle {
    bool active = false;
    double time = 0;
    bool forced = false;
    double wavePosition = 0, waveSpeed = 0;
  } reshuffle;

  struct BombBlink {
    int32_t groups = 0, litGroup = 0;
    double phase = 0;
    int32_t state = 0;
    double glow = 0;
  } bombBlink;

  int32_t levelIndex = 0;
  int32_t bannerState = 0;  // 0 none, 1 fading out, 2 hidden, 3 fading back
  double bannerFade = 1.0;
  CMessage* owner = nullptr;
  int32_t fireStartState = 0;  // the fire phase: 2 once no frozen coin is left
  int32_t fireReach = 0;       // the largest reach of the fire since it last went out everywhere
  int32_t beetleSerial = 1;
  M3Flyers flyers;
  int32_t beetleCoins = 0;   // coins left by slain beetles
  int32_t coinsOnBoard = 0;  // recounted by every coin scan; a pair of halves counts once
  bool trunkHold = false;    // a trunk waits for the plain coins: they glow and hold still
  int32_t helpPage = 0;

  // The move count black fog last saw (255 before the first resolution of a level).
  int32_t blackFogMoves = 255;

  // Set each frame while a standard piece flies to its cell.
  bool piecesFlying = false;
  // Standard pieces of each colour removed from the board (counted when deleted) since the level started.
  int32_t removedByColour[kM3MaxItemTypes] = {};

  // The through-the-wall hint: armed by a press next to a selection, shown at most twice.
  bool throughWallHintArmed = false;
  int32_t throughWallHintShows = 0;
  // Set by every counted move (and a star bonus's free last move): the screen hides an open hint
  // pop-up of mode 1 and clears it.
  bool hideMoveHintRequested = false;
  // Serials of the two pieces the player's own swap matched last (-1 none); serials never repeat.
  int32_t playerMovedSerial[2] = {-1, -1};

  // --- level flow -----------------------------------------------------------------------------
  // Goals and limits, once a frame while no dialog stands in the way.
  void CheckGoals(double dt);
  void ShowLevelComplete();
  void ShowLevelFailed();
  // Every standard piece flies off the board; after 1 s a restart starts the level again.
  void ScatterItems(bool restart);
  // The cell's goal tile goes: its tile-gone particles, and it flies to its counter.
  void ClearTile(CM3Cell& cell);
  // A goal tile was cleared: it flies to its counter on the game dialog.
  void StartTileEffect(CM3Cell* cell);
  // The tile counters of the game dialog (elements 200-203 and 300-303).
  void CreateInterface();
  void UpdateCompleteProgress(int n);
  void UpdateCoinsToNextElement(int n);
  // The limits with the profile's added moves and time.
  int MovesAllowed() const;
  int MovesLeft() const { return MovesAllowed() - movesMade; }
  double TimeAllowed() const;
  double TimeLeft() const { return TimeAllowed() - elapsed; }
  // The limit bar's share used (0..1) and the limit text, as the game dialog shows them.
  void LimitDisplay(double* progress, std::string* text) const;
  // No menu, help screen, hint pop-up or skip dialog is open.
  bool NothingInTheWay() const;
  // The board may take the player's mouse: no dialog or screen of the flow covers it and the
  // level-start fade is over.
  bool FlowTakesInput() const;

  M3Flow flow;
  // The hint manager: made with the board, reset with each level.
  std::unique_ptr<CM3Hints> hints;

 private:
  // The board's half of Start and InitLevel.
  void StartBoard(CMessage* owner);
  // Reads, centres and sets up the level. False when its file was chosen but gave no cell (missing,
  // not parsing, empty, or stopped before its cells): such a level cannot be played.
  bool LoadLevel(int level);
  // A level that could not be read: the player is told and the screen ends without a win.
  void LeaveUnreadableLevel();
  // Flow steps.
  void OpenGameDialog();
  void ShowGameDialogState();
  void UpdateLevelClockAndGoals(double dt);
  void UpdateLevelStartFade(double dt);
  void UpdateBombBlink(double dt, int lastGroup);
  void UpdateLimitDisplay();
  void UpdateScatter(double dt);
  void OfferSkip();
  void UpdateCoinTransfer(double dt);
  void FinishWonLevel();
  void UpdateGoalCounters(double dt);
  void ScatterTail();
  void EndScreen();
  void OnGameDialogMessage(int message);
  void OnMenuMessage(int message);
  void OnCompleteMessage(int message);
  void OnFailedMessage(int message);
  void OnSkipMessage(int message);
  void OnScreenClosed(int message);
  void OpenHelp();
  void SetCounterTexts();
  void ResumeFromPause();

  void SetupCellWalls(CM3Cell& cell);
  void SetupCellTile(CM3Cell& cell);
  void SetupCellPiece(CM3Cell& cell);
  void SetupCellBombButton(CM3Cell& cell);
  void RerollStartPosition();
  void PlaceSetupItem(CM3Cell& cell, std::unique_ptr<CM3Item> piece);
  void UpdateDying(double dt);
  void UpdateEffects(double dt);
};
