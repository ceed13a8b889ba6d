#pragma once
// The one place the controller gets its screens from. Each screen folder offers a function that
// registers its makers, and the program's composition root (app/register_screens.h) calls them all; a
// kind without a maker gives null, and the controller steps over that entry.
#include <memory>
#include <string>

#include "shell/game_screen.h"

enum class ScreenKind { Match3, Solitaire, Mahjong, Hog, Ftd, Options, Help, Hint, Story, Count };

struct ScreenArgs {
  int number = 0;      // level number, mini-game number, help page, options or hint mode
  int fileNumber = 0;  // match-3: the level file's number
  std::string name;    // hint file, story name
  bool overBoard = false;  // options and help opened over a match-3 level draw above its board
  bool placed = false;     // hint pop-up: its picture set is moved to (x, y)
  double x = 0, y = 0;
};

// Makes, starts (Init / Open / ShowPage with the owner) and returns the screen; null when it cannot.
using ScreenMaker = std::unique_ptr<CGameScreen> (*)(CMessage* owner, const ScreenArgs& args);

void RegisterScreenMaker(ScreenKind kind, ScreenMaker maker);  // null removes it
bool HasScreenMaker(ScreenKind kind);
std::unique_ptr<CGameScreen> MakeScreen(ScreenKind kind, CMessage* owner, const ScreenArgs& args);
