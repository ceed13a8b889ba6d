// Match-3 levels of the sample sequence played through the whole program. A scripted player presses
// Play once the menu takes clicks and, whenever the board is still, picks a swap that makes a line (the
// one clearing most tiles when it plays to win, one clearing none when it plays to lose), clicking the
// two pieces one after the other; it answers the result dialogs with their own buttons. Before it
// answers a dialog it looks at the frame: the dialog's panel must be on the screen, not under the board.
// The plays also watch the menu around the levels: slid out it shows nothing and takes no button, and a
// player changed from it rebuilds the root screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/change_name.h"
#include "app/headless_runner.h"
#include "app/help.h"
#include "app/main_menu.h"
#include "app/options.h"
#include "app/veiled_app.h"
#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "match3/m3_board_flight.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_bottle_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_fire_source_item.h"
#include "match3/pieces/m3_kaplja_item.h"
#include "match3/pieces/m3_key_item.h"
#include "match3/pieces/m3_standart_item.h"
#include "match3/pieces/m3_stump_item.h"
#include "media/sound_sample.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "support/dialog_checks.h"
#include "support/m3_player.h"
#include "support/shipped_tree.h"
#include "town/house.h"

namespace fs = std::filesystem;

namespace {

using namespace mvtest;  // the scripted player and its swaps

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record of the named player in the text of "Profiles.dat", up to the next player's.
std::string ProfileOf(const std::string& profiles, const std::string& name) {
  const size_t at = profiles.find("<profile name=\"" + name + "\"");
  if (at == std::string::npos) return {};
  return profiles.substr(at, profiles.find("<profile ", at + 1) - at);
}

fs::path UserFolder(const std::string& name, const std::string& profile) {
  const fs::path dir = fs::temp_directory_path() / ("mv_m3play_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "Profiles.dat") << "<?xml version=\"1.0\" ?>\n<meta active=\"0\" />\n" << profile << "\n";
  return dir;
}

// The little square these plays take as the sequence's second level: a 5 x 5 board with nine green tiles
// that every colour clears. The shipped "level\002.xml" holds pieces the scripted player does not play
// for, so the plays run over a copy of the built data tree with this board in its place.
constexpr const char* kLittleSquare = R"(<Level num="2" TimeLimit="150" MovesLimit="20">
  <Item fname="fig_red" remove_tile1="2"/><Item fname="fig_green" remove_tile1="2"/>
  <Item fname="fig_blue" remove_tile1="2"/><Item fname="fig_yellow" remove_tile1="2"/>
  <Line num="0"><Cell num="0" AnyItem="1"/><Cell num="1" AnyItem="1"/><Cell num="2" Item="3"/>
    <Cell num="3" AnyItem="1"/><Cell num="4" AnyItem="1"/></Line>
  <Line num="1"><Cell num="0" AnyItem="1"/><Cell num="1" AnyItem="1" Tiles="2"/><Cell num="2" AnyItem="1" Tiles="2"/>
    <Cell num="3" AnyItem="1" Tiles="2"/><Cell num="4" AnyItem="1"/></Line>
  <Line num="2"><Cell num="0" Item="1"/><Cell num="1" AnyItem="1" Tiles="2"/><Cell num="2" AnyItem="1" Tiles="2"/>
    <Cell num="3" AnyItem="1" Tiles="2"/><Cell num="4" Item="4"/></Line>
  <Line num="3"><Cell num="0" AnyItem="1"/><Cell num="1" AnyItem="1" Tiles="2"/><Cell num="2" AnyItem="1" Tiles="2"/>
    <Cell num="3" AnyItem="1" Tiles="2"/><Cell num="4" AnyItem="1"/></Line>
  <Line num="4"><Cell num="0" AnyItem="1"/><Cell num="1" AnyItem="1"/><Cell num="2" AnyItem="1"/>
    <Cell num="3" AnyItem="1"/><Cell num="4" AnyItem="1"/></Line>
</Level>)";

// A copy of the data tree with the little square as file 2; "" without the tree.
fs::path GameWithLittleSquare(const std::string& name) {
  const std::string tree = mvtest::ShippedTree();
  if (tree.empty()) return {};
  const fs::path dir = fs::temp_directory_path() / ("mv_m3play_game_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(tree, dir, fs::copy_options::recursive);
  std::ofstream(dir / "level" / "002.xml", std::ios::trunc) << kLittleSquare;
  return dir;
}

// Makes the player at `index` active from the menu: Player, that player's row, OK. Before OK the frame is
// read back, to see the row's selection mark. Done once the root screen has been rebuilt around the
// player.
class PlayerChange {
 public:
  explicit PlayerChange(int index) : index_(index) {}

  // True while it has something to do.
  bool Step(uint64_t frame, std::vector<HeadlessInput>* more) {
    if (done) return false;
    CChangeName* dialog = g_mainMenu->changeName();
    if (!dialog) {
      if (!okFrame_) {
        CPicturesSet* menu = g_mainMenu->logoMenu();
        if (menu && menu->TakesClicks()) ClickElement(more, *menu, kMenuPlayer, frame);
        return true;
      }
      // Compared by address only: the old menu is gone.
      done = g_mainMenu != menuAtOk_ && g_profileManager->ActiveIndex() == index_;
      return !done;
    }
    CPicturesSet* set = dialog->mainSet();
    if (!set->TakesClicks() || okFrame_) return true;
    if (dialog->selected() != index_) {
      ClickElement(more, *set, kFirstRow + index_ - dialog->firstRow(), frame);
      return true;
    }
    if (!shotFrame) {
      shotFrame = frame + 1;
      const PictureElement* e = set->FindElement(kFirstRow);
      rowX = static_cast<int>(e->x + set->OffsetX());
      rowY = static_cast<int>(e->y + set->OffsetY());
      return true;
    }
    okFrame_ = frame;
    menuAtOk_ = g_mainMenu;
    ClickElement(more, *set, 1, frame);
    return true;
  }

  static constexpr int kFirstRow = 20, kRowHeight = 40;
  bool done = false;
  uint64_t shotFrame = 0;  // the frame read back with the dialog open and the player selected
  int rowX = 0, rowY = 0;  // where the list's first row lies on the screen
  plat::Image shot;

 private:
  int index_;
  uint64_t okFrame_ = 0;
  const CMainMenu* menuAtOk_ = nullptr;
};

// The selected row wears the gold mark and the others the list's blue: a pixel at the left of each row,
// clear of its name.
bool Gold(uint32_t argb) { return ((argb >> 16) & 255) > (argb & 255) + 40; }
std::string RowMarks(const PlayerChange& c) {
  std::string marks;
  for (int r = 0; r < 5; ++r)
    marks += Gold(c.shot.At(c.rowX + 12, c.rowY + r * PlayerChange::kRowHeight + 18)) ? 'x' : '-';
  return marks;
}

// The box the board's cells take, and a margin for the marks drawn around a cell.
struct Box {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Box BoardBox(const CM3& b) {
  // The margin holds what a piece draws around itself while it still flies in past the board's edge.
  constexpr int kMargin = 16;
  Box box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (const auto& cell : b.cells) {
    if (!cell) continue;
    box.x1 = std::min(box.x1, static_cast<int>(cell->screenX) - kMargin);
    box.y1 = std::min(box.y1, static_cast<int>(cell->screenY) - kMargin);
    box.x2 = std::max(box.x2, static_cast<int>(cell->screenX + b.cellW) + kMargin);
    box.y2 = std::max(box.y2, static_cast<int>(cell->screenY + b.cellH) + kMargin);
  }
  return box;
}

// Pixels outside `skip` that clearly differ (by more than 40 in a colour channel) between two frames: the
// board's own animation stays inside the box, and the sky's slow twinkle below the step.
int ChangedOutside(const plat::Image& a, const plat::Image& b, const Box& skip) {
  int changed = 0;
  for (int y = 0; y < std::min(a.h, b.h); ++y)
    for (int x = 0; x < std::min(a.w, b.w); ++x) {
      if (x >= skip.x1 && x < skip.x2 && y >= skip.y1 && y < skip.y2) continue;
      const uint32_t p = a.At(x, y), q = b.At(x, y);
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)) > 40) {
          ++changed;
          break;
        }
    }
  return changed;
}

