// The whole sample sequence played through the whole program from an empty user folder, as a new player
// would: the first name typed, the introduction's pages clicked through, every match-3 level and every
// mini-game won by the scripted players, the town's build steps and their stories, the closing story and
// the help page after it, and the replay draw once the last level is won. No message box may come up, and
// at the end "Profiles.dat" holds what the run did. When an entry cannot be won the run stops there and
// says which one. It prints its time and the peak resident memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/help.h"
#include "app/main_menu.h"
#include "match3/m3.h"
#include "minigames/minigame.h"
#include "shell/level_sequence.h"
#include "shell/profile.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "support/entry_run.h"
#include "support/m3_level_swaps.h"
#include "support/m3_player.h"
#include "support/minigame_winners.h"
#include "town/house.h"
#include "town/personage.h"

namespace fs = std::filesystem;

namespace {

using namespace mvtest;  // the scripted players

constexpr const char* kName = "Ada";
constexpr uint64_t kFrames = 150000;        // the cap of the whole run (33 ms a frame)
constexpr uint64_t kEntryFrames = 20000;    // one entry, its tries included
constexpr int kTriesPerLevel = 3;

// The kind of an entry as the report names it.
const char* KindName(LevelKind k) {
  switch (k) {
    case LevelKind::Level: return "Level";
    case LevelKind::Solitaire: return "Solitaire";
    case LevelKind::Mahjong: return "Mahjong";
    case LevelKind::Hog: return "Hog";
    case LevelKind::Ftd: return "Ftd";
    default: return "?";
  }
}

// What the run saw at one position of the sequence.
struct Entry {
  int position = 0;
  std::string what;  // "Level 4 (file 004)", "Hog 1"
  uint64_t from = 0, to = 0;
  int tries = 0;     // screens started for it
  bool won = false;
  int moves = 0, coins = 0;  // match-3: the won board's moves and coin total
};

CMiniGame* MiniGame() {
  if (!g_mainMenu) return nullptr;
  for (ScreenKind k : {ScreenKind::Solitaire, ScreenKind::Mahjong, ScreenKind::Hog, ScreenKind::Ftd})
    if (auto* g = dynamic_cast<CMiniGame*>(g_mainMenu->screen(static_cast<int>(k)))) return g;
  return nullptr;
}

template <class T>
T* Screen(ScreenKind k) {
  return g_mainMenu ? dynamic_cast<T*>(g_mainMenu->screen(static_cast<int>(k))) : nullptr;
}

// The swap the whole run makes on a still board, by the level's file: levels 002 to 006 have
// their own choosers, the others take the swaps that count without a line (keys, drops, coin halves),
// then the coins, the tiles and the toggle buttons that open locked tiles. Reset for each board.
class SequenceSwap {
 public:
  Swap operator()(CM3& b, uint64_t frame) {
    switch (b.levelFileNumber) {
      case 2: return halves_(b, frame);
      case 3: return KeysAndDropsSwap(b, &seed_);
      case 4: return BombsAndFireSwap(b, &seed_);
      case 5: return cannons_(b, frame);
      case 6: return TrunksLevelSwap(b, &seed_);
      default: {
        if (const Swap s = SpecialSwap(b); s.x1 >= 0) return s;
        const Swap s = CoinTilesAndButtons(b, &seed_);
        if (s.x1 < 0 || s.score >= 100 || !OnlyOpenTilesLeft(b)) return s;
        // No line clears, moves or stirs a tile: lines nearest the tiles left bring their neighbours new
        // pieces, else a corner tile may wait for ever.
        const Swap near = NearTiles(b);
        return near.x1 >= 0 ? near : s;
      }
    }
  }
  // Tiles are left, none under a locked cell, and no plain coin waits.
  static bool OnlyOpenTilesLeft(const CM3& b) {
    bool tiles = false;
    for (const auto& cell : b.cells) {
      if (!cell) continue;
      if (cell->tile.present && cell->lock.locked) return false;
      tiles |= cell->tile.present;
    }
    return tiles && BesideCoins(b, kM3CoinPlain).empty();
  }
  // The swap whose lines come nearest a tile.
  Swap NearTiles(CM3& b) {
    CellList tiles;
    for (const auto& cell : b.cells)
      if (cell && cell->tile.present) tiles.push_back({cell->x, cell->y});
    return SwapNearest(b, tiles, &seed_);
  }

  void Reset() {
    halves_ = {};
    cannons_ = {};
  }

