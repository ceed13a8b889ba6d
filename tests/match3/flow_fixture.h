#pragma once
// The level flow's test world: the board fixture's engine, a font for the dialogs' texts, small dialog
// files with the elements the flow drives, a profile store over a sequence of Level entries (its file in
// a temporary folder), and an owner that records what the screen tells it. Frames run the screen and
// then its dialogs, the way the controller and the widget window do, and flush deferred deletions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/font.h"
#include "shell/profile_manager.h"

namespace mvtest {

constexpr double kFlowDt = 1.0 / 50;

class RecordingOwner final : public CMessage {
 public:
  void OnMessage(int message, CPicturesSet*) override {
    got.push_back(message);
    if (onMessage) onMessage(message);
  }
  int Count(int message) const {
    int n = 0;
    for (int m : got) n += m == message;
    return n;
  }
  std::vector<int> got;
  std::function<void(int)> onMessage;
};

class FlowTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The profile store saves into the user folder: keep it away from the real one.
    dir_ = std::filesystem::temp_directory_path() / ("mv_flow_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const char* old = std::getenv("XDG_DATA_HOME");
    hadXdg_ = old != nullptr;
    if (old) oldXdg_ = old;
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);

    engine.files["fonts\\fonts.xml"] = "<font name=\"FONT_match3\" tex=\"m3.png\" fnt=\"m3.fnt\" marginw=\"0\"/>";
    engine.files["fonts\\m3.fnt"] = std::string(CFont::kFileSize, '\0');
    ASSERT_TRUE(g_resourceManager->LoadFonts());
    Dialogs();
    WriteLevels({1, 2});
    profiles_ = std::make_unique<CProfileManager>();
    services.Install(g_profileManager, profiles_);
    ASSERT_TRUE(profiles_->LoadLevelSequence());
    profiles_->AddProfile("P", 0);
    profiles_->SetActive(0);
  }
  void TearDown() override {
    board.reset();
    FlushDeferredDeletes();
    services.Restore();
    if (hadXdg_)
      setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    BoardTest::TearDown();
  }

  static std::string TextEl(int id, const std::string& txt = "x") {
    return "<Text id=\"" + std::to_string(id) + "\" font=\"FONT_match3\" txt=\"" + txt +
           "\" x=\"0\" y=\"0\" x2=\"200\" y2=\"40\"/>";
  }
  static std::string TextureEl(int id, bool hidden = false) {
    return "<Texture id=\"" + std::to_string(id) + "\" fname=\"graph\\i\\p" + std::to_string(id) +
           ".png\" x=\"10\" y=\"10\"" + (hidden ? " alpha=\"0\"" : "") + "/>";
  }
  void Dialog(const char* file, const std::string& elements) {
    engine.files[file] = "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">" + elements + "</ElementsList>";
  }
  // The complete dialog's templates; the others as the flow needs them.
  void Dialogs(const std::string& coins = "%d", const std::string& next = "%d",
               const std::string& timed = "%d:%02d of %d:%02d", const std::string& moves = "%d of %d") {
    const std::string game = TextEl(8) + TextureEl(10) + TextureEl(11) + TextureEl(12, true) +
                             TextureEl(13, true) + TextEl(14) + TextEl(15) + TextureEl(16) + TextureEl(17);
    Dialog(m3flow::kGameFile, game);
    Dialog(m3flow::kGameLimitsFile, game);
    Dialog(m3flow::kMenuFile, TextureEl(1));
    Dialog(m3flow::kCompleteFile, TextEl(12) + TextEl(13) + TextEl(34, coins) + TextEl(35, next) +
                                      TextEl(131, timed) + TextEl(132, moves) + TextureEl(38) +
                                      "<Custom key=\"pause_after_transfer_down\" value=\"0.2\"/>");
    Dialog(m3flow::kFailedFile, TextureEl(10, true) + TextureEl(11, true));
    Dialog(m3flow::kSkipFile, TextureEl(1));
  }

  // A still 4 x 4 board without lines; tiles of colour 1 (which no piece removes) where asked.
  static std::string StillLevel(const std::vector<std::pair<int, int>>& tiles = {},
                                const std::string& limits = "TimeLimit=\"120\" MovesLimit=\"20\"",
                                const std::string& extra = "") {
    static const int kColours[4][4] = {{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 1, 2, 2}, {2, 2, 1, 1}};
    std::vector<LevelCell> cells;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        std::string a = "Item=\"" + std::to_string(kColours[y][x]) + "\"";
        for (const auto& [tx, ty] : tiles)
          if (tx == x && ty == y) a += " Tiles=\"1\"";
        if (x == 0 && y == 0) a += extra;
        cells.push_back({x, y, a});
      }
    return LevelXml(Items(3), cells, limits);
  }

  // A started screen on level 1 of the sequence, owned by `owner`.
  CM3& Play(const std::string& xml, int level = 1) {
    WriteLevel(level, xml);
    board = std::make_unique<CM3>();
    board->Start(&owner);
    board->InitLevel(level);
    return *board;
  }

  // One frame: the screen, then its dialogs (they may end the screen), then the deferred deletions.
  void Frame(double dt = kFlowDt) {
    board->Update(dt);
    std::vector<CPicturesSet*> sets;
    for (CPicturesSet* s : {board->flow.gameDialog.get(), board->flow.menu.get(), board->flow.complete.get(),
                            board->flow.failed.get(), board->flow.skip.get()})
      if (s) sets.push_back(s);
    for (CPicturesSet* s : sets) {
      if (!board) break;  // the owner deleted the screen
      s->Update(static_cast<float>(dt), true);
    }
    FlushDeferredDeletes();
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9 && board; t += kFlowDt) Frame();
  }
  // Runs until the condition holds; false when it does not within `seconds`.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
    for (double t = 0; t < seconds && board; t += kFlowDt) {
      if (done()) return true;
      Frame();
    }
    return board && done();
  }
  // The level-start fade is over.
  void Opened() { ASSERT_TRUE(RunUntil([&] { return !board->levelStart.running; }, 3)); }
  // Every tile of the board is cleared, as matches would.
  void ClearTiles() {
    for (auto& cell : board->cells)
      if (cell) cell->tile.present = false;
  }
  // A button of a dialog is used.
  void Press(CPicturesSet* set, int id) {
    ASSERT_NE(set, nullptr);
    board->OnMessage(id, set);
  }
  std::string Text(CPicturesSet* set, int id) const {
    const char* t = set ? set->GetText(id) : nullptr;
    return t ? t : "<none>";
  }
  CProfile& Profile() { return *profiles_->Active(); }

  RecordingOwner owner;
  std::unique_ptr<CProfileManager> profiles_;

 private:
  std::filesystem::path dir_;
  bool hadXdg_ = false;
  std::string oldXdg_;
};

}  // namespace mvtest
