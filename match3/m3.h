#pragma once
// The match-3 screen: the 21 x 11 board of cells with their pieces, the level it plays, the resources
// its cells and pieces draw with, and the state of the level's flow. One screen exists at a time; the
// one started last is the current board (CM3::Current), which pieces, cells and picture sets use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game_screen.h"
#include "match3/fragment_burst.h"
#include "match3/m3_board_effect.h"
#include "match3/m3_cell.h"
#include "match3/m3_grid.h"
#include "match3/m3_item.h"
#include "match3/m3_item_type.h"
#include "match3/m3_resources.h"

class CM3 : public CGameScreen {
 public:
  CM3();
  ~CM3() override;  // clears the current-board pointer when it points here
  CM3(const CM3&) = delete;
  CM3& operator=(const CM3&) = delete;

  // The current board, or null.
  static CM3* Current();

  // --- screen ---------------------------------------------------------------------------------
  // Makes this the current board, keeps the owner, loads the graphics, sounds and board layout.
  void Start(CMessage* owner);
  // Starts level `level` (1-based among the "Level" entries of "level\levels.xml").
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
  // Hazards that the set-up starts; their behaviour comes with their pieces.
  void StartFog(int x, int y);
  void StartBlackFogEffect(int x, int y);
  void StartZhuk(int x, int y, int kind);

  // --- rules ----------------------------------------------------------------------------------
  // Number of matched triples on a grid copy; fills mask (when given and the count is not 0).
  int FindMatches(CM3Item* grid[kM3CellCount], unsigned char* mask);
  // Number of swaps of two neighbours that would make a match.
  int CountPossibleMoves();
  bool IsSelectable(int x, int y) const;
  int CanSwap(int x1, int y1, int x2, int y2) const;
  // A standard piece that may take part in a match now.
  bool IsStandardItemFree(const CM3Item* item) const;
  // Colour for a new piece in a column; -1 when the level has no item types.
  int PickRandomItemType(int column);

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
  double elapsed = 0;
  int32_t matchedTriples = 0;
  bool resultShown = false, won = false, levelOver = false, matchingSuspended = false;
  double settleTimer = 0, timeSinceLevelOver = 0;
  bool timedMode = false, movesLimitMode = false;
  int32_t possibleMoves = 0, reshuffles = 0;
  int32_t destroyedCoins = 0;
  bool forceWin = false;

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
  int32_t fireStartState = 0;
  int32_t beetleSerial = 1;
  int32_t helpPage = 0;

  // Set each frame while a standard piece flies to its cell.
  bool piecesFlying = false;
  // Standard pieces of each colour removed from the board (counted when deleted) since the level started.
  int32_t removedByColour[kM3MaxItemTypes] = {};

 private:
  void SetupCellWalls(CM3Cell& cell);
  void SetupCellTile(CM3Cell& cell);
  void SetupCellPiece(CM3Cell& cell);
  void SetupCellBombButton(CM3Cell& cell);
  void RerollStartPosition();
  void PlaceSetupItem(CM3Cell& cell, std::unique_ptr<CM3Item> piece);
  void UpdateDying(double dt);
  void UpdateEffects(double dt);
  void RenderBoard();
};