 private:
  uint32_t seed_ = 21;
  HalvesLevelSwap halves_;
  CannonsLevelSwap cannons_;
};

// The conductor: it gives each screen of the run its player, notes what it saw, and ends the run once the
// replay draw has started its level, or when an entry cannot be won.
class WholeRun {
 public:
  WholeRun() : player_(true, 1000) {
    player_.choose = [this](CM3& b, uint64_t frame) { return swap_(b, frame); };
  }

  bool Step(uint64_t frame, std::vector<HeadlessInput>* more) {
    last = frame;
    Note(frame);
    if (!stopped.empty()) return false;
    if (endFrame) return frame < endFrame;
    if (g_game && g_game->firstName() && !g_mainMenu) return FirstName(frame, more);
    if (!g_mainMenu) return player_.Step(frame, more);
    if (frame < busy_) return true;
    if (auto* story = Screen<CPersonage>(ScreenKind::Story)) return Story(*story, frame, more);
    if (auto* help = Screen<CHelp>(ScreenKind::Help)) return Help(*help, frame, more);
    if (CMiniGame* game = MiniGame()) {
      if (game != game_) {
        game_ = game;
        winner_ = MiniGameWinner();
      }
      winner_.Step(*game, frame, more);
      return true;
    }
    if (CM3* b = Board(); b && b->flow.hint) {
      CloseHint(b->flow.hint.get(), frame, more);
      busy_ = frame + 15;
      return true;
    }
    if (MenuDialog(frame, more)) return true;
    return player_.Step(frame, more);
  }

  // The scripted match-3 player looks at the result dialogs before it answers them.
  bool WantsPixels(uint64_t frame) const { return player_.WantsPixels(frame); }
  void OnPixels(const plat::Image& img, uint64_t frame) { player_.OnPixels(img, frame); }
  const Seen& seen() const { return player_.seen; }

  std::vector<Entry> entries;
  std::vector<std::string> stories;  // in the order they came
  std::vector<int> helpPages;        // pages the help opened on outside a level
  int buildSteps = 0;                // town builds seen
  int replayPosition = 0;            // where the replay draw put the player
  bool replayLevelStarted = false;
  int levelCoins = 0;  // the coin totals of the won match-3 levels
  std::string stopped;  // why the run stopped early
  uint64_t last = 0, endFrame = 0;

 private:
  // Types the name once the form is up, and confirms it.
  bool FirstName(uint64_t frame, std::vector<HeadlessInput>* more) {
    if (!nameFrame_) nameFrame_ = frame + 10;
    if (frame == nameFrame_) {
      HeadlessOptions o;
      AddText(&o, kName, frame);
      AddKey(&o, 13, frame + 10);
      more->insert(more->end(), o.input.begin(), o.input.end());
    }
    return true;
  }

  // Clicks the page on (a thunder page turns by itself and ignores them).
  bool Story(CPersonage& story, uint64_t frame, std::vector<HeadlessInput>* more) {
    if (&story != story_) {
      story_ = &story;
      stories.push_back(story.closing() ? "Outro"
                        : g_profileManager && g_profileManager->GetInitStatus() ? "Intro"
                        : g_house ? g_house->lastStory() : "?");
    }
    CPicturesSet* set = story.set();
    if (set && set->TakesClicks() && set->FadeValue() == 1.0 && !story.ending()) {
      ClickElement(more, *set, CPersonage::kTurnPage, frame);
      busy_ = frame + 20;
    }
    return true;
  }

  bool Help(CHelp& help, uint64_t frame, std::vector<HeadlessInput>* more) {
    if (&help != help_) {
      help_ = &help;
      helpPages.push_back(help.page());
    }
    // On the links page the page itself takes the presses on the interface's buttons.
    CPicturesSet* buttons = help.interfaceSet();
    CPicturesSet* page = help.pageSet();
    if (buttons && page && page->FadeValue() == 1.0 && buttons->FadeValue() == 1.0 && !help.closing()) {
      ClickElement(more, *buttons, CHelp::kClose, frame);
      busy_ = frame + 20;
    }
    return true;
  }

  // The menu's own dialogs: the notice without a sound device is taken, the offers are declined.
  bool MenuDialog(uint64_t frame, std::vector<HeadlessInput>* more) {
    const std::pair<CPicturesSet*, int> answers[] = {
        {g_mainMenu->noAudio(), 2},       {g_mainMenu->moreChallenge(), 1}, {g_mainMenu->tryMoreGames(), 1},
        {g_mainMenu->skipSolitaires(), 2}, {g_mainMenu->skipMahjongs(), 2},
    };
    for (const auto& [d, id] : answers) {
      if (!d) continue;
      if (Answerable(d)) {
        ClickElement(more, *d, id, frame);
        busy_ = frame + 20;
      }
      return true;
    }
    return false;
  }

