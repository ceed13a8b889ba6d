#pragma once
// The neighbour rule every board scan keeps: a reaction to matched or blasted cells looks at the four
// neighbours of a cell, never across a wall, and leaves alone the pieces of cells that fog, ice, a
// beetle or a toggle lock keep out of the scans. The blast wave's shake walks the same neighbours.
class CM3;
class CM3Cell;

// The sides of a cell, and the orders the scans walk them in.
enum M3Side : int { kM3SideLeft, kM3SideUp, kM3SideDown, kM3SideRight };
constexpr M3Side kM3SidesLeftUpDownRight[4] = {kM3SideLeft, kM3SideUp, kM3SideDown, kM3SideRight};
constexpr M3Side kM3SidesDownUpRightLeft[4] = {kM3SideDown, kM3SideUp, kM3SideRight, kM3SideLeft};
constexpr M3Side kM3SidesDownRightLeftUp[4] = {kM3SideDown, kM3SideRight, kM3SideLeft, kM3SideUp};

// The neighbour of `cell` on `side`; null where the grid has no cell there or a wall stands between.
CM3Cell* M3Neighbour(const CM3& board, const CM3Cell& cell, M3Side side);

// Calls fn(neighbour, side) for every neighbour of `cell` not behind a wall, in `order`.
template <class Fn>
void M3ForEachNeighbour(const CM3& board, const CM3Cell& cell, Fn&& fn,
                        const M3Side (&order)[4] = kM3SidesLeftUpDownRight) {
  for (M3Side side : order)
    if (CM3Cell* n = M3Neighbour(board, cell, side)) fn(*n, side);
}

// Whether a neighbour of `cell` not behind a wall is marked in the 231-byte mask (index x * 11 + y).
bool M3HasMaskedNeighbour(const CM3& board, const CM3Cell& cell, const unsigned char* mask);

// Whether a reaction may touch the cell's piece: no fog blocks it, no ice covers it, no beetle sits on
// it and no toggle button locks it.
bool M3ReactionReaches(const CM3Cell& cell);

// Whether a matched or blasted cell presses a button beside it (toggle and bomb buttons): it holds no
// stone, coin, leaf or box.
bool M3PressesButton(const CM3Cell& cell);
