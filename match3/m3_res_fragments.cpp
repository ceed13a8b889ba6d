// The fragment sets of everything that breaks on the board: numbered pictures from 1 with their pixel
// offsets from the broken thing's corner.
#include <string>

#include "match3/m3_res_groups.h"

namespace {

// One pair for each picture. Negative values are allowed and let a fragment start outside the
// thing's own corner. In each table the number of pairs must match the count given to Load below.
constexpr int32_t kBoardsHor[5][2] = {{2, 22}, {-12, 16}, {32, 14}, {33, 24}, {1, 16}};
constexpr int32_t kBoardsVer[5][2] = {{14, -12}, {25, 1}, {15, 7}, {13, 33}, {14, 40}};
constexpr int32_t kStonesHor[5][2] = {{46, 14}, {34, 13}, {11, 14}, {-13, 15}, {-5, 15}};
constexpr int32_t kStonesVer[5][2] = {{14, -14}, {14, 6}, {14, 7}, {16, 26}, {15, 30}};
constexpr int32_t kIce[8][2] = {{54, 9}, {25, 9}, {54, 33}, {12, 52}, {4, 9}, {6, 37}, {38, 40}, {28, 19}};
constexpr int32_t kBox[9][2] = {{7, 10}, {7, 37}, {59, 10}, {60, 38}, {18, 10},
                                {19, 24}, {19, 38}, {39, 38}, {19, 54}};
constexpr int32_t kBottle[6][2] = {{-4, 54}, {-25, 50}, {-1, 19}, {-16, 13}, {3, -21}, {-12, -18}};
constexpr int32_t kStoneGround[5][2] = {{-6, -3}, {8, -5}, {-8, 12}, {13, 23}, {20, -1}};
constexpr int32_t kStoneDropping[5][2] = {{5, 15}, {-10, 23}, {22, 27}, {25, -6}, {-9, -11}};
constexpr int32_t kTree[4][2] = {{-15, -16}, {50, -18}, {-11, 52}, {62, 47}};
constexpr int32_t kCoinLock[5][2] = {{14, 9}, {7, 7}, {41, 7}, {6, 36}, {40, 36}};
constexpr int32_t kChain[3][2] = {{39, 0}, {24, 16}, {0, 29}};
constexpr int32_t kBomb[9][2] = {{-11, -9}, {36, -4}, {39, 25}, {23, 12}, {17, 48},
                                 {-3, 44}, {18, 34}, {-4, 25}, {-5, -3}};

}  // namespace

// No resource loader is passed in, so the names of these sets do not show up in its list of
// requests or its missing count.
void LoadM3FragmentSets(M3FragmentSets& g) {
  g.boardsHor.Load("graph\\m3\\item_eff\\walls\\boards\\hor\\%d.png", 5, kBoardsHor);
  g.boardsVer.Load("graph\\m3\\item_eff\\walls\\boards\\ver\\%d.png", 5, kBoardsVer);
  g.stonesHor.Load("graph\\m3\\item_eff\\walls\\stones\\hor\\%d.png", 5, kStonesHor);
  g.stonesVer.Load("graph\\m3\\item_eff\\walls\\stones\\ver\\%d.png", 5, kStonesVer);
  // The zero before %d is fixed text, so this form suits one digit only: 8 gives 08, but 10 would
  // give 010. The box and coin lock sets below share this limit.
  g.ice.Load("graph\\m3\\item_eff\\FIG_spec_ICE_01_0%d.png", 8, kIce);
  g.box.Load("graph\\m3\\item_eff\\FIG_spec_BOX_ver_0%d.png", 9, kBox);
  g.bottle.Load("graph\\m3\\item_eff\\bottle\\%d.png", 6, kBottle);
  g.stoneGround.Load("graph\\m3\\item_eff\\stone\\ground\\p%d.png", 5, kStoneGround);
  g.stoneDropping.Load("graph\\m3\\item_eff\\stone\\dropping\\piece%d.png", 5, kStoneDropping);
  g.tree.Load("graph\\m3\\item_eff\\tree\\p%d.png", 4, kTree);
  g.coinLock.Load("graph\\m3\\item_eff\\FIG_spec_COIN_LOCK_0%d.png", 5, kCoinLock);
  // The only set besides the coin leaves that is loaded without an offset table.
  g.stonedCoin.Load("graph\\m3\\item_eff\\stoned_coin\\p%d.png", 5);
  g.chain.Load("graph\\m3\\item_eff\\chain\\%d.png", 3, kChain);
  for (int s = 0; s < 3; ++s) {
    // Only the folder number is filled in here, and %d is left for Load: s = 0 gives folder 1 with
    // piece%d.png. The string ends with each pass of the loop, so Load must be done with the
    // pointer when it returns.
    const std::string pattern = "graph\\m3\\item_eff\\coin_leaf\\" + std::to_string(s + 1) + "\\piece%d.png";
    g.coinLeaf[s].Load(pattern.c_str(), 4);
  }
  // Both bombs break into the same nine shapes, so one offset table serves the two; a change to it
  // moves the fragments of both.
  g.orangeBomb.Load("graph\\m3\\item_eff\\OrangeBomb%d.png", 9, kBomb);
  g.blueBomb.Load("graph\\m3\\item_eff\\BlueBomb%d.png", 9, kBomb);
}
