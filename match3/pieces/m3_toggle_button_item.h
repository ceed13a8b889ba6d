#pragma once
// A toggle button: a fixed piece that owns two lists of cells. At the level start the first list is
// locked (a blocker covers those cells; nothing in them is picked, matched or scanned) and the second
// open; every press of the button (a match beside it) flips every listed cell. An invisible button only
// locks its first list at the start, and its own cell then leaves the board.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "match3/m3_grid.h"
#include "match3/m3_item.h"

class CM3;

// A cell list of a ToggleParam text: "x=" A ["-" B] "y=" C ["-" D] ranges, x outer and y inner.
using M3CellList = std::vector<std::pair<int32_t, int32_t>>;

// A list holds at most sixteen whole boards of cells: more than any level needs (a cell listed twice
// only flips back), and however long its text, a list cannot grow without end.
constexpr size_t kM3MaxToggleListCells = 16 * static_cast<size_t>(kM3CellCount);

// What a ToggleParam text says.
struct M3ToggleLists {
  M3CellList blocked, unblocked;
  bool invisible = false;
};
// Reads the whole text: the list after "Blocked" and after "Unblocked" each runs from two characters
// after the word to the next ">" (or the end of the text); "Invisible" anywhere makes the button
// invisible. A list stops at the first range whose "x=" or "y=" is missing or whose numbers fall outside
// the grid (that range is dropped), or that would take the list past kM3MaxToggleListCells; a range
// whose end is below its start adds nothing.
M3ToggleLists M3ParseToggleParam(std::string_view text);

class CM3ToggleButtonItem : public CM3Item {
 public:
  CM3ToggleButtonItem();

  // The button's number (its pictures 1..3) and its lists.
  void ParseDescription(int number, std::string_view text);
  // Once every piece of the level exists: locks the first list's cells and gives both lists' cells the
  // button's number. True when the button is invisible: its cell must then leave the board, which the
  // set-up does once its walk is over (the button goes with it).
  bool ApplyInitialBlocking();
  // Every listed cell changes between locked and open and shows this button's blocker;
  // "QR_activated.ogg" plays unless it is playing. Nothing for an invisible button.
  void Toggle();

  void Update(double dt) override;
  void Render(int layer) override;
  void Destroy() override { CM3Item::Destroy(); }

  bool appearing = true;
  double appearTime = 0;
  int32_t number = 0;
  M3CellList blocked, unblocked;
  bool pressPending = false;
  bool invisible = false;

  static constexpr double kAppearTime = 1.0;

 private:
  double Alpha(const CM3& board) const;
};

// The presses of a match or blast: a button is pressed by a masked neighbour (below, above, right,
// left) that the board's scans reach (not behind a wall, no fog, ice, beetle or lock) and that holds no
// stone, coin, leaf or box; a button in a cell the scans do not reach is not pressed. Several presses in one
// pass are one press, which the button carries out in its next update.
void ToggleButtonBoardScan(CM3& board, const unsigned char* mask);

// Enters the toggle button in the piece table: its maker, its set-up step and its reaction.
void M3RegisterToggleButtonItem();
