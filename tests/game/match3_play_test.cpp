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
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/change_name.h"
#include "app/headless_runner.h"
#include "app/help.h"
#include "app/hint.h"
#include "app/main_menu.h"
#include "app/options.h"
#include "app/veiled_app.h"
#include "gui/pictures_set.h"
#include "match3/m3.h"
#include "match3/m3_board_flight.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_bomb_item.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_bottle_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_cannon_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_fire_source_item.h"
#include "match3/pieces/m3_kaplja_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_key_item.h"
#include "match3/pieces/m3_standart_item.h"
#include "match3/pieces/m3_stump_item.h"
#include "match3/pieces/m3_trunk_item.h"
#include "media/sound_sample.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "support/dialog_checks.h"
#include "support/m3_level_swaps.h"
#include "support/m3_player.h"
#include "support/png_file.h"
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

// Whether a swap's lines (given by the grid after the swap and their mask) would set a bonus off or
// move it: a bonus swapped, or a line beside one.
bool StirsBonus(const CM3& b, const unsigned char* mask, CM3Item* const* grid) {
  for (int i = 0; i < kM3CellCount; ++i) {
    if (CM3Item::GetKind(grid[i]) != kM3ItemBonus) continue;
    const CM3Cell* c = b.cells[i].get();
    if (!c || c->item.get() != grid[i]) return true;
    for (const auto& [dx, dy] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}})
      if (M3InGrid(c->x + dx, c->y + dy) && mask[M3Index(c->x + dx, c->y + dy)]) return true;
  }
  return false;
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
// sees the cell's piece kept out of matches for 0.3 s and free at once after, and reads two frames
// half a second after the trigger, once nothing else moves in the cell's column, the second drawn
// without the fog's particles; the player waits meanwhile.
class FogWatch {
 public:
  // A swap whose line reaches a fog cell, while no fog has been triggered.
  bool Prefer(CM3& b, Swap* out) const {
    if (cell_.first >= 0 && !read_) {
      *out = Swap{};  // the player waits until the frames are read
      return true;
    }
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
    // The frames are read while the fog's particles are still lit and nothing else moves in its
    // column; its emitter is read a second after the trigger.
    if (!shotFrame && d >= 0.5 && (ColumnStill(*b, cell->x) || d >= 1.2)) shotFrame = f + 1;
    if (emitterY < 0 && d >= 1.0 && cell->fog.effect) emitterY = cell->fog.effect->Y();
    if (f == shotFrame) {
      // The next frame is drawn without the fog.
      centreY = cell->screenY + b->cellH / 2;
      bandX = cell->screenX;
      stash_ = std::move(cell->fog.effect);
    } else if (shotFrame && f == shotFrame + 1) {
      cell->fog.effect = std::move(stash_);
      read_ = true;
    }
  }

  // Where the frame with the fog is lighter than the one without, in the cell's column: the number
  // of such pixels and their mean height.
  void FogPixels(int* count, double* meanY) const {
    *count = 0;
    double sum = 0;
    for (int y = 0; y < std::min(withFog.h, withoutFog.h); ++y)
      for (int x = static_cast<int>(bandX); x < static_cast<int>(bandX) + 64; ++x) {
        if (x < 0 || x >= std::min(withFog.w, withoutFog.w)) continue;
        const uint32_t p = withFog.At(x, y), q = withoutFog.At(x, y);
        // Lighter by 12 a channel on the whole: a white haze over a blue piece hardly lifts its blue.
        int lift = 0;
        for (int shift = 0; shift < 24; shift += 8)
          lift += static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255);
        if (lift <= 36) continue;
        ++*count;
        sum += y;
      }
    *meanY = *count ? sum / *count : 0;
  }

  // No piece moves or is picked in column x.
  static bool ColumnStill(const CM3& b, int x) {
    if (b.selection.selected || b.selection.pressed) return false;
    for (int y = 0; y < kM3Rows; ++y) {
      const CM3Cell* c = b.Cell(x, y);
      const CM3Item* p = c ? c->item.get() : nullptr;
      if (c && (c->incoming || (p && (p->swapping || p->falling || p->bouncing || p->done)))) return false;
    }
    return true;
  }

  bool Triggered() const { return cell_.first >= 0; }
  bool freedEarly = false;
  double freedAt = -1;  // the fog's dispersal time when the cell's piece was first free
  uint64_t shotFrame = 0;
  double centreY = 0, bandX = 0, emitterY = -1;
  plat::Image withFog, withoutFog;

 private:
  std::pair<int, int> cell_{-1, -1};
  bool read_ = false;  // both frames are read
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
    // The fog drifts up as it thins: half a second after the trigger the pixels it lightens lie above
    // the cell's centre on the whole, and a second after it its emitter is well above.
    ASSERT_GT(fog.withFog.w, 0);
    ASSERT_GT(fog.withoutFog.w, 0);
    if (const char* dir = std::getenv("MV_PLAY_SHOTS"))
      plat::SavePng(fog.withFog, std::string(dir) + "/fog drifting.png");
    EXPECT_GT(fog.emitterY, 0) << "the fog's emitter was read";
    EXPECT_LT(fog.emitterY, fog.centreY - 20);
    int fogPixels = 0;
    double fogY = 0;
    fog.FogPixels(&fogPixels, &fogY);
    EXPECT_GT(fogPixels, 200);
    EXPECT_LT(fogY, fog.centreY) << fogPixels << " pixels";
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
// a stones wall leaves it. The player looks for those lines, in that order, and leaves the bonuses be.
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
    const Swap s = BestSwap(b, [&](const unsigned char* mask, CM3Item* const* grid) -> long {
      if (StirsBonus(b, mask, grid)) return 0;  // a blast would break the stones walls too
      if (!seen.wobbled) return AnyMasked(mask, beside) ? 0 : AnyMasked(mask, above) ? 2 : 1;
      if (!seen.broke) return AnyMasked(mask, beside) ? 2 : 1;
      if (!seen.boardsBroken) return AnyMasked(mask, boardsWalls) ? 2 : 1;
      return AnyMasked(mask, stonesWall) ? 2 : 1;
    }, false);
    // Any line that leaves the bonuses be, else none (the board reshuffles itself).
    return s.x1 >= 0 ? s
                     : BestSwap(b, [&](const unsigned char* mask, CM3Item* const* grid) -> long {
                         return !StirsBonus(b, mask, grid);
                       }, false);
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
// one bolt after another, in clamp(0.2 n + 1.3, 1.5, 5) seconds (each strike on a whole frame); a frame
// shows the bolt between the two cells. Then a double click on the dyna-box throws five dynamites and
// one on the dice reshuffles the board. Every activation counts in the profile's bonuses used.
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
  // Each strike waits until the timer has passed the interval, counted in whole frames.
  const double interval = std::clamp(0.2 * targets + 1.3, 1.5, 5.0) / targets;
  const double want = targets * 0.033 * (std::floor(interval / 0.033) + 1);
  EXPECT_NEAR(seconds, want, 0.2) << targets << " targets";
  EXPECT_GE(boltPixels, 5) << "the bolt is drawn between the star and its target";
  EXPECT_EQ(dynamitesThrown, 5);
  EXPECT_TRUE(reshuffled);
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_GE(bonusUses, 3) << "the star, the dyna-box and the dice at least";
  EXPECT_NE(profile.find("TotalBonusUsed=\"" + std::to_string(bonusUses) + "\""), std::string::npos) << profile;
  fs::remove_all(user);
}