// Each dialog the player looked at showed its panel: about all of it (the pointer and the drawing's
// edges aside), where a dialog under the board shows a few hundredths of it.
void ExpectPanelsShown(const Seen& seen, std::initializer_list<const char*> dialogs) {
  for (const char* d : dialogs) {
    const auto it = seen.panelShown.find(d);
    ASSERT_NE(it, seen.panelShown.end()) << d << " was not looked at";
    EXPECT_GT(it->second, 0.9) << d << ": only this share of its panel is on the screen";
  }
}

// Level 1's fog on (0, 3) and (7, 3). The player's first line goes beside one of them; the watch then
// sees the cell's piece kept out of matches for 0.3 s and free at once after, and reads two frames a
// second after the trigger, the second drawn without the fog's particles.
class FogWatch {
 public:
  // A swap whose line reaches a fog cell, while no fog has been triggered.
  bool Prefer(CM3& b, Swap* out) const {
    if (cell_.first >= 0) return false;
    for (int x = 0; x < kM3Columns; ++x)
      for (int y = 0; y < kM3Rows; ++y)
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
          if (!b.Cell(x, y) || !b.Cell(x + dx, y + dy) || !b.CanSwap(x, y, x + dx, y + dy)) continue;
          CM3Item* grid[kM3CellCount];
          b.CopyItemGrid(grid);
          std::swap(grid[M3Index(x, y)], grid[M3Index(x + dx, y + dy)]);
          unsigned char mask[kM3CellCount] = {};
          if (b.FindMatches(grid, mask) == 0) continue;
          for (const CM3Cell* fog : {b.Cell(0, 3), b.Cell(7, 3)})
            if (fog && fog->fog.present && M3HasMaskedNeighbour(b, *fog, mask)) {
              *out = {x, y, x + dx, y + dy, 0};
              return true;
            }
        }
    return false;
  }

  bool WantsImage(uint64_t f) const { return shotFrame && (f == shotFrame || f == shotFrame + 1); }
  void OnImage(uint64_t f, const plat::Image& img) { (f == shotFrame ? withFog : withoutFog) = img; }

  void AfterFrame(uint64_t f) {
    CM3* b = Board();
    if (!b || b->levelFileNumber != 1) return;
    if (cell_.first < 0)
      for (const auto& [x, y] : {std::pair{0, 3}, std::pair{7, 3}})
        if (b->Cell(x, y) && b->Cell(x, y)->fog.dispersalTime > 0) cell_ = {x, y};
    CM3Cell* cell = cell_.first >= 0 ? b->Cell(cell_.first, cell_.second) : nullptr;
    if (!cell) return;
    const double d = cell->fog.dispersalTime;
    const bool free = b->IsStandardItemFree(cell->item.get());
    if (d <= 0.3 && free) freedEarly = true;
    if (d > 0.3 && free && freedAt < 0) freedAt = d;
    if (!shotFrame && d >= 1.0) shotFrame = f + 1;
    if (f == shotFrame) {
      // The next frame is drawn without the fog.
      centreY = cell->screenY + b->cellH / 2;
      bandX = cell->screenX;
      if (cell->fog.effect) emitterY = cell->fog.effect->Y();
      stash_ = std::move(cell->fog.effect);
    } else if (shotFrame && f == shotFrame + 1) {
      cell->fog.effect = std::move(stash_);
    }
  }

  // Where the frame with the fog is lighter than the one without, in the cell's column and beside it:
  // the number of such pixels and their mean height.
  void FogPixels(int* count, double* meanY) const {
    *count = 0;
    double sum = 0;
    for (int y = 0; y < std::min(withFog.h, withoutFog.h); ++y)
      for (int x = static_cast<int>(bandX) - 32; x < static_cast<int>(bandX) + 96; ++x) {
        if (x < 0 || x >= std::min(withFog.w, withoutFog.w)) continue;
        const uint32_t p = withFog.At(x, y), q = withoutFog.At(x, y);
        bool lighter = true;
        for (int shift = 0; shift < 24; shift += 8)
          lighter =
              lighter && static_cast<int>((p >> shift) & 255) > static_cast<int>((q >> shift) & 255) + 12;
        if (!lighter) continue;
        ++*count;
        sum += y;
      }
    *meanY = *count ? sum / *count : 0;
  }

  bool Triggered() const { return cell_.first >= 0; }
  bool freedEarly = false;
  double freedAt = -1;  // the fog's dispersal time when the cell's piece was first free
  uint64_t shotFrame = 0;
  double centreY = 0, bandX = 0, emitterY = 0;
  plat::Image withFog, withoutFog;

 private:
  std::pair<int, int> cell_{-1, -1};
  std::unique_ptr<CParticleSystem> stash_;
};