  // Notes the entries as the profile moves through them, the boards' results and the town's builds.
  void Note(uint64_t frame) {
    if (!g_profileManager || !g_mainMenu) return;
    const CProfileManager& pm = *g_profileManager;
    if (g_house && g_house->building() && !building_) ++buildSteps;
    building_ = g_house && g_house->building();
    const int position = pm.GetLevel();
    const bool completed = pm.IsCompleted();
    if (completed && !replayPosition) {
      replayPosition = position;
      if (!entries.empty()) entries.back().to = frame;
    } else if (!completed && (entries.empty() || entries.back().position != position)) {
      if (!entries.empty()) entries.back().to = frame;
      Entry e;
      e.position = position;
      const CLevelSequenceEntry& s = pm.Sequence().At(position);
      char what[64];
      if (s.kind == LevelKind::Level)
        std::snprintf(what, sizeof what, "Level %d (file %03d)", s.number, s.fileNumber);
      else
        std::snprintf(what, sizeof what, "%s %d", KindName(s.kind), s.number);
      e.what = what;
      e.from = frame;
      entries.push_back(e);
    }
    CM3* b = Board();
    CMiniGame* game = MiniGame();
    const void* screen = b ? static_cast<const void*>(b) : game;
    if (screen && screen != screen_) {
      screen_ = screen;
      swap_.Reset();
      if (completed) {
        // The replay draw's level: the run is over a little later.
        replayLevelStarted = b != nullptr;
        endFrame = frame + 30;
        return;
      }
      if (entries.empty()) return;
      screenEntry_ = entries.size() - 1;
      ++entries.back().tries;
    }
    if (!screen) screen_ = nullptr;
    if (entries.empty() || completed) return;
    // A screen's result belongs to the entry it was started for: the profile moves on before it goes.
    Entry& e = entries[screenEntry_];
    if (b && b->won) {
      if (!e.won) levelCoins += b->levelCoinTotal;
      e.won = true;
      e.moves = b->movesMade;
      e.coins = b->levelCoinTotal;
    }
    if (game && game->CompleteDialog()) e.won = true;  // only a won game shows it
    const Entry& now = entries.back();
    if (now.tries > kTriesPerLevel || frame > now.from + kEntryFrames)
      stopped = "stopped at entry " + std::to_string(now.position) + ", " + now.what + ", after " +
                std::to_string(now.tries) + " tries and " + std::to_string(frame - now.from) + " frames";
  }

