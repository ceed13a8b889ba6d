/*
 * Creates the screen and initialises it before returning it, so callers receive one ready for its
 * level.
 */
#include "minigames/tiles/mhj_maker.h"

#include "minigames/tiles/mhj.h"

std::unique_ptr<CGameScreen> MakeMhjScreen(CMessage* owner, const ScreenArgs& args) {
  auto screen = std::make_unique<CMhj>();
  screen->Init(owner, args.number);
  return screen;
}