TEST(Match3Play, ALostLevelAndAWonLevelEachEndBackAtTheMenu) {
  // Lost: the three-move sample level in the moves-limit mode; the player first opens the menu, the
  // options and the help, and at the end quits from the result.
  {
    const fs::path user = UserFolder(
        "lost", "<profile name=\"T\" level=\"13\" InitStatus=\"0\" EnabledHints=\"0\" MovesLimitMode=\"1\" />");
    Player player(false, 1, true);
    const HeadlessResult r = Play(user, &player, 1500);
    ASSERT_FALSE(r.failed) << SummaryLine(r);
    ExpectPanelsShown(player.seen, {"menu", "options from a level", "help from a level", "level failed"});
    EXPECT_EQ(player.seen.lastLevel, 9);
    EXPECT_EQ(player.seen.moves, 3);
    EXPECT_TRUE(player.seen.failedDialog);
    EXPECT_TRUE(player.seen.outOfMoves);
    EXPECT_FALSE(player.seen.completeDialog);
    EXPECT_TRUE(player.seen.backAtMenu);
    EXPECT_EQ(player.seen.levelAfterEnd, 13);
    const std::string profile = ReadFile(user / "Profiles.dat");
    EXPECT_NE(profile.find("level=\"13\""), std::string::npos) << profile;
    EXPECT_NE(profile.find("AddedMoves=\"5\""), std::string::npos) << profile;
    fs::remove_all(user);
  }
  // Won: the first level, by the second of two players, chosen from the menu (the root screen is rebuilt
  // around him). Its win builds the town's first step and the menu comes back, slid out until a click;
  // then the first player is chosen again.
  {
    const fs::path user = UserFolder("won",
                                     "<profile name=\"Ann\" level=\"5\" InitStatus=\"0\" />\n"
                                     "<profile name=\"T\" level=\"1\" InitStatus=\"0\" EnabledHints=\"0\" "
                                     "CoinsCount=\"3\" />");
    Player player(true, 1);
    PlayerChange toT(1), back(0);
    FogWatch fog;
    player.preferSwap = [&](CM3& b, Swap* s) { return fog.Prefer(b, s); };
    std::string playing, shownAfter;
    player.atMenu = [&](uint64_t frame, std::vector<HeadlessInput>* more, bool played) {
      if ((played ? back : toT).Step(frame, more)) return true;
      if (played && shownAfter.empty()) shownAfter = g_mainMenu->logoMenu()->GetText(kMenuName);
      return false;
    };
    const HeadlessResult r = Play(user, &player, 4600, [&](HeadlessOptions* o) {
      o->wantImage = [&](uint64_t f) { return f == toT.shotFrame || f == back.shotFrame || fog.WantsImage(f); };
      o->onImage = [&](uint64_t f, const plat::Image& img) {
        if (fog.WantsImage(f))
          fog.OnImage(f, img);
        else
          (f == toT.shotFrame ? toT : back).shot = img;
      };
      o->afterFrame = [&](uint64_t f) {
        if (Board() && playing.empty()) playing = g_profileManager->GetName();
        fog.AfterFrame(f);
      };
    });
    ASSERT_FALSE(r.failed) << SummaryLine(r);
    EXPECT_TRUE(toT.done);
    EXPECT_EQ(playing, "T");
    // The line beside the fog triggered it; its piece stayed out of matches for 0.3 s and then joined in.
    ASSERT_TRUE(fog.Triggered());
    EXPECT_FALSE(fog.freedEarly);
    EXPECT_GT(fog.freedAt, 0.3);
    EXPECT_LT(fog.freedAt, 0.4);
    // A second after the trigger the fog has drifted up: its emitter and the pixels it lightens are
    // above the cell's centre.
    ASSERT_GT(fog.withFog.w, 0);
    ASSERT_GT(fog.withoutFog.w, 0);
    if (const char* dir = std::getenv("MV_PLAY_SHOTS"))
      plat::SavePng(fog.withFog, std::string(dir) + "/fog drifting.png");
    EXPECT_LT(fog.emitterY, fog.centreY - 20);
    int fogPixels = 0;
    double fogY = 0;
    fog.FogPixels(&fogPixels, &fogY);
    EXPECT_GT(fogPixels, 200);
    EXPECT_LT(fogY, fog.centreY - 10) << fogPixels << " pixels";
    ExpectPanelsShown(player.seen, {"level complete"});
    EXPECT_TRUE(player.seen.completeDialog);
    EXPECT_FALSE(player.seen.failedDialog);
    EXPECT_EQ(player.seen.houseBuilding, 1);
    EXPECT_GE(player.seen.idleMenuClicks, 1);
    EXPECT_FALSE(player.seen.exitAsked);
    EXPECT_TRUE(back.done);
    EXPECT_EQ(shownAfter, "Ann");
    EXPECT_TRUE(player.seen.backAtMenu);
    EXPECT_EQ(player.seen.levelAfterEnd, 2);
    // The selected player's row is marked while the dialog is open.
    EXPECT_EQ(RowMarks(toT), "-x---");
    EXPECT_EQ(RowMarks(back), "x----");
    // The result is in T's record: the next position, the level's moves, and the coins spent on the town;
    // Ann's stays as it was.
    const std::string profile = ReadFile(user / "Profiles.dat");
    const std::string ann = ProfileOf(profile, "Ann"), t = ProfileOf(profile, "T");
    EXPECT_NE(t.find("level=\"2\""), std::string::npos) << profile;
    EXPECT_NE(t.find("<level num=\"1\" moves=\"" + std::to_string(player.seen.moves) + "\""),
              std::string::npos)
        << profile;
    EXPECT_NE(t.find("CoinsCount=\"0\""), std::string::npos) << profile;
    EXPECT_NE(ann.find("level=\"5\""), std::string::npos) << profile;
    EXPECT_EQ(ann.find("<level num="), std::string::npos) << profile;
    EXPECT_NE(profile.find("active=\"0\""), std::string::npos) << profile;
    fs::remove_all(user);
  }
}

