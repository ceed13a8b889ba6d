/*
 * Gives the screen factory a maker that builds the board screen, starts it under its owner, then
 * initialises the requested level.
 */
#include "match3/m3_screen_maker.h"

#include "match3/m3.h"
#include "shell/screen_factory.h"

namespace {

std::unique_ptr<CGameScreen> MakeMatch3(CMessage* owner, const ScreenArgs& args) {
  auto screen = std::make_unique<CM3>();
  screen->Start(owner);
  screen->InitLevel(args.number);
  return screen;
}

}  // namespace

void RegisterMatch3Screen() { RegisterScreenMaker(ScreenKind::Match3, &MakeMatch3); }