// The colour group of a piece the player moves that a swap's lines would give, as the board's bonus
// rule counts it (four make a dynamite in the moved piece's cell, five or more a rocket): the larger of
// the two swapped pieces' groups and the cell that piece lands in; count 0 without a line. `s` is left
// with the swap's lines.
struct MoveGroup {
  int count = 0, x = -1, y = -1;
};
MoveGroup GroupOfMove(CM3& b, int x1, int y1, int x2, int y2, Swapped* s) {
  MoveGroup g;
  if (!SwapLines(b, x1, y1, x2, y2, s)) return g;
  const auto colourOf = [&](int i) {
    const auto* p = M3PieceAs<CM3StandartItem>(s->grid[i], kM3ItemStandart);
    return p && s->mask[i] ? p->GetColour() : -1;
  };
  for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
    const int colour = colourOf(M3Index(x, y));
    if (colour < 0) continue;
    int n = 0;
    for (int i = 0; i < kM3CellCount; ++i) n += colourOf(i) == colour;
    if (n > g.count) g = {n, x, y};
  }
  return g;
}

// A bonus the player makes by a line, watched from the swap on: the cell it should come to, what came
// there, the frame read back once it rests there, its two clicks and, for a rocket, its flight.
struct MadeBonus {
  int want = 0;        // the group the swap must give: 4 exactly, or 5 and more
  int x = -1, y = -1;  // the moved piece's cell
  int type = 0;        // the bonus that came there
  bool byMatch = false, armed = false, fired = false, flew = false;
  int flightX = -1, flightY = -1;  // the rocket's target
  bool flightAtHazard = false;     // that cell had fog or ice when the rocket left
  uint64_t shotFrame = 0, clickFrame = 0;
  int sx = 0, sy = 0;  // the cell's top-left corner on the screen in that frame
  plat::Image shot;
};

// How much of a bonus picture a frame shows over the cell whose top-left corner is at (sx, sy): the share
// of the picture's opaque pixels, halved as the board draws it and turned by `turn` radians about the
// cell's centre, that the frame shows in about their colour (within 48 a channel); -1 without the
// picture.
double PictureShown(const plat::Image& img, int sx, int sy, const std::string& picture, double turn) {
  plat::image::DecodedImage pic;
  if (!mvtest::ReadPng(mvtest::ShippedTree() + picture, &pic) || pic.w != 128 || pic.h != 128) return -1;
  int opaque = 0, shown = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      int bgra[4] = {};  // the sum of the 2 x 2 picture pixels
      for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 4; ++c) bgra[c] += pic.bytes[((2 * y + k / 2) * 128 + 2 * x + k % 2) * 4 + c];
      if (bgra[3] < 4 * 250) continue;
      ++opaque;
      const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
      const int px = sx + static_cast<int>(std::floor(32 + dx * std::cos(turn) - dy * std::sin(turn)));
      const int py = sy + static_cast<int>(std::floor(32 + dx * std::sin(turn) + dy * std::cos(turn)));
      if (px < 0 || py < 0 || px >= img.w || py >= img.h) continue;
      const uint32_t p = img.At(px, py);
      bool near = true;
      for (int c = 0; c < 3; ++c)
        near &= std::abs(static_cast<int>((p >> (8 * c)) & 255) - bgra[c] / 4) <= 48;
      shown += near;
    }
  return opaque ? static_cast<double>(shown) / opaque : -1;
}