TEST(Match3Play, TwoLevelsInARowWithTheTownsBuildStepBetween) {
  const fs::path game = GameWithLittleSquare("two");
  if (game.empty()) GTEST_SKIP() << "no generated data tree";
  const fs::path user = UserFolder("two", "<profile name=\"T\" level=\"1\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 2);
  // The third level comes on its own after Continue, while the menu fades in again, slid out. Once it has
  // (1 s), a frame drawn without the menu must look the same as the one before, apart from the board.
  player.linger = 45;
  const auto last = [&] { return player.nextScreenFrame + player.linger; };
  plat::Image withMenu, withoutMenu;
  double menuFade = -1;
  Box board;
  int blackFogCells = 0;  // on level 3, untouched and drawn
  const HeadlessResult r = Play(user, &player, 6000, [&](HeadlessOptions* o) {
    o->programFolder = game.string() + "/";
    o->wantImage = [&](uint64_t f) { return player.nextScreenFrame && f + 1 >= last(); };
    o->onImage = [&](uint64_t f, const plat::Image& img) {
      (f + 1 == last() ? withMenu : withoutMenu) = img;
    };
    o->afterFrame = [&](uint64_t f) {
      if (Board() && Board()->levelFileNumber == 3) {
        blackFogCells = 0;
        for (const auto& cell : Board()->cells)
          if (cell && cell->InUntouchedBlackFog() && cell->blackFog.effect) ++blackFogCells;
      }
      if (!player.nextScreenFrame || f + 1 != last() || !g_mainMenu || !g_mainMenu->logoMenu() || !Board())
        return;
      menuFade = g_mainMenu->logoMenu()->FadeValue();
      board = BoardBox(*Board());
      g_mainMenu->logoMenu()->FadeOut(0);
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(player.seen.houseBuilding, 1);
  // After the town step the first click on the slid-out menu only brought it back.
  EXPECT_GE(player.seen.idleMenuClicks, 1);
  EXPECT_FALSE(player.seen.exitAsked);
  // The second win has no town step: the next entry of the sequence starts at once.
  EXPECT_EQ(player.seen.levelsStarted, 3);
  EXPECT_EQ(player.seen.lastLevel, 3);
  EXPECT_EQ(blackFogCells, 6);  // level 3 starts under its black fog
  // ... and shows none of the menu.
  EXPECT_EQ(menuFade, 1.0);
  ASSERT_GT(withMenu.w, 0);
  ASSERT_GT(withoutMenu.w, 0);
  EXPECT_EQ(ChangedOutside(withMenu, withoutMenu, board), 0);
  if (const char* dir = std::getenv("MV_PLAY_SHOTS"))
    plat::SavePng(withoutMenu, std::string(dir) + "/level 3.png");
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_NE(profile.find("level=\"3\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("<level num=\"1\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("<level num=\"2\""), std::string::npos) << profile;
  fs::remove_all(user);
  fs::remove_all(game);
}

// The shielded box of the second level, wherever it has fallen to; null once it is gone.
const CM3BoxItem* ShieldedBox(const CM3& b) {
  for (const auto& cell : b.cells)
    if (cell && cell->GetItemKind() == kM3ItemBox) {
      const auto* box = static_cast<const CM3BoxItem*>(cell->item.get());
      if (box->shield == kM3ShieldTop) return box;
    }
  return nullptr;
}

// The second sample level: a line above the box shielded on top only wobbles its shield, a line beside
// it on another side breaks it into fragments; a line beside a boards wall breaks the wall, one beside
// a stones wall leaves it. The player looks for those lines, in that order.
TEST(Match3Play, OnTheSecondLevelTheShieldOnlyWobblesTheBoxBreaksBesideAndOnlyBoardsWallsBreak) {
  const fs::path user = UserFolder("boxes", "<profile name=\"T\" level=\"2\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  const CellList boardsWalls = {{6, 2}, {6, 3}, {2, 6}, {3, 6}}, stonesWall = {{1, 1}, {1, 2}};
  struct {
    bool hadBox = false, wobbled = false, wobbledWhole = false, broke = false, fragments = false;
    bool boardsBroken = false, stonesMatched = false, stonesStand = false;
  } seen;
  player.choose = [&](CM3& b, uint64_t) {
    const CM3BoxItem* box = ShieldedBox(b);
    const CellList above = box ? CellList{{box->fromX, box->fromY - 1}} : CellList{};
    const CellList beside = box ? CellList{{box->fromX - 1, box->fromY}, {box->fromX + 1, box->fromY},
                                           {box->fromX, box->fromY + 1}}
                                : CellList{};
    return BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long {
      if (!seen.wobbled) return AnyMasked(mask, beside) ? 0 : AnyMasked(mask, above) ? 2 : 1;
      if (!seen.broke) return AnyMasked(mask, beside) ? 2 : 1;
      if (!seen.boardsBroken) return AnyMasked(mask, boardsWalls) ? 2 : 1;
      return AnyMasked(mask, stonesWall) ? 2 : 1;
    });
  };
  const auto watch = [&](CM3& b) {
    const CM3BoxItem* box = ShieldedBox(b);
    if (box) seen.hadBox = true;
    if (box && box->knockY > 0 && !seen.wobbled) {
      seen.wobbled = true;
      seen.wobbledWhole = !box->done;
    }
    if (!box && seen.hadBox && !seen.broke) {
      seen.broke = true;
      for (const auto& burst : b.smallEffects) seen.fragments |= burst->set == &b.graphics.fragments.box;
    }
    for (const auto& [x, y] : {std::pair{6, 2}, std::pair{2, 6}}) {
      const M3Wall& w = x == 6 ? b.Cell(x, y)->bottomWall : b.Cell(x, y)->rightWall;
      seen.boardsBroken |= seen.broke && (!w.present || w.strength > 0);
    }
    // The walls count in the order the player looks for their lines.
    for (const auto& [x, y] : stonesWall) {
      const CM3Item* p = b.Cell(x, y)->item.get();
      seen.stonesMatched |= seen.boardsBroken && p && p->kind == kM3ItemStandart && p->done;
    }
    seen.stonesStand = b.Cell(1, 1)->bottomWall.present && b.Cell(1, 1)->GetBottomWallKind() == kM3WallStones &&
                       b.Cell(5, 6)->rightWall.present;
  };
  const HeadlessResult r = PlayFor(user, &player, 3000, watch, [&] { return seen.stonesMatched; });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(player.seen.lastLevel, 2);
  EXPECT_TRUE(seen.wobbled);
  EXPECT_TRUE(seen.wobbledWhole) << "the line above only knocked the shield";
  EXPECT_TRUE(seen.broke);
  EXPECT_TRUE(seen.fragments) << "the box broke into its fragments";
  EXPECT_TRUE(seen.boardsBroken);
  EXPECT_TRUE(seen.stonesMatched);
  EXPECT_TRUE(seen.stonesStand) << "no line breaks a stones wall";
  fs::remove_all(user);
}

// The sixth sample level: six red pieces taken by lines fly into the first stump, which vanishes; then
// the second, which waited for it with its lock, unlocks with its sound and takes blue pieces.
TEST(Match3Play, OnTheSixthLevelTheFirstStumpSwallowsSixAndTheSecondUnlocks) {
  const fs::path user = UserFolder("stumps", "<profile name=\"T\" level=\"8\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  struct {
    int collected = 0, flying = 0;
    bool firstGone = false, vanishing = false, lockedMeanwhile = true, unlockSound = false, secondCollects = false;
  } seen;
  const auto stumpAt = [](const CM3& b, int x, int y) -> const CM3StumpItem* {
    const CM3Cell* c = b.Cell(x, y);
    return c && c->GetItemKind() == kM3ItemStump ? static_cast<const CM3StumpItem*>(c->item.get()) : nullptr;
  };
  player.choose = [&](CM3& b, uint64_t) {
    const int wanted = stumpAt(b, 4, 5) ? 0 : 2;  // red, then blue
    return BestSwap(b, [&](const unsigned char* mask, CM3Item* const* grid) -> long {
      long n = 1;
      for (int i = 0; i < kM3CellCount; ++i)
        if (mask[i] && CM3Item::GetKind(grid[i]) == kM3ItemStandart &&
            static_cast<const CM3StandartItem*>(grid[i])->colour == wanted)
          n += 10;
      return n;
    });
  };
  const auto watch = [&](CM3& b) {
    const CM3StumpItem* first = stumpAt(b, 4, 5);
    const CM3StumpItem* second = stumpAt(b, 0, 6);
    if (!second) return;
    if (first) {
      seen.collected = first->collected;
      seen.flying = std::max(seen.flying, static_cast<int>(first->flights.size()));
      seen.lockedMeanwhile &= !second->collecting && second->lockFade == 1.0 && second->collected == 0;
      return;
    }
    if (!seen.firstGone) {
      seen.firstGone = true;
      for (const auto& d : b.dying)
        if (d->kind == kM3ItemStump) seen.vanishing |= static_cast<const CM3StumpItem&>(*d).vanishing;
    }
    seen.unlockSound |= SampleIsPlaying(b.sounds.lockUnlocked);
    seen.secondCollects |= second->collecting && second->collected > 0;
  };
  const HeadlessResult r = PlayFor(user, &player, 4000, watch, [&] { return seen.secondCollects; });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(player.seen.lastLevel, 6);
  EXPECT_EQ(seen.collected, 6);
  EXPECT_GT(seen.flying, 0) << "the pieces flew into the stump";
  EXPECT_TRUE(seen.firstGone);
  EXPECT_TRUE(seen.vanishing);
  EXPECT_TRUE(seen.lockedMeanwhile);
  EXPECT_TRUE(seen.unlockSound);
  EXPECT_TRUE(seen.secondCollects);
  fs::remove_all(user);
}

// How many pixels of a cell's top edge (its left quarter, clear of the piece) show a toggle blocker's
// light border: red well above green and blue.
int BlockerEdge(const plat::Image& img, const CM3Cell& c) {
  int n = 0;
  for (int x = 1; x < 14; ++x) {
    const uint32_t p = img.At(static_cast<int>(c.screenX) + x, static_cast<int>(c.screenY) + 1);
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    n += r > g + 40 && r > b + 40;
  }
  return n;
}

// Level 17, the sequence's 16th entry: its first toggle button, at (4, 3), locks the left green block
// and leaves the right one open; a match beside it swaps the two, as the blockers on the screen show.
// Its invisible button has left a hole at (8, 3).
// The fourth level's star, swapped with the piece below it, strikes every free piece of that colour,
// one bolt after another, in clamp(0.2 n + 1.3, 1.5, 5) seconds; a frame shows the bolt between the two
// cells. Then a double click on the dyna-box throws five dynamites and one on the dice reshuffles the
// board. Every activation counts in the profile's bonuses used.
TEST(Match3Bonus, TheStarStrikesOneBoltAfterAnotherTheDynaBoxThrowsAndTheDiceReshuffles) {
  const fs::path user = UserFolder("star", "<profile name=\"T\" level=\"5\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  bool swapped = false;
  int fileNumber = 0, targets = 0, struck = 0;
  uint64_t firstStrike = 0, lastFrame = 0, shotFrame = 0;
  double boltX1 = 0, boltY1 = 0, boltX2 = 0, boltY2 = 0;
  int boltPixels = -1, beside = -1;
  int dynamitesThrown = 0, bonusUses = 0;
  bool reshuffled = false;
  player.choose = [&](CM3& b, uint64_t) {
    const CM3BonusItem* star = M3BonusIn(b.Cell(4, 2));
    if (swapped || !star || b.Cell(4, 3)->GetItemKind() != kM3ItemStandart) return Swap{};
    swapped = true;
    return Swap{4, 2, 4, 3, 0};
  };
  const HeadlessResult r = Play(user, &player, 900, [&](HeadlessOptions* o) {
    o->wantImage = [&](uint64_t f) { return shotFrame && f == shotFrame; };
    o->onImage = [&](uint64_t, const plat::Image& img) {
      // Bright red-orange stamps along the bolt's straight line, none far off it.
      auto reddish = [&](double x, double y) {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= img.w || py >= img.h) return false;
        const uint32_t c = img.At(px, py);
        const int red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
        return red > 200 && red > green + 40 && red > blue + 40;
      };
      boltPixels = beside = 0;
      for (int k = 2; k <= 8; ++k) {
        const double t = k / 10.0, x = boltX1 + (boltX2 - boltX1) * t, y = boltY1 + (boltY2 - boltY1) * t;
        bool near = false;
        for (int d = -6; d <= 6 && !near; ++d) near = reddish(x + d, y) || reddish(x, y + d);
        boltPixels += near;
      }
      if (const char* dir = std::getenv("MV_PLAY_SHOTS")) plat::SavePng(img, std::string(dir) + "/star_bolt.png");
    };
    o->afterFrame = [&](uint64_t f) {
      CM3* b = Board();
      if (!b || !b->levelLoaded) return;
      fileNumber = b->levelFileNumber;
      int thrown = 0;
      for (const auto& e : b->boardEffects) {
        const auto* flight = dynamic_cast<const CM3BoardFlight*>(e.get());
        if (flight && flight->code == CM3BoardFlight::kCodeDynamite) ++thrown;
      }
      dynamitesThrown = std::max(dynamitesThrown, thrown);
      reshuffled = reshuffled || b->reshuffle.active;
      bonusUses = b->bonusUses;
      const CM3BonusItem* star = M3BonusIn(b->Cell(4, 3));
      if (!star || !star->starRunning) return;
      targets = star->targetCount;
      if (star->nextTarget > struck) {
        struck = star->nextTarget;
        if (!firstStrike) firstStrike = f;
        if (struck == 2) {
          const auto [tx, ty] = star->targets[1];
          boltX1 = b->Cell(4, 3)->screenX + b->cellW / 2.0;
          boltY1 = b->Cell(4, 3)->screenY + b->cellH / 2.0;
          boltX2 = b->Cell(tx, ty)->screenX + b->cellW / 2.0;
          boltY2 = b->Cell(tx, ty)->screenY + b->cellH / 2.0;
          shotFrame = f + 2;
        }
      }
      if (star->done && !lastFrame) lastFrame = f;
    };
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      CM3* b = Board();
      if (lastFrame && b) {
        // Two clicks each on the dyna-box and, once the dynamites have landed, on the dice.
        const CM3Cell* box = b->Cell(0, 0);
        const CM3Cell* dice = b->Cell(9, 7);
        for (const auto& [cell, at] : {std::pair{box, lastFrame + 10}, std::pair{box, lastFrame + 14},
                                       std::pair{dice, lastFrame + 90}, std::pair{dice, lastFrame + 94}})
          if (f == at && cell) Click(more, cell->screenX + b->cellW / 2.0, cell->screenY + b->cellH / 2.0, f);
      }
      return !(lastFrame && f > lastFrame + 130) && step(f, more);
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(fileNumber, 4);
  ASSERT_TRUE(swapped);
  ASSERT_GT(targets, 1);
  EXPECT_EQ(struck, targets) << "every target struck";
  ASSERT_NE(lastFrame, 0u) << "the star never finished";
  const double seconds = (lastFrame - firstStrike) * 0.033;
  const double want = std::clamp(0.2 * targets + 1.3, 1.5, 5.0);
  EXPECT_NEAR(seconds, want, 0.2) << targets << " targets";
  EXPECT_GE(boltPixels, 5) << "the bolt is drawn between the star and its target";
  EXPECT_EQ(dynamitesThrown, 5);
  EXPECT_TRUE(reshuffled);
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_GE(bonusUses, 3) << "the star, the dyna-box and the dice at least";
  EXPECT_NE(profile.find("TotalBonusUsed=\"" + std::to_string(bonusUses) + "\""), std::string::npos) << profile;
  fs::remove_all(user);
}

TEST(Match3Toggles, AMatchBesideTheFirstButtonSwapsItsTwoBlocks) {
  const fs::path user = UserFolder("toggle", "<profile name=\"T\" level=\"16\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  uint32_t seed = 3;
  uint64_t beforeFrame = 0, flipFrame = 0, afterFrame = 0;
  bool hole = false, buttonAt = false, leftLockedBefore = false;
  int fileNumber = 0;
  // Blocker pixels on the left and the right block's top-left cells, before and after.
  int before[2] = {-1, -1}, after[2] = {-1, -1};
  player.choose = [&](CM3& b, uint64_t frame) {
    if (flipFrame) return Swap{};  // seen: the player waits
    Swap s = SwapBeside(b, 4, 3);
    if (s.x1 >= 0 && !beforeFrame) {
      beforeFrame = frame + 1;
      leftLockedBefore = b.Cell(0, 0)->lock.locked && !b.Cell(6, 0)->lock.locked;
    }
    return s.x1 >= 0 ? s : ChooseSwap(b, true, &seed);
  };
  const HeadlessResult r = Play(user, &player, 1500, [&](HeadlessOptions* o) {
    o->wantImage = [&](uint64_t f) { return f == beforeFrame || (afterFrame && f == afterFrame); };
    o->onImage = [&](uint64_t f, const plat::Image& img) {
      const CM3* b = Board();
      if (!b) return;
      int* into = f == beforeFrame ? before : after;
      into[0] = BlockerEdge(img, *b->Cell(0, 0));
      into[1] = BlockerEdge(img, *b->Cell(6, 0));
      if (const char* dir = std::getenv("MV_PLAY_SHOTS"))
        plat::SavePng(img, std::string(dir) + (f == beforeFrame ? "/toggle_before.png" : "/toggle_after.png"));
    };
    o->afterFrame = [&](uint64_t f) {
      const CM3* b = Board();
      if (!b || !b->levelLoaded) return;
      fileNumber = b->levelFileNumber;
      hole = b->Cell(8, 3) == nullptr && b->Cell(8, 4) && b->Cell(8, 4)->lock.locked;
      buttonAt = b->Cell(4, 3) && b->Cell(4, 3)->GetItemKind() == kM3ItemToggleButton;
      if (beforeFrame && f > beforeFrame && !flipFrame && !b->Cell(0, 0)->lock.locked) {
        flipFrame = f;
        afterFrame = f + 20;  // the locks have faded over
      }
    };
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      return !(afterFrame && f > afterFrame) && step(f, more);
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(player.seen.lastLevel, 12);  // the twelfth Level entry
  EXPECT_EQ(fileNumber, 17);
  EXPECT_TRUE(hole) << "the invisible button's cell is gone and the cell it locks stays locked";
  EXPECT_TRUE(buttonAt);
  ASSERT_NE(beforeFrame, 0u) << "no swap beside the button came up";
  EXPECT_TRUE(leftLockedBefore);
  ASSERT_NE(flipFrame, 0u) << "the button never flipped its blocks";
  // Before: the blocker over the left block only; after: over the right block only.
  EXPECT_GE(before[0], 10);
  EXPECT_EQ(before[1], 0);
  EXPECT_EQ(after[0], 0);
  EXPECT_GE(after[1], 10);
  fs::remove_all(user);
}

uint32_t seedForHalves = 5;

// Level 17 played to its end: the player takes lines beside the coin first, then lines that clear tiles,
// and, when no line clears a tile while tiles are left under locked cells, lines beside the toggle
// buttons that open them.
TEST(Match3Coins, TheSeventeenthLevelIsWonWithItsCoinCollected) {
  const fs::path user = UserFolder("coin17", "<profile name=\"T\" level=\"16\" InitStatus=\"0\" EnabledHints=\"0\" "
                                             "CoinsCount=\"4\" TotalCoinsCount=\"7\" />");
  Player player(true, 1);
  int levelCoins = -1, totalBefore = -1, coinsBefore = -1;
  bool coinTaken = false;
  uint64_t wonFrame = 0;
  uint32_t seed = 17;
  player.choose = [&](CM3& b, uint64_t) { return CoinTilesAndButtons(b, &seed); };
  const HeadlessResult r = Play(user, &player, 4000, [&](HeadlessOptions* o) {
    o->drawFrame = [&](uint64_t f) { return player.WantsPixels(f); };
    // The run ends once the won level's result is in the profile.
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      const CM3* b = Board();
      if (b && b->flow.finished && !wonFrame) wonFrame = f;
      return step(f, more) && !(wonFrame && f > wonFrame + 10);
    };
    o->afterFrame = [&](uint64_t) {
      const CM3* b = Board();
      if (!b || !b->levelLoaded || !g_profileManager) return;
      if (levelCoins < 0) {
        levelCoins = b->levelCoinTotal;
        totalBefore = g_profileManager->GetTotalCoins();
        coinsBefore = g_profileManager->GetCoins();
      }
      for (const auto& d : b->dying) coinTaken |= d && d->kind == kM3ItemCoin;
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_TRUE(player.seen.completeDialog);
  EXPECT_TRUE(coinTaken);
  EXPECT_EQ(levelCoins, 1);
  EXPECT_EQ(totalBefore, 7);
  EXPECT_EQ(coinsBefore, 4);
  // The collected coin counts for the player's total, the level's coin total for the coins; the
  // profile is completed with the level's result.
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_NE(profile.find("CoinsCount=\"5\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("TotalCoinsCount=\"8\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("Completed=\"1\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("<level num=\"12\""), std::string::npos) << profile;
  fs::remove_all(user);
}

// The second level: the player swaps the left half with the piece beside it, the half slides into the
// right one and they join into a plain coin at (4, 3), which the frame shows as a gold coin.
TEST(Match3Coins, OnTheSecondLevelTheHalvesSlideTogetherAndJoin) {
  const fs::path user = UserFolder("halves", "<profile name=\"T\" level=\"2\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  bool swapped = false, slid = false, joined = false;
  uint64_t shotFrame = 0;
  uint32_t gold = 0;
  player.choose = [&](CM3& b, uint64_t) {
    if (!swapped && b.CanSwap(2, 3, 3, 3) && b.SwapMakesMatch(2, 3, 3, 3)) {
      swapped = true;
      return Swap{2, 3, 3, 3, 1};
    }
    return joined ? Swap{} : ChooseSwap(b, true, &seedForHalves);
  };
  const HeadlessResult r = Play(user, &player, 2500, [&](HeadlessOptions* o) {
    o->drawFrame = [&](uint64_t f) { return f == shotFrame || player.WantsPixels(f); };
    o->wantImage = [&](uint64_t f) { return f == shotFrame; };
    o->onImage = [&](uint64_t, const plat::Image& img) {
      const CM3* b = Board();
      if (!b) return;
      gold = img.At(static_cast<int>(b->Cell(4, 3)->screenX) + 20, static_cast<int>(b->Cell(4, 3)->screenY) + 32);
      if (const char* dir = std::getenv("MV_PLAY_SHOTS")) plat::SavePng(img, std::string(dir) + "/halves_joined.png");
    };
    o->afterFrame = [&](uint64_t f) {
      const CM3* b = Board();
      if (!b || !b->levelLoaded) return;
      for (const auto& cell : b->cells)
        if (const CM3CoinItem* c = M3CoinOf(cell.get()); c && c->sliding) slid = true;
      const CM3CoinItem* at = M3CoinOf(b->Cell(4, 3));
      if (!joined && at && at->variant == kM3CoinPlain && !M3CoinOf(b->Cell(3, 3))) {
        joined = true;
        shotFrame = f + 2;
      }
    };
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      return !(shotFrame && f > shotFrame) && step(f, more);
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_TRUE(swapped) << "the swap of the left half came up";
  EXPECT_TRUE(slid);
  ASSERT_TRUE(joined);
  const int red = (gold >> 16) & 255, blue = gold & 255;
  EXPECT_GT(red, blue + 60) << "a gold coin stands where the halves met: " << std::hex << gold;
  fs::remove_all(user);
}

// Level 3 played to its end: the player takes the swaps that count without a line (the key to its coin,
// a drop onto the mould or into the bottle), then lines beside a plain coin, then lines that clear the
// way of the second key or below a drop, else any line. The frames of a key sliding into its coin, a
// drop falling into the mould and the bottle with its first drop are read back (its burst needs two
// more drops than the coins take; the board tests see it).
TEST(Match3Coins, TheThirdLevelIsWonWithItsKeysDropsAndBottle) {
  const fs::path user = UserFolder("keys", "<profile name=\"T\" level=\"3\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  uint32_t seed = 3;
  struct {
    uint64_t keyFrame = 0, mouldFrame = 0, bottleFrame = 0;
    bool keyShown = false, mouldShown = false, bottleShown = false;
    int bottleDrops = 0, levelCoins = -1, totalBefore = -1;
    uint64_t wonFrame = 0;
  } seen;
  player.choose = [&](CM3& b, uint64_t) {
    if (const Swap s = SpecialSwap(b); s.x1 >= 0) return s;
    const CellList coin = BesideCoins(b, kM3CoinPlain);
    CellList way = {{1, 6}, {2, 6}, {3, 6}};
    for (const auto& cell : b.cells)
      if (cell && cell->GetItemKind() == kM3ItemKaplja)
        for (int y = cell->y + 1; y < kM3Rows; ++y) way.push_back({cell->x, y});
    const Swap s = BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long {
      return (AnyMasked(mask, coin) ? 100 : 0) + (AnyMasked(mask, way) ? 10 : 0);
    }, false);
    return s.x1 >= 0 ? s : ChooseSwap(b, true, &seed);
  };
  const auto shown = [](const plat::Image& img, const char* name) {
    if (const char* dir = std::getenv("MV_PLAY_SHOTS")) plat::SavePng(img, std::string(dir) + "/" + name + ".png");
    return img.w > 0;
  };
  const HeadlessResult r = Play(user, &player, 6000, [&](HeadlessOptions* o) {
    o->drawFrame = [&](uint64_t f) {
      return player.WantsPixels(f) || f == seen.keyFrame || f == seen.mouldFrame || f == seen.bottleFrame;
    };
    o->wantImage = [&](uint64_t f) { return f == seen.keyFrame || f == seen.mouldFrame || f == seen.bottleFrame; };
    o->onImage = [&](uint64_t f, const plat::Image& img) {
      if (f == seen.keyFrame) seen.keyShown = shown(img, "key_sliding");
      if (f == seen.mouldFrame) seen.mouldShown = shown(img, "drop_into_mould");
      if (f == seen.bottleFrame) seen.bottleShown = shown(img, "bottle_filling");
    };
    // The run ends once the won level's result is in the profile.
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      const CM3* b = Board();
      if (b && b->flow.finished && !seen.wonFrame) seen.wonFrame = f;
      return step(f, more) && !(seen.wonFrame && f > seen.wonFrame + 10);
    };
    o->afterFrame = [&](uint64_t f) {
      const CM3* b = Board();
      if (!b || !b->levelLoaded || !g_profileManager) return;
      if (seen.levelCoins < 0) {
        seen.levelCoins = b->levelCoinTotal;
        seen.totalBefore = g_profileManager->GetTotalCoins();
      }
      for (const auto& cell : b->cells) {
        if (!cell) continue;
        const CM3Item* p = cell->item.get();
        if (const auto* key = dynamic_cast<const CM3KeyItem*>(p); key && key->sliding && key->endsAtCoin && !seen.keyFrame)
          seen.keyFrame = f + 3;
        if (const CM3BottleItem* bottle = M3BottleOf(cell.get())) {
          seen.bottleDrops = std::max(seen.bottleDrops, bottle->drops);
          if (bottle->drops == 1 && !seen.bottleFrame) seen.bottleFrame = f + 20;
        }
      }
      for (const auto& d : b->dying)
        if (const auto* drop = dynamic_cast<const CM3KapljaItem*>(d.get());
            drop && drop->look == CM3KapljaItem::kGold && drop->fallingIn && !seen.mouldFrame)
          seen.mouldFrame = f + 1;
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_TRUE(player.seen.completeDialog);
  EXPECT_TRUE(seen.keyShown) << "a key slid into its coin";
  EXPECT_TRUE(seen.mouldShown) << "the drop fell into the mould";
  EXPECT_TRUE(seen.bottleShown) << "the bottle filled";
  EXPECT_GE(seen.bottleDrops, 1);
  EXPECT_EQ(seen.levelCoins, 3);
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_NE(profile.find("TotalCoinsCount=\"" + std::to_string(seen.totalBefore + 3) + "\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("CoinsCount=\"3\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("level=\"4\""), std::string::npos) << profile;
  fs::remove_all(user);
}

// Level 4, the sequence's fifth entry: the player makes lines beside the torch at (1, 4). The matched
// cells light in waves 0.2 s apart outward from it, the frozen coins beside them thaw, and once the last
// has thawed the torch goes and the fire is out within about a second.
TEST(Match3Coins, OnTheFourthLevelTheFireThawsTheFrozenCoinsAndDiesDownWithTheTorch) {
  const fs::path user = UserFolder("fire", "<profile name=\"T\" level=\"5\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  const CellList besideTorch = {{2, 4}, {1, 5}, {1, 3}};
  struct {
    std::map<int, uint64_t> litAt;  // cell index: the frame it caught fire
    uint64_t thawedFrame = 0, torchGoneFrame = 0, outFrame = 0;
    bool twoWaves = false;
  } seen;
  uint64_t watched = 0;  // frames the board was there
  player.choose = [&](CM3& b, uint64_t) {
    if (seen.torchGoneFrame) return Swap{};
    return BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long {
      long n = 0;
      for (const auto& c : besideTorch) n += AnyMasked(mask, {c}) ? 10 : 0;
      return n + (AnyMasked(mask, {{2, 3}, {2, 5}, {1, 6}}) ? 1 : 0);
    });
  };
  const HeadlessResult r = PlayFor(
      user, &player, 2500,
      [&](CM3& b) {
        if (!b.levelLoaded) return;
        const uint64_t f = ++watched;
        bool burning = false;
        for (const auto& cell : b.cells) {
          if (!cell) continue;
          burning |= cell->burning.state == 1;  // going out (2), only its last flames fade
          const int i = M3Index(cell->x, cell->y);
          if (cell->burning.state == 1 && !seen.litAt.count(i)) seen.litAt[i] = f;
        }
        for (const auto& [i, at] : seen.litAt)
          for (const auto& [j, at2] : seen.litAt)
            seen.twoWaves |= at2 >= at + 5 && at2 <= at + 7;  // 0.2 s at 33 ms a frame
        bool frozen = false;
        for (const auto& cell : b.cells)
          if (const CM3CoinItem* c = M3CoinOf(cell.get())) frozen |= c->variant == kM3CoinFrozen;
        if (!frozen && !seen.thawedFrame) seen.thawedFrame = f;
        if (seen.thawedFrame && !seen.torchGoneFrame && b.Cell(1, 4)->GetItemKind() != kM3ItemFireSource)
          seen.torchGoneFrame = f;
        if (seen.torchGoneFrame && !burning && !seen.outFrame) seen.outFrame = f;
      },
      [&] { return seen.outFrame != 0; });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_GE(seen.litAt.size(), 2u);
  EXPECT_TRUE(seen.twoWaves) << "cells lit 0.2 s apart";
  ASSERT_NE(seen.thawedFrame, 0u) << "the frozen coins thawed";
  ASSERT_NE(seen.torchGoneFrame, 0u);
  EXPECT_LE(seen.torchGoneFrame, seen.thawedFrame + 10) << "the torch goes with the last frozen coin";
  ASSERT_NE(seen.outFrame, 0u);
  EXPECT_LE(seen.outFrame, seen.torchGoneFrame + 45) << "the fire is out within about a second";
  fs::remove_all(user);
}

}  // namespace
