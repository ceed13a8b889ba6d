#pragma once
// Rule tests on boards drawn as text: one string per row, top row first; a digit is a standard piece
// of that colour, '.' an empty cell, ' ' no cell. The board is the started item-test board (64-pixel
// cells from (100, 50), five colours of chance 1 unless the test sets others).
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "item_fixture.h"
#include "match3/m3.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_standart_item.h"

namespace mvtest {

// A piece of any kind without behaviour of its own, for the rules' questions by kind.
class KindPiece final : public CM3Item {
 public:
  explicit KindPiece(int k) { kind = k; }
  void Render(int) override {}
  void Destroy() override { CM3Item::Destroy(); }
};

class RulesTest : public ItemBoardTest {
 public:
  // For the tables of cases that build their boards in lambdas.
  using ItemBoardTest::AddCell;
  using ItemBoardTest::board;
  using ItemBoardTest::Put;

  void SetUp() override {
    ItemBoardTest::SetUp();
    SetTypes({1, 1, 1, 1, 1});
  }
  // An empty board again, for the next case of a table.
  void Reset() {
    board.ClearBoard();
    board.levelStart.running = false;
    SetTypes({1, 1, 1, 1, 1});
  }

  void Build(const std::vector<const char*>& rows) {
    int y = 0;
    for (const char* row : rows) {
      for (int x = 0; row[x] != '\0'; ++x) {
        const char c = row[x];
        if (c == ' ') continue;
        if (c == '.')
          AddCell(x, y);
        else
          Put(x, y, c - '0');
      }
      ++y;
    }
  }

  // A piece of `kind` resting in (x, y), the cell made if needed.
  CM3Item* PutKind(int x, int y, int kind) {
    CM3Cell* cell = board.Cell(x, y);
    if (!cell) cell = &AddCell(x, y);
    auto piece = std::make_unique<KindPiece>(kind);
    piece->fromX = piece->toX = x;
    piece->fromY = piece->toY = y;
    board.CellToScreen(x, y, &piece->x, &piece->y);
    cell->item = std::move(piece);
    return cell->item.get();
  }
  // A piece of class Piece, made with args, resting in (x, y), the cell made if needed.
  template <class Piece, class... Args>
  Piece* Place(int x, int y, Args... args) {
    CM3Cell* cell = board.Cell(x, y);
    if (!cell) cell = &AddCell(x, y);
    auto piece = std::make_unique<Piece>(args...);
    piece->fromX = piece->toX = x;
    piece->fromY = piece->toY = y;
    board.CellToScreen(x, y, &piece->x, &piece->y);
    Piece* raw = piece.get();
    cell->item = std::move(piece);
    return raw;
  }
  // A coin of `variant` resting in (x, y), with its effects started.
  CM3CoinItem* PutCoin(int x, int y, int variant) {
    CM3CoinItem* coin = Place<CM3CoinItem>(x, y);
    coin->SetVariant(variant);
    return coin;
  }
  // The centre of cell (x, y) on the screen.
  double CentreX(int x) const { return CellX(x) + 32; }
  double CentreY(int y) const { return CellY(y) + 32; }

  // Colour of the resting standard piece at (x, y): -2 for none.
  int Colour(int x, int y) const {
    const CM3Cell* cell = board.Cell(x, y);
    if (!cell || cell->GetItemKind() != kM3ItemStandart) return -2;
    return static_cast<const CM3StandartItem*>(cell->item.get())->colour;
  }
  CM3Item* Piece(int x, int y) const {
    const CM3Cell* cell = board.Cell(x, y);
    return cell ? cell->item.get() : nullptr;
  }

  // FindMatches on a copy of the board; the mask is kept in `mask`.
  int Matches() {
    CM3Item* grid[kM3CellCount];
    board.CopyItemGrid(grid);
    std::fill(std::begin(mask), std::end(mask), 0);
    return board.FindMatches(grid, mask);
  }
  // The mask as rows like the board's: 'x' marked, '.' not; only the first `h` rows of width `w`.
  std::vector<std::string> MaskRows(int w, int h) const {
    std::vector<std::string> out;
    for (int y = 0; y < h; ++y) {
      std::string r;
      for (int x = 0; x < w; ++x) r += mask[M3Index(x, y)] ? 'x' : '.';
      out.push_back(r);
    }
    return out;
  }

  // The mask with only these cells marked.
  void Mark(std::initializer_list<std::pair<int, int>> cells) {
    std::fill(std::begin(mask), std::end(mask), 0);
    for (auto [x, y] : cells) mask[M3Index(x, y)] = 1;
  }
  // The board as rows: '*' a piece marked done, 'o' a piece left, ' ' no cell, '.' empty.
  std::vector<std::string> DoneRows(int w, int h) const {
    std::vector<std::string> out;
    for (int y = 0; y < h; ++y) {
      std::string r;
      for (int x = 0; x < w; ++x) {
        const CM3Cell* c = board.Cell(x, y);
        r += !c ? ' ' : !c->item ? '.' : c->item->done ? '*' : 'o';
      }
      out.push_back(r);
    }
    return out;
  }

  // Random fractions for every later draw of the engine (colour picks, removal tumbles).
  void RandomDraws(unsigned seed, int n = 200000) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    engine.floats.clear();
    for (int i = 0; i < n; ++i) engine.floats.push_back(d(rng));
  }

  // One frame of the board's rules: the cells (pieces move, marked pieces leave), then matches and
  // gravity.
  void Frame(double dt = 1.0 / 60) {
    board.UpdateCells(dt);
    board.UpdateBoardRules();
    board.settleTimer += dt;
  }
  // Something is in motion, falling in or waiting to leave.
  bool Busy() const {
    for (const auto& cell : board.cells) {
      if (!cell) continue;
      if (cell->incoming || cell->refillDelay > 0) return true;
      const CM3Item* p = cell->item.get();
      if (p && (p->done || p->swapping || p->falling || p->bouncing || p->delay > 0)) return true;
    }
    return false;
  }
  void RunFrames(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) Frame();
  }
  // Frames until the board is still; false when it is not after `seconds`.
  bool RunUntilStill(double seconds = 60) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      Frame();
      if (!Busy() && Matches() == 0) return true;
    }
    return false;
  }
  // Every existing cell holds a piece.
  bool NoHole() const {
    for (const auto& cell : board.cells)
      if (cell && !cell->item) return false;
    return true;
  }

  unsigned char mask[kM3CellCount] = {};
};

}  // namespace mvtest