// Level 1 with its bonuses. The player first makes lines beside the recoverable at (4, 6): it blasts,
// is not used up, is ready again a second later and blasts again at the next line. Then a swap that
// lines up four of the moved piece's colour leaves a dynamite in that piece's cell, and one that lines up
// five or more a rocket; each is drawn in its cell (the frame is read back once it rests there), is
// armed by a click and set off by the next one, the rocket flying at a fog or ice cell. Every activation
// counts in the profile's bonuses used. The player's other lines leave the bonuses be and clear as few
// tiles as they can, so that the level lasts.
TEST(Match3Bonus, OnTheFirstLevelTheRecoverableRearmsFourMakeADynamiteFiveARocketAndTwoClicksFireThem) {
  const fs::path user = UserFolder("bonus1", "<profile name=\"T\" level=\"1\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  uint32_t seed = 1;
  struct {
    std::vector<uint64_t> went, rearmed;  // the recoverable's activations and re-armings, by frame
    bool stayed = true, done = false, swelled = false;
    int bonusUses = 0, fileNumber = 0;
  } rec;
  MadeBonus made[2];
  made[0].want = 4;
  made[1].want = 5;
  MadeBonus* current = nullptr;  // the bonus on its way or waiting for its clicks
  const auto recoverable = [](const CM3& b) { return M3BonusIn(b.Cell(4, 6)); };
  const auto quiet = [&](CM3& b) {
    return BestSwap(b, [&](const unsigned char* mask, CM3Item* const* grid) -> long {
      if (StirsBonus(b, mask, grid)) return 0;
      long tiles = 0;
      for (int i = 0; i < kM3CellCount; ++i) tiles += mask[i] && b.cells[i] && b.cells[i]->tile.present;
      seed = seed * 1103515245u + 12345u;
      return 100 - tiles * 10 + static_cast<long>(seed >> 16) % 10;
    });
  };
  // The first swap that gives the moved piece the group `m` wants and leaves the bonuses be.
  const auto groupSwap = [&](CM3& b, MadeBonus& m) {
    Swap found;
    ForEachSwap(b, [&](int x, int y, int x2, int y2) {
      Swapped s;
      const MoveGroup g = found.x1 < 0 ? GroupOfMove(b, x, y, x2, y2, &s) : MoveGroup{};
      if ((m.want == 4 ? g.count != 4 : g.count < 5) || StirsBonus(b, s.mask, s.grid)) return;
      found = {x, y, x2, y2, 1};
      m.x = g.x;
      m.y = g.y;
    });
    return found;
  };
  player.choose = [&](CM3& b, uint64_t) -> Swap {
    if (rec.went.size() < 2) {
      const CM3BonusItem* r = recoverable(b);
      if (!r || r->activated) return Swap{};  // it re-arms
      // A line beside it, none beside the file's dynamite while it is there; else one elsewhere.
      const Swap beside = BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long {
        if (M3BonusIn(b.Cell(3, 6)) && AnyMasked(mask, {{2, 6}, {3, 5}})) return 0;
        return AnyMasked(mask, {{4, 5}, {5, 6}});
      }, false);
      return beside.x1 >= 0 ? beside : quiet(b);
    }
    if (current) return Swap{};  // the bonus comes and is fired
    for (MadeBonus& m : made) {
      if (m.x >= 0) continue;
      const Swap s = groupSwap(b, m);
      if (s.x1 < 0) return quiet(b);
      current = &m;
      return s;
    }
    return Swap{};
  };
  const HeadlessResult r = Play(user, &player, 3000, [&](HeadlessOptions* o) {
    const auto shotOf = [&made](uint64_t f) -> MadeBonus* {
      for (MadeBonus& m : made)
        if (m.shotFrame && f == m.shotFrame) return &m;
      return nullptr;
    };
    o->drawFrame = [&, shotOf](uint64_t f) { return player.WantsPixels(f) || shotOf(f); };
    o->wantImage = [shotOf](uint64_t f) { return shotOf(f) != nullptr; };
    o->onImage = [shotOf](uint64_t f, const plat::Image& img) {
      MadeBonus* m = shotOf(f);
      m->shot = img;
      if (const char* dir = std::getenv("MV_PLAY_SHOTS"))
        plat::SavePng(img, std::string(dir) + (m->want == 4 ? "/made_dynamite.png" : "/made_rocket.png"));
    };
    o->afterFrame = [&](uint64_t f) {
      CM3* b = Board();
      if (!b || !b->levelLoaded) return;
      rec.fileNumber = b->levelFileNumber;
      rec.bonusUses = b->bonusUses;
      const CM3BonusItem* r = recoverable(*b);
      if (!r || r->type != kBonusRecoverable) rec.stayed = false;
      if (r) {
        const bool went = rec.went.size() > rec.rearmed.size();
        if (r->activated && !went) rec.went.push_back(f);
        if (!r->activated && went) rec.rearmed.push_back(f);
        rec.done |= r->done;
        rec.swelled |= r->swell > 0;
      }
      if (!current) return;
      const CM3Cell* cell = b->Cell(current->x, current->y);
      const CM3BonusItem* bonus = M3BonusIn(cell);
      if (!current->type && bonus) {
        current->type = bonus->type;
        current->byMatch = bonus->createdByMatch;
      }
      // Once it rests in its cell, drawn whole, the next frame is read back; then come the clicks.
      if (bonus && !current->shotFrame && !bonus->appearEffect && !bonus->appearing && Still(*b)) {
        current->shotFrame = f + 1;
        current->sx = static_cast<int>(cell->screenX);
        current->sy = static_cast<int>(cell->screenY);
      }
      current->armed |= bonus && bonus->armed && !bonus->activated;
      for (const auto& e : b->boardEffects) {
        const auto* flight = dynamic_cast<const CM3BoardFlight*>(e.get());
        if (!flight || flight->code != CM3BoardFlight::kCodeRocket || current->flew) continue;
        current->flew = true;
        current->flightX = flight->targetX;
        current->flightY = flight->targetY;
        const CM3Cell* t = b->Cell(flight->targetX, flight->targetY);
        current->flightAtHazard = t && (t->fog.present || t->ice.present);
      }
      if (current->clickFrame && f > current->clickFrame + 4) {
        current->fired = !bonus || bonus->activated;
        if (current->fired && (current->want == 4 || current->flew) && Still(*b)) current = nullptr;
      }
    };
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      CM3* b = Board();
      if (b && current && current->shotFrame && f > current->shotFrame && !current->clickFrame) {
        const CM3Cell* c = b->Cell(current->x, current->y);
        Click(more, c->screenX + b->cellW / 2.0, c->screenY + b->cellH / 2.0, f);
        Click(more, c->screenX + b->cellW / 2.0, c->screenY + b->cellH / 2.0, f + 4);
        current->clickFrame = f;
      }
      const bool over = made[1].fired && !current;
      return step(f, more) && !over && !(b && b->levelOver);
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(rec.fileNumber, 1);
  // The recoverable: two blasts at least, ready again a second after the first, never used up nor moved.
  ASSERT_GE(rec.went.size(), 2u);
  EXPECT_NEAR((rec.rearmed[0] - rec.went[0]) * 0.033, 1.0, 0.05);
  EXPECT_TRUE(rec.swelled);
  EXPECT_FALSE(rec.done);
  EXPECT_TRUE(rec.stayed);
  for (const MadeBonus& m : made) {
    SCOPED_TRACE(m.want == 4 ? "four in a line" : "five and more");
    EXPECT_EQ(m.type, m.want == 4 ? kBonusDynamite : kBonusRocket) << "at (" << m.x << ", " << m.y << ")";
    EXPECT_TRUE(m.byMatch);
    EXPECT_TRUE(m.armed) << "the first click armed it";
    EXPECT_TRUE(m.fired) << "the second click set it off";
    ASSERT_GT(m.shot.w, 0) << "no frame was read back";
    // Its picture over its cell (a red gem shows under half the dynamite's); the rocket leans by 12
    // degrees. The recoverable stands whole in its own cell after its blasts.
    const char* pic =
        m.want == 4 ? "graph/m3/Bonus/powerup_dynamite.png" : "graph/m3/Bonus/powerup_rocket.png";
    EXPECT_GT(PictureShown(m.shot, m.sx, m.sy, pic, m.want == 4 ? 0 : -std::numbers::pi / 15), 0.65);
    EXPECT_GT(PictureShown(m.shot, m.sx + (4 - m.x) * 64, m.sy + (6 - m.y) * 64,
                           "graph/m3/Bonus/powerup_recoverable.png", 0),
              0.9);
  }
  EXPECT_TRUE(made[1].flew);
  EXPECT_TRUE(made[1].flightAtHazard)
      << "the rocket flew at (" << made[1].flightX << ", " << made[1].flightY << ")";
  // Each of the recoverable's blasts, the file's dynamite its first blast set off, the made dynamite and
  // the rocket.
  EXPECT_EQ(rec.bonusUses, static_cast<int>(rec.went.size()) + 3);
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_NE(profile.find("TotalBonusUsed=\"" + std::to_string(rec.bonusUses) + "\""), std::string::npos) << profile;
  fs::remove_all(user);
}

// The beetles on the board: appearing, asleep, awake or walking.
int Beetles(const CM3& b) {
  int n = 0;
  for (const auto& cell : b.cells) n += cell && cell->zhuk.present && cell->zhuk.state != 0;
  return n;
}

// Level 5, the sequence's sixth entry, by clicks alone (no swap, so no line reaches a cannon's fuse): two
// clicks on the dynamite at (3, 2) slay the beetle beside it at (2, 2), two on the one at (6, 2) the
// beetle at (7, 2), which leaves a coin on its piece; the rocket at (9, 7) then flies at the last beetle,
// the kind-5 one from (8, 4), beetles being its first targets, and slays it. With no beetle left the two
// coins they held turn plain. Every activation counts in the profile's bonuses used.
TEST(Match3Bonus, OnTheFifthLevelTheDynamitesAndTheRocketSlayTheBeetlesAndTheirCoinsAreFreed) {
  const fs::path user = UserFolder("beetles", "<profile name=\"T\" level=\"6\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  player.choose = [](CM3&, uint64_t) { return Swap{}; };
  // One bonus fired: its cell, the beetle it should slay, the beetles left before and after.
  struct Shot {
    int x, y, beetleX, beetleY;
    int before = -1, after = -1;
    bool slain = false;  // that cell lost its beetle
    uint64_t clickFrame = 0;
  };
  // The rocket's beetle is the one in its target cell.
  Shot shots[3] = {{3, 2, 2, 2}, {6, 2, 7, 2}, {9, 7, -1, -1}};
  size_t next = 0;  // the next bonus to fire
  int fileNumber = 0, bonusUses = 0, beetleCoins = 0, rockets = 0, freedCoins = 0;
  bool rocketAtBeetle = false;
  uint64_t doneFrame = 0;
  // No piece moves and no bonus flight is on its way.
  const auto settled = [](CM3& b) {
    if (!Still(b)) return false;
    for (const auto& e : b.boardEffects)
      if (const auto* f = dynamic_cast<const CM3BoardFlight*>(e.get()); f && !f->IsTileFlight()) return false;
    return true;
  };
  const HeadlessResult r = Play(user, &player, 2000, [&](HeadlessOptions* o) {
    o->drawFrame = [&](uint64_t f) { return player.WantsPixels(f); };
    o->afterFrame = [&](uint64_t f) {
      CM3* b = Board();
      if (!b || !b->levelLoaded) return;
      fileNumber = b->levelFileNumber;
      bonusUses = b->bonusUses;
      beetleCoins = b->beetleCoins;
      for (const auto& e : b->boardEffects) {
        const auto* flight = dynamic_cast<const CM3BoardFlight*>(e.get());
        if (!flight || flight->code != CM3BoardFlight::kCodeRocket || shots[2].beetleX >= 0) continue;
        ++rockets;
        shots[2].beetleX = flight->targetX;
        shots[2].beetleY = flight->targetY;
        const CM3Cell* t = b->Cell(flight->targetX, flight->targetY);
        rocketAtBeetle = t && t->zhuk.present;
      }
      if (next > 0 && shots[next - 1].after < 0 && f > shots[next - 1].clickFrame + 10 && settled(*b)) {
        Shot& s = shots[next - 1];
        s.after = Beetles(*b);
        const CM3Cell* c = b->Cell(s.beetleX, s.beetleY);
        s.slain = c && !c->zhuk.present;
      }
      freedCoins = 0;
      for (const auto& [x, y] : {std::pair{3, 7}, std::pair{7, 7}})
        if (const CM3CoinItem* c = M3CoinOf(b->Cell(x, y))) freedCoins += c->variant == kM3CoinPlain;
      if (!doneFrame && shots[2].after >= 0) doneFrame = f;
    };
    // Two clicks on each bonus in turn, once the board has settled from the last one.
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      CM3* b = Board();
      const CM3BonusItem* bonus =
          b && b->levelLoaded && next < 3 ? M3BonusIn(b->Cell(shots[next].x, shots[next].y)) : nullptr;
      if (bonus && !bonus->appearing && (next == 0 || shots[next - 1].after >= 0) && settled(*b)) {
        Shot& s = shots[next++];
        s.before = Beetles(*b);
        s.clickFrame = f;
        const CM3Cell* c = b->Cell(s.x, s.y);
        Click(more, c->screenX + b->cellW / 2.0, c->screenY + b->cellH / 2.0, f);
        Click(more, c->screenX + b->cellW / 2.0, c->screenY + b->cellH / 2.0, f + 4);
      }
      // The held coins turn plain over about a second.
      return step(f, more) && !(doneFrame && (freedCoins == 2 || f > doneFrame + 60));
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(fileNumber, 5);
  ASSERT_EQ(next, 3u) << "not every bonus was fired";
  for (const Shot& s : shots) {
    SCOPED_TRACE("the bonus at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")");
    EXPECT_EQ(s.after, s.before - 1);
    EXPECT_TRUE(s.slain) << "at (" << s.beetleX << ", " << s.beetleY << ")";
  }
  EXPECT_EQ(shots[0].before, 3);
  EXPECT_EQ(rockets, 1);
  EXPECT_TRUE(rocketAtBeetle) << "the rocket flew at (" << shots[2].beetleX << ", " << shots[2].beetleY
                              << ")";
  EXPECT_EQ(beetleCoins, 1) << "the kind-2 beetle left a coin";
  EXPECT_EQ(freedCoins, 2) << "the coins the beetles held";
  EXPECT_EQ(bonusUses, 3);
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_NE(profile.find("TotalBonusUsed=\"3\""), std::string::npos) << profile;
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
      CM3* b = Board();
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

// The second level played to its end. First the player fires the dynamite at (8, 1) by two clicks: its
// plus breaks the shell of the stoned coin below it. Then it swaps the left half with the piece beside
// it, the half slides into the right one and they join into a plain coin at (4, 3), which the frame
// shows as a gold coin. Then it takes lines beside the coins until all five are collected.
TEST(Match3Coins, OnTheSecondLevelTheDynamiteBreaksTheShellTheHalvesJoinAndTheLevelIsWon) {
  const fs::path user = UserFolder("halves", "<profile name=\"T\" level=\"2\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  HalvesLevelSwap swaps;
  const bool& fired = swaps.fired;
  const bool& swapped = swaps.swapped;
  bool slid = false, joined = false, shellBroken = false;
  uint64_t shotFrame = 0, wonFrame = 0;
  uint32_t gold = 0;
  int bonusUses = 0;
  player.choose = [&](CM3& b, uint64_t f) { return swaps(b, f); };
  const HeadlessResult r = Play(user, &player, 6000, [&](HeadlessOptions* o) {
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
      bonusUses = b->bonusUses;
      const CM3CoinItem* shell = M3CoinOf(b->Cell(8, 2));
      if (fired && !shellBroken) shellBroken = !shell || shell->variant != kM3CoinStoned;
      for (const auto& cell : b->cells)
        if (const CM3CoinItem* c = M3CoinOf(cell.get()); c && c->sliding) slid = true;
      const CM3CoinItem* at = M3CoinOf(b->Cell(4, 3));
      if (swapped && !joined && at && at->variant == kM3CoinPlain && !M3CoinOf(b->Cell(3, 3))) {
        joined = true;
        shotFrame = f + 2;
      }
    };
    // The run ends once the level is won.
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      const CM3* b = Board();
      if (b && b->flow.finished && !wonFrame) wonFrame = f;
      return step(f, more) && !(wonFrame && f > wonFrame + 10);
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_TRUE(fired);
  EXPECT_TRUE(shellBroken) << "the dynamite's blast broke the stoned coin's shell";
  EXPECT_GE(bonusUses, 1);
  EXPECT_TRUE(swapped) << "the swap of the left half came up";
  EXPECT_TRUE(slid);
  ASSERT_TRUE(joined);
  const int red = (gold >> 16) & 255, blue = gold & 255;
  EXPECT_GT(red, blue + 60) << "a gold coin stands where the halves met: " << std::hex << gold;
  EXPECT_TRUE(player.seen.completeDialog) << "the level is won";
  EXPECT_FALSE(player.seen.failedDialog);
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_NE(profile.find("level=\"3\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("TotalBonusUsed=\"" + std::to_string(bonusUses) + "\""), std::string::npos) << profile;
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
  player.choose = [&](CM3& b, uint64_t) { return KeysAndDropsSwap(b, &seed); };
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

// Level 4, the sequence's fifth entry, played to its end. The player's first lines go beside the bomb
// button piece at (5, 0), through the floor button's cell (6, 6) and the ice button's cell (9, 3); its
// other lines keep away from the torch and the coins meanwhile, and it waits while sparks fly. The
// button piece sparks both orange bombs, and the one at (7, 2) explodes over the plain coin below it,
// which is collected; the floor button sparks the blue bomb at (2, 1); the ice button freezes its cell
// and neighbours again. Then lines beside the torch at (1, 4): the matched cells light in waves 0.2 s
// apart outward from it, the frozen coins beside them thaw, and once the last has thawed the torch goes
// and the fire is out within about a second. Lines beside the coins win the level.
TEST(Match3Coins, OnTheFourthLevelTheBombsGoOffTheFireThawsTheCoinsAndTheLevelIsWon) {
  const fs::path user = UserFolder("fire", "<profile name=\"T\" level=\"5\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  uint32_t seed = 3;
  struct {
    std::map<int, uint64_t> litAt;  // cell index: the frame it caught fire
    uint64_t thawedFrame = 0, torchGoneFrame = 0, outFrame = 0;
    bool twoWaves = false;
    std::set<std::string> sparks;  // "x,y:code" of every spark seen
    bool blueByFloorButton = false, orangeByButtonPiece = false;
    uint64_t orangeExploded = 0, coinGone = 0;
    bool iceWent = false, refrozen = false;  // the ice button went off; its cells froze
    uint64_t wonFrame = 0;
  } seen;
  uint64_t watched = 0;  // frames the board was there
  const auto isSpark = [](const CM3BoardFlight* f) {
    return f && f->code > CM3BoardFlight::kCodeBombSpark && f->code < CM3BoardFlight::kCodeTile;
  };
  player.choose = [&](CM3& b, uint64_t) { return BombsAndFireSwap(b, &seed); };
  const HeadlessResult r = PlayFor(
      user, &player, 9000,
      [&](CM3& b) {
        if (!b.levelLoaded) return;
        const uint64_t f = ++watched;
        for (const auto& e : b.boardEffects) {
          const auto* flight = dynamic_cast<const CM3BoardFlight*>(e.get());
          if (!isSpark(flight)) continue;
          const std::string key = std::to_string(flight->targetX) + "," + std::to_string(flight->targetY) +
                                  ":" + std::to_string(flight->code);
          if (!seen.sparks.insert(key).second) continue;
          if (key == "2,1:12") seen.blueByFloorButton = b.Cell(6, 6)->bombButton.triggered;
          const auto* piece = M3PieceAs<CM3BombButtonItem>(b.Cell(5, 0)->item.get(), kM3ItemBombButton);
          if (key == "7,2:11" || key == "8,5:11") seen.orangeByButtonPiece = piece && piece->activated;
        }
        const CM3Item* bomb = b.Cell(7, 2)->item.get();
        if (!seen.orangeExploded && bomb && bomb->kind == kM3ItemBombBombButton && bomb->done)
          seen.orangeExploded = f;
        const CM3CoinItem* coin = M3CoinOf(b.Cell(7, 3));
        if (!seen.coinGone && (!coin || coin->done)) seen.coinGone = f;
        if (b.Cell(9, 3)->bombButton.triggered && !seen.iceWent) {
          // The frame the ice button went off: its cell and neighbours freeze.
          seen.iceWent = true;
          seen.refrozen = true;
          for (const auto& [x, y] : CellList{{9, 3}, {8, 3}, {9, 2}, {9, 4}})
            seen.refrozen = seen.refrozen && (b.Cell(x, y)->ice.forming || b.Cell(x, y)->ice.present);
        }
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
        if (b.flow.finished && !seen.wonFrame) seen.wonFrame = f;
      },
      [&] { return seen.wonFrame != 0; });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_TRUE(seen.orangeByButtonPiece) << "the button piece sparked the orange bombs";
  EXPECT_TRUE(seen.blueByFloorButton) << "the floor button sparked the blue bomb";
  EXPECT_TRUE(seen.sparks.count("7,2:11") && seen.sparks.count("8,5:11") && seen.sparks.count("2,1:12"));
  EXPECT_EQ(seen.sparks.size(), 3u) << "one spark for each bomb";
  ASSERT_NE(seen.orangeExploded, 0u);
  EXPECT_EQ(seen.coinGone, seen.orangeExploded) << "the explosion collected the coin below the bomb";
  EXPECT_TRUE(seen.iceWent) << "the ice button went off";
  EXPECT_TRUE(seen.refrozen) << "the ice button froze its cell and neighbours";
  EXPECT_GE(seen.litAt.size(), 2u);
  EXPECT_TRUE(seen.twoWaves) << "cells lit 0.2 s apart";
  ASSERT_NE(seen.thawedFrame, 0u) << "the frozen coins thawed";
  ASSERT_NE(seen.torchGoneFrame, 0u);
  EXPECT_LE(seen.torchGoneFrame, seen.thawedFrame + 10) << "the torch goes with the last frozen coin";
  ASSERT_NE(seen.outFrame, 0u);
  EXPECT_LE(seen.outFrame, seen.torchGoneFrame + 45) << "the fire is out within about a second";
  ASSERT_NE(seen.wonFrame, 0u) << "the level was won";
  EXPECT_TRUE(player.seen.completeDialog);
  EXPECT_NE(ReadFile(user / "Profiles.dat").find("level=\"6\""), std::string::npos);
  fs::remove_all(user);
}

// The kind a landed trunk record left in its cell: the cell's piece, the piece a trunk piece there holds,
// or -2 for a beetle on the cell.
int LandedKind(const CM3& b, const TrunkContent& c) {
  const CM3Cell* cell = b.Cell(c.targetX, c.targetY);
  if (!cell) return -1;
  if (c.beetleKind) return cell->zhuk.present ? -2 : -1;
  if (const CM3TrunkItem* t = M3TrunkIn(cell)) return CM3Item::GetKind(t->heldPiece.get());
  return cell->GetItemKind();
}

// Level 6 played to its end: the trunks wait, their plain coin glowing, until the player has collected
// the start coin; the first trunk then opens beside a line and sends each of its pieces to its cell
// along a green trail (the frame is read back while they fly), its own block's coin landing once the
// block has cleared; the second, needing the first, becomes ready without a sound once the first one's
// pieces have left, opens and gives the last coin; the level is won. The player takes lines beside a
// ready trunk, then the key's swap, then lines beside plain coins, then lines that spread the delivered
// torch's fire to the frozen coin below it.
TEST(Match3Trunks, TheSixthLevelsTrunksOpenOneAfterTheOtherAndTheLevelIsWon) {
  const fs::path user = UserFolder("trunks", "<profile name=\"T\" level=\"8\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  uint32_t seed = 6;
  player.choose = [&](CM3& b, uint64_t) { return TrunksLevelSwap(b, &seed); };
  struct {
    uint64_t startCoinGone = 0, aOpened = 0, aGone = 0, bReady = 0, bOpened = 0, wonFrame = 0, shotFrame = 0;
    bool glowWhileWaiting = false, aReadySound = false, bReadySound = false, aOpenedEarly = false;
    std::vector<int> landed;  // per record of the first trunk: the kind it left (-1 until it landed)
    int trailPoints = 0, greenPoints = 0;
    int levelCoins = -1;
  } seen;
  const bool buttons = M3PieceKindOf(kM3ItemBombButton).make != nullptr;
  const bool bombs = M3PieceKindOf(kM3ItemBombBombButton).make != nullptr;
  const HeadlessResult r = Play(user, &player, 9000, [&](HeadlessOptions* o) {
    o->drawFrame = [&](uint64_t f) { return player.WantsPixels(f) || f == seen.shotFrame; };
    o->wantImage = [&](uint64_t f) { return seen.shotFrame && f == seen.shotFrame; };
    o->onImage = [&](uint64_t, const plat::Image& img) {
      if (const char* dir = std::getenv("MV_PLAY_SHOTS")) plat::SavePng(img, std::string(dir) + "/trunk_trails.png");
      // The ribbons are drawn in the trails' green: each well-lit ribbon point shows green over the board.
      const CM3* b = Board();
      const CM3TrunkItem* a = b ? M3TrunkIn(b->Cell(1, 1)) : nullptr;
      if (!a) return;
      for (const TrunkContent& c : a->content) {
        if (!c.trail) continue;
        c.trail->Points().ForEach([&](const TrailPoint& p) {
          if (p.alpha < 0.6 || p.x < 0 || p.y < 0 || p.x >= img.w || p.y >= img.h) return;
          ++seen.trailPoints;
          const uint32_t px = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
          const int red = (px >> 16) & 255, green = (px >> 8) & 255, blue = px & 255;
          if (green > red + 20 && green > blue + 60) ++seen.greenPoints;
        });
      }
    };
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      const CM3* b = Board();
      if (b && b->flow.finished && !seen.wonFrame) seen.wonFrame = f;
      return step(f, more) && !(seen.wonFrame && f > seen.wonFrame + 10);
    };
    o->afterFrame = [&](uint64_t f) {
      const CM3* b = Board();
      if (!b || !b->levelLoaded || b->levelFileNumber != 6) return;
      if (seen.levelCoins < 0) seen.levelCoins = b->levelCoinTotal;
      const CM3TrunkItem* a = M3TrunkIn(b->Cell(1, 1));
      const CM3TrunkItem* bt = M3TrunkIn(b->Cell(7, 1));
      if (!seen.startCoinGone && b->Cell(4, 8)->GetItemKind() != kM3ItemCoin) seen.startCoinGone = f;
      if (!seen.startCoinGone) {
        const CM3CoinItem* coin = M3CoinOf(b->Cell(4, 8));
        seen.glowWhileWaiting |= coin && coin->glowAlpha > 0.5 && b->trunkHold;
        seen.aOpenedEarly |= a && a->state != CM3TrunkItem::kWaiting;
      }
      if (a && a->state == CM3TrunkItem::kReady) seen.aReadySound |= SampleIsPlaying(b->sounds.trunkActive);
      if (a) {
        seen.landed.resize(a->content.size(), -1);
        for (size_t i = 0; i < a->content.size(); ++i)
          if (a->content[i].state == 2 && seen.landed[i] == -1) seen.landed[i] = LandedKind(*b, a->content[i]);
        if (a->state == CM3TrunkItem::kOpening && !seen.aOpened) {
          seen.aOpened = f;
          seen.shotFrame = f + 25;  // the pieces half way
        }
      }
      if (seen.aOpened && !a && !seen.aGone) seen.aGone = f;
      if (bt && bt->state == CM3TrunkItem::kReady && !seen.bReady) {
        seen.bReady = f;
        seen.bReadySound = SampleIsPlaying(b->sounds.trunkActive);
      }
      if (bt && bt->state == CM3TrunkItem::kOpening && !seen.bOpened) seen.bOpened = f;
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(player.seen.lastLevel, 6);
  EXPECT_EQ(seen.levelCoins, 6) << "the start coin, four in the first trunk and one in the second";
  EXPECT_TRUE(seen.glowWhileWaiting) << "the start coin glowed while the trunks waited";
  EXPECT_FALSE(seen.aOpenedEarly) << "no trunk is ready while the start coin is there";
  ASSERT_NE(seen.startCoinGone, 0u);
  ASSERT_NE(seen.aOpened, 0u);
  EXPECT_GT(seen.aOpened, seen.startCoinGone);
  EXPECT_TRUE(seen.aReadySound);
  // Every record landed as its piece (a trunk cell keeps its coin until the block has cleared).
  const std::vector<int> expected = {kM3ItemCoin,  kM3ItemCoin,  kM3ItemKey,  kM3ItemKaplja,
                                     kM3ItemFireSource, kM3ItemCoin, kM3ItemBonus, kM3ItemStandart,
                                     kM3ItemStandart, kM3ItemStone, buttons ? kM3ItemBombButton : -3,
                                     bombs ? kM3ItemBombBombButton : -3, kM3ItemBox, -2, kM3ItemCoin};
  ASSERT_EQ(seen.landed.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == -3) continue;  // a bomb or bomb button, while their kinds have no maker
    EXPECT_EQ(seen.landed[i], expected[i]) << "record " << i;
  }
  EXPECT_GT(seen.trailPoints, 20) << "the trails flew when the frame was read";
  EXPECT_GT(seen.greenPoints, seen.trailPoints / 2) << seen.greenPoints << " of " << seen.trailPoints;
  ASSERT_NE(seen.aGone, 0u);
  ASSERT_NE(seen.bReady, 0u);
  EXPECT_GE(seen.bReady, seen.aGone) << "the second trunk waited for the first one's pieces to leave";
  EXPECT_FALSE(seen.bReadySound);
  EXPECT_NE(seen.bOpened, 0u);
  EXPECT_TRUE(player.seen.completeDialog) << "the level is won";
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_NE(profile.find("<level num=\"6\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("level=\"9\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("TotalCoinsCount=\"6\""), std::string::npos) << profile;
  fs::remove_all(user);
}

// One shot of a cannon, as it left: the target cell and what it held then.
struct CannonShot {
  int x = -1, y = -1, kind = -1, variant = 0;
  bool chained = false, chainedAfter = true;
};

// Records each cannon's shots, firing (false to true) and arrival (true to false).
class CannonWatch {
 public:
  CannonWatch(int x, int y) : x_(x), y_(y) {}
  void Look(const CM3& b) {
    const CM3Cell* cell = b.Cell(x_, y_);
    const auto* cannon = cell ? M3PieceAs<CM3CannonItem>(cell->item.get(), kM3ItemCannon) : nullptr;
    present = cannon != nullptr;
    const bool firing = cannon && cannon->firing;
    if (firing && !firing_) {
      CannonShot s{cannon->targetX, cannon->targetY};
      if (const CM3Cell* t = b.Cell(s.x, s.y)) {
        s.kind = t->GetItemKind();
        s.chained = t->item && t->item->chained;
        if (const CM3CoinItem* coin = M3CoinOf(t)) s.variant = coin->variant;
      }
      shots.push_back(s);
    }
    if (!firing && firing_ && !shots.empty()) {
      const CM3Cell* t = b.Cell(shots.back().x, shots.back().y);
      shots.back().chainedAfter = t && t->item && t->item->chained;
    }
    firing_ = firing;
  }
  std::vector<CannonShot> shots;
  bool present = false;

 private:
  int x_, y_;
  bool firing_ = false;
};

// Iron-grey pixels (the cannon's barrel) in the middle of a cell.
int IronPixels(const plat::Image& img, const CM3Cell& c) {
  int n = 0;
  for (int y = 8; y < 56; ++y)
    for (int x = 8; x < 56; ++x) {
      const uint32_t p = img.At(static_cast<int>(c.screenX) + x, static_cast<int>(c.screenY) + y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, bl = p & 255;
      n += std::abs(r - bl) < 16 && std::abs(g - bl) < 16 && r > 40 && r < 150;
    }
  return n;
}

// Level 5, the sequence's sixth entry, played to its end. The player first sets off the dynamites
// beside the two sleeping beetles and the rocket (which flies at the third), then makes lines through
// the fuse cells of the two cannons while they have something to shoot at, then lines beside the coins.
// The vertical cannon shoots the box, then the stoned coin under it, then retires with its muzzle, which
// the frame shows; the horizontal one breaks the chain and goes on firing at the hidden target behind it.
TEST(Match3Cannons, OnTheFifthLevelTheCannonsShootTheirLinesClearAndTheLevelIsWon) {
  const fs::path user = UserFolder("cannons", "<profile name=\"T\" level=\"6\" InitStatus=\"0\" EnabledHints=\"0\" />");
  Player player(true, 1);
  CannonWatch vertical(5, 1), horizontal(1, 6);
  struct {
    int fileNumber = 0;
    bool verticalSeen = false, muzzleGone = false;
    uint64_t beforeFrame = 0, retiredFrame = 0, afterFrame = 0, flightFrame = 0, wonFrame = 0;
    int ironBefore = -1, ironAfter = -1;
  } seen;
  CannonsLevelSwap swaps;
  player.choose = [&](CM3& b, uint64_t frame) { return swaps(b, frame); };
  const HeadlessResult r = Play(user, &player, 9000, [&](HeadlessOptions* o) {
    o->drawFrame = [&](uint64_t f) {
      return player.WantsPixels(f) || f == seen.beforeFrame || f == seen.afterFrame || f == seen.flightFrame;
    };
    o->wantImage = [&](uint64_t f) { return f == seen.beforeFrame || f == seen.afterFrame || f == seen.flightFrame; };
    o->onImage = [&](uint64_t f, const plat::Image& img) {
      const CM3* b = Board();
      if (!b) return;
      const char* name = f == seen.beforeFrame ? "cannon_before" : f == seen.afterFrame ? "cannon_retired" : "cannon_ball";
      if (f == seen.beforeFrame) seen.ironBefore = IronPixels(img, *b->Cell(5, 1));
      if (f == seen.afterFrame) seen.ironAfter = IronPixels(img, *b->Cell(5, 1));
      if (const char* dir = std::getenv("MV_PLAY_SHOTS")) plat::SavePng(img, std::string(dir) + "/" + name + ".png");
    };
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      const CM3* b = Board();
      if (b && b->flow.finished && !seen.wonFrame) seen.wonFrame = f;
      return step(f, more) && !(seen.wonFrame && f > seen.wonFrame + 10);
    };
    o->afterFrame = [&](uint64_t f) {
      const CM3* b = Board();
      if (!b || !b->levelLoaded) return;
      seen.fileNumber = b->levelFileNumber;
      vertical.Look(*b);
      horizontal.Look(*b);
      if (vertical.present) seen.verticalSeen = true;
      if (vertical.present && !seen.beforeFrame && b->elapsed > 2.0) seen.beforeFrame = f + 1;
      const auto* v = M3PieceAs<CM3CannonItem>(b->Cell(5, 1)->item.get(), kM3ItemCannon);
      if (v && v->firing && v->flightTime > 0.2 && !seen.flightFrame) seen.flightFrame = f + 1;
      if (seen.verticalSeen && !vertical.present && !seen.retiredFrame) {
        seen.retiredFrame = f;
        seen.muzzleGone = b->Cell(5, 2)->GetItemKind() != kM3ItemCannon;
        seen.afterFrame = f + 30;  // the fuse has played out
      }
    };
  });
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(seen.fileNumber, 5);
  // The vertical cannon: the box first, then the stoned coin, then it retires with its muzzle.
  ASSERT_GE(vertical.shots.size(), 2u);
  EXPECT_EQ(std::pair(vertical.shots[0].x, vertical.shots[0].y), std::pair(5, 4));
  EXPECT_EQ(vertical.shots[0].kind, kM3ItemBox);
  EXPECT_EQ(std::pair(vertical.shots[1].x, vertical.shots[1].y), std::pair(5, 5));
  EXPECT_EQ(vertical.shots[1].variant, kM3CoinStoned);
  ASSERT_NE(seen.retiredFrame, 0u) << "the vertical cannon never retired";
  EXPECT_TRUE(seen.muzzleGone);
  EXPECT_GT(seen.ironBefore, 200) << "the cannon is drawn over its cell";
  EXPECT_LT(seen.ironAfter, seen.ironBefore / 4) << "and gone once it retired";
  EXPECT_NE(seen.flightFrame, 0u);
  // The horizontal cannon: the chained piece loses its chain, the later shots go to the hidden target.
  ASSERT_GE(horizontal.shots.size(), 2u);
  EXPECT_EQ(std::pair(horizontal.shots[0].x, horizontal.shots[0].y), std::pair(6, 6));
  EXPECT_TRUE(horizontal.shots[0].chained);
  EXPECT_FALSE(horizontal.shots[0].chainedAfter);
  EXPECT_EQ(std::pair(horizontal.shots.back().x, horizontal.shots.back().y), std::pair(8, 6));
  EXPECT_TRUE(horizontal.present) << "a hidden target keeps its cannon for good";
  // Won: the level's result is in the profile.
  EXPECT_TRUE(player.seen.completeDialog);
  const std::string profile = ReadFile(user / "Profiles.dat");
  EXPECT_NE(profile.find("level=\"7\""), std::string::npos) << profile;
  fs::remove_all(user);
}

// What the first level's checkpoint pop-ups showed: when they came, the share of their panel a frame
// showed and, for the tiles, how much of the highlights' top edge was drawn.
struct HintShown {
  std::string file;
  double timer = 0;  // the hint manager's clock when it opened
  int moves = 0;
  size_t rects = 0;
  double panel = -1, highlightEdge = -1;
  bool looked = false, clicked = false, closed = false;
  int helpPageAfter = 0;
};

// How much of a hint pop-up's panel a frame shows: its panel is see-through, and touch areas lie over
// it, so the share of its opaque texels (the gold outline) that the frame shows unchanged, or as a
// neighbouring pixel. -1 without a panel whose texels can be read.
double HintPanelShown(const plat::Image& frame, const CPicturesSet& set) {
  const PictureElement* panel = mvtest::Panel(set);
  if (!panel) return -1;
  const mvtest::PictureTexels texels(*panel->Picture());
  if (!texels.Read()) return -1;
  const int left = static_cast<int>(panel->x + set.OffsetX()), top = static_cast<int>(panel->y + set.OffsetY());
  long counted = 0, shown = 0;
  for (int v = 0; v < texels.H(); ++v)
    for (int u = 0; u < texels.W(); ++u) {
      const uint32_t t = texels.At(u, v);
      const int x = left + u, y = top + v;
      if ((t >> 24) != 0xFF || x < 0 || y < 0 || x >= frame.w || y >= frame.h) continue;
      ++counted;
      // The frame's pixel or one beside it (the drawing's filtering shifts the thin outline).
      bool same = false;
      for (int dy = -1; dy <= 1 && !same; ++dy)
        for (int dx = -1; dx <= 1 && !same; ++dx) {
          if (x + dx < 0 || y + dy < 0 || x + dx >= frame.w || y + dy >= frame.h) continue;
          const uint32_t f = frame.At(x + dx, y + dy);
          same = true;
          for (int shift = 0; shift < 24; shift += 8)
            same = same && std::abs(static_cast<int>((t >> shift) & 255) - static_cast<int>((f >> shift) & 255)) <= 24;
        }
      shown += same;
    }
  return counted > 0 ? static_cast<double>(shown) / static_cast<double>(counted) : -1;
}

// The share of the pixels along the highlights' top edge that wear their gold.
double HighlightEdge(const plat::Image& img, const std::vector<CM3Hints::Rect>& rects) {
  if (rects.empty()) return -1;
  int left = rects[0].left, right = rects[0].right, top = rects[0].top;
  for (const CM3Hints::Rect& r : rects) {
    left = std::min(left, r.left);
    right = std::max(right, r.right);
    top = std::min(top, r.top);
  }
  int gold = 0;
  for (int x = left; x < right; ++x) {
    const uint32_t p = img.At(x, top + 1);
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    gold += r > 200 && g > 180 && b > 100 && b < 200;
  }
  return static_cast<double>(gold) / (right - left);
}

// Runs the first level with the player until `done`; every hint pop-up is looked at once it has faded in
// and then closed with a click. `extra` may add input of its own.
std::vector<HintShown> PlayHints(const fs::path& user, uint64_t cap,
                                 const std::function<bool(const std::vector<HintShown>&)>& done,
                                 const std::function<void(uint64_t, std::vector<HeadlessInput>*)>& extra = {},
                                 const std::function<bool(uint64_t)>& wants = {},
                                 const std::function<void(const plat::Image&)>& sees = {}) {
  std::vector<HintShown> shown;
  uint64_t lookFrame = 0;
  Player player(true, 1);
  // The tiles' checkpoint gives up once a line hits one of its cells before it is due: the player keeps
  // its lines off them, and off the bonuses, whose blasts would reach them.
  CellList tileCells;
  for (int x = 2; x <= 5; ++x)
    for (int y = 4; y <= 5; ++y) tileCells.push_back({x, y});
  player.choose = [&](CM3& b, uint64_t) {
    return BestSwap(b, [&](const unsigned char* mask, CM3Item* const* grid) -> long {
      return !AnyMasked(mask, tileCells) && !StirsBonus(b, mask, grid);
    });
  };
  const HeadlessResult r = Play(user, &player, cap, [&](HeadlessOptions* o) {
    const auto step = o->moreInput;
    o->moreInput = [&, step](uint64_t f, std::vector<HeadlessInput>* more) {
      CM3* b = Board();
      const auto* hint = b ? dynamic_cast<const CHint*>(b->flow.hint.get()) : nullptr;
      if (!hint && !shown.empty() && !shown.back().closed) {
        shown.back().closed = true;
        shown.back().helpPageAfter = b ? b->helpPage : 0;
      }
      if (done(shown)) return false;
      if (hint && hint->picturesSet()) {
        if (shown.empty() || shown.back().closed)
          shown.push_back({hint->fileName(), b->hints->timer(), b->movesMade, b->hints->rects().size()});
        HintShown& s = shown.back();
        const CPicturesSet* set = hint->picturesSet();
        if (!s.looked && !lookFrame && set->FadeValue() == 1.0) lookFrame = f + 1;
        if (s.looked && !s.clicked && set->TotalTime() > CHint::kClickDelay + 0.2) {
          Click(more, 683, 120, f);  // anywhere: the pop-up takes every click
          s.clicked = true;
        }
        return true;
      }
      if (extra) extra(f, more);
      return step(f, more);
    };
    o->wantImage = [&](uint64_t f) { return f == lookFrame || (wants && wants(f)); };
    o->drawFrame = [&](uint64_t f) { return f == lookFrame || (wants && wants(f)); };  // only those looked at
    o->onImage = [&](uint64_t f, const plat::Image& img) {
      if (wants && wants(f)) sees(img);
      if (f != lookFrame) return;
      CM3* b = Board();
      const auto* hint = b ? dynamic_cast<const CHint*>(b->flow.hint.get()) : nullptr;
      lookFrame = 0;
      if (!hint || shown.empty()) return;
      HintShown& s = shown.back();
      s.looked = true;
      s.panel = HintPanelShown(img, *hint->picturesSet());
      s.highlightEdge = HighlightEdge(img, b->hints->rects());
      if (const char* dir = std::getenv("MV_PLAY_SHOTS")) plat::SavePng(img, std::string(dir) + "/" + s.file.substr(6) + ".png");
    };
  });
  EXPECT_FALSE(r.failed) << SummaryLine(r);
  return shown;
}

TEST(Match3Hints, OnTheFirstLevelTheWelcomeComesAtThreeSecondsAndTheTilesTwoMovesLaterOrTheButtonLights) {
  // Hints on: the welcome at three seconds, then the tiles with their cells marked two moves after it.
  {
    const fs::path user = UserFolder("hints_on", "<profile name=\"T\" level=\"1\" InitStatus=\"0\" />");
    const std::vector<HintShown> shown =
        PlayHints(user, 1500, [](const std::vector<HintShown>& s) { return s.size() >= 2 && s.back().closed; });
    ASSERT_GE(shown.size(), 2u);
    const HintShown& welcome = shown[0];
    EXPECT_EQ(welcome.file, "Hints\\m3_welcome.xml");
    EXPECT_GE(welcome.timer, 3.0);
    EXPECT_LT(welcome.timer, 3.1);
    EXPECT_GT(welcome.panel, 0.9) << "the welcome's panel is on the screen";
    EXPECT_EQ(welcome.helpPageAfter, 1) << "its help page comes with the next help request";
    const HintShown& tiles = shown[1];
    EXPECT_EQ(tiles.file, "Hints\\m3_tiles.xml");
    EXPECT_EQ(tiles.moves, welcome.moves + 2);
    EXPECT_EQ(tiles.rects, 8u) << "one highlight for each cell of the tiles";
    EXPECT_GT(tiles.panel, 0.9);
    EXPECT_GT(tiles.highlightEdge, 0.8) << "the highlights are drawn round the cells";
    fs::remove_all(user);
  }
  // Hints off: nothing opens by itself; once the welcome is due the hint button's highlight blinks, and
  // the button shows the welcome when pressed.
  {
    const fs::path user =
        UserFolder("hints_off", "<profile name=\"T\" level=\"1\" InitStatus=\"0\" EnabledHints=\"0\" />");
    double litAt = -1;
    bool buttonShown = false, pressed = false, openedUnasked = false;
    uint64_t litFrame = 0;
    double ringLit = -1;
    const auto press = [&](uint64_t f, std::vector<HeadlessInput>* more) {
      CM3* b = Board();
      CPicturesSet* bar = b ? b->flow.gameDialog.get() : nullptr;
      if (!bar || pressed) return;
      openedUnasked = openedUnasked || b->flow.hint != nullptr;
      if (litAt < 0 && bar->GetAlpha(m3flow::kHintHighlight) == 1.0) {
        litAt = b->hints->timer();
        litFrame = f + 1;
        buttonShown = bar->FindElement(m3flow::kHintButton)->visible;
      }
      // Pressed once the lit frame has been read back.
      if (litAt >= 0 && ringLit >= 0 && bar->TakesClicks()) {
        ClickElement(more, *bar, m3flow::kHintButton, f);
        pressed = true;
      }
    };
    // The highlight's pale gold ring left of the button, where the bar is dark blue while it is off.
    const auto ring = [&](const plat::Image& img) {
      int lit = 0;
      for (int y = 12; y < 38; ++y) {
        const uint32_t p = img.At(1008, y);
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        lit += r > 110 && g > 100 && r > b + 30;
      }
      ringLit = lit / 26.0;
      if (const char* dir = std::getenv("MV_PLAY_SHOTS")) plat::SavePng(img, std::string(dir) + "/hint button lit.png");
    };
    const std::vector<HintShown> shown = PlayHints(
        user, 1500, [](const std::vector<HintShown>& s) { return !s.empty() && s[0].looked; }, press,
        [&](uint64_t f) { return f == litFrame; }, ring);
    EXPECT_FALSE(openedUnasked) << "with hints off no pop-up comes by itself";
    EXPECT_GE(litAt, 3.0);
    EXPECT_LT(litAt, 3.1);
    EXPECT_TRUE(buttonShown);
    EXPECT_GT(ringLit, 0.8) << "the button's highlight is on the screen";
    ASSERT_TRUE(pressed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].file, "Hints\\m3_welcome.xml");
    EXPECT_GT(shown[0].panel, 0.9);
    fs::remove_all(user);
  }
}

}  // namespace