  Player player_;
  SequenceSwap swap_;
  MiniGameWinner winner_;
  const CMiniGame* game_ = nullptr;
  const CPersonage* story_ = nullptr;
  const CHelp* help_ = nullptr;
  const void* screen_ = nullptr;
  size_t screenEntry_ = 0;  // the entry the screen on show was started for
  uint64_t nameFrame_ = 0, busy_ = 0;
  bool building_ = false;
};

std::string Report(const WholeRun& run) {
  std::ostringstream out;
  for (const Entry& e : run.entries)
    out << "  " << e.position << " " << e.what << ": frames " << e.from << ".." << e.to << ", tries " << e.tries
        << (e.won ? ", won" : ", not won") << (e.coins ? ", coins " + std::to_string(e.coins) : "") << "\n";
  out << "  stories:";
  for (const std::string& s : run.stories) out << " " << s;
  out << "\n  help pages:";
  for (int p : run.helpPages) out << " " << p;
  out << "\n  town builds " << run.buildSteps << ", replay position " << run.replayPosition << ", last frame "
      << run.last << "\n";
  if (!run.stopped.empty()) out << "  " << run.stopped << "\n";
  return out.str();
}

// The process's peak resident memory in kB, from /proc; 0 when it cannot be read.
long PeakResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// An attribute of the profile element in the text of "Profiles.dat"; "" without it.
std::string Attribute(const std::string& profiles, const std::string& name) {
  const size_t at = profiles.find(" " + name + "=\"");
  if (at == std::string::npos) return {};
  const size_t from = at + name.size() + 3;
  return profiles.substr(from, profiles.find('"', from) - from);
}

TEST(WholeSequence, FromAnEmptyUserFolderEveryEntryIsWonAndTheReplayDrawFollows) {
  const fs::path user = fs::temp_directory_path() / ("mv_whole_" + std::to_string(::getpid()));
  fs::remove_all(user);
  fs::create_directories(user);
  WholeRun run;
  HeadlessOptions o = Road(user, kFrames);
  // Only the frames looked at are drawn; with MV_PLAY_SHOTS set, one frame in 500 is saved there too.
  const char* shots = std::getenv("MV_PLAY_SHOTS");
  o.drawFrame = [&](uint64_t f) { return run.WantsPixels(f) || (shots && f % 500 == 0); };
  o.wantImage = o.drawFrame;
  o.onImage = [&](uint64_t f, const plat::Image& img) {
    run.OnPixels(img, f);
    if (shots && f % 500 == 0) plat::SavePng(img, std::string(shots) + "/whole_" + std::to_string(f) + ".png");
  };
  o.moreInput = [&](uint64_t f, std::vector<HeadlessInput>* more) { return run.Step(f, more); };
  int sequenceCount = 0, totalCoins = -1;
  o.afterFrame = [&](uint64_t) {
    if (!g_profileManager) return;
    sequenceCount = g_profileManager->Sequence().Count();
    totalCoins = g_profileManager->GetTotalCoins();
  };
  std::srand(1);
  const auto start = std::chrono::steady_clock::now();
  const HeadlessResult r = RunHeadless(o);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("whole sequence: %llu frames in %.1f s, peak resident memory %ld kB\n%s",
              static_cast<unsigned long long>(r.frames), seconds, PeakResidentKb(), Report(run).c_str());
  EXPECT_TRUE(r.messageBoxes.empty()) << SummaryLine(r);
  ASSERT_TRUE(run.stopped.empty()) << Report(run);
  ASSERT_TRUE(run.replayLevelStarted) << "the run did not reach the replay draw\n" << Report(run);

  // Every entry of the sequence was played once and won, in order.
  ASSERT_EQ(static_cast<int>(run.entries.size()), sequenceCount) << Report(run);
  for (size_t i = 0; i < run.entries.size(); ++i) {
    EXPECT_EQ(run.entries[i].position, static_cast<int>(i) + 1) << Report(run);
    EXPECT_TRUE(run.entries[i].won) << run.entries[i].what;
  }
  // The stories: the introduction, the bridge's, the closing one; the help after the closing story.
  EXPECT_EQ(run.stories, (std::vector<std::string>{"Intro", "Story1", "Outro"})) << Report(run);
  EXPECT_EQ(run.helpPages, std::vector<int>{CHelp::kLinksPage}) << Report(run);
  EXPECT_EQ(run.buildSteps, 5) << Report(run);

  // The profile: the name, the game completed at the drawn Level position, and the counters the run moved.
  const std::string profiles = ReadWholeFile(user / "Profiles.dat");
  EXPECT_NE(profiles.find("name=\"" + std::string(kName) + "\""), std::string::npos) << profiles;
  EXPECT_EQ(Attribute(profiles, "Completed"), "1") << profiles;
  EXPECT_EQ(Attribute(profiles, "InitStatus"), "0") << profiles;
  EXPECT_EQ(Attribute(profiles, "OutroStatus"), "1") << profiles;
  EXPECT_EQ(Attribute(profiles, "level"), std::to_string(run.replayPosition)) << profiles;
  EXPECT_EQ(Attribute(profiles, "SolitaireCompleted"), "1") << profiles;
  EXPECT_EQ(Attribute(profiles, "MahjongCompleted"), "1") << profiles;
  EXPECT_EQ(Attribute(profiles, "HogCompleted"), "2") << profiles;  // hidden object and find the difference
  // Every coin collected on a board counts: at least the coins of the won levels.
  EXPECT_EQ(Attribute(profiles, "TotalCoinsCount"), std::to_string(totalCoins)) << profiles;
  EXPECT_GT(run.levelCoins, 0);
  EXPECT_GE(totalCoins, run.levelCoins);
  int ordinal = 0;
  for (const Entry& e : run.entries) {
    if (e.what.rfind("Level", 0) != 0) continue;
    ++ordinal;
    EXPECT_NE(profiles.find("<level num=\"" + std::to_string(ordinal) + "\" moves=\"" + std::to_string(e.moves) + "\""),
              std::string::npos)
        << e.what << "\n"
        << profiles;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(user);
}

}  // namespace
