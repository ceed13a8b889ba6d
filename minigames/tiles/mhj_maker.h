#pragma once
// The screen factory's maker of the tile-pairs screen: makes it and deals the entry's level.
#include <memory>

#include "shell/screen_factory.h"

std::unique_ptr<CGameScreen> MakeMhjScreen(CMessage* owner, const ScreenArgs& args);
