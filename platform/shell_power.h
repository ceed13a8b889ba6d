#pragma once
// The mapping from SDL's power report to ReadPowerStatus's value, apart for tests.
#include <SDL.h>

namespace plat::shell {

int PowerStatusFrom(SDL_PowerState state, int percent);

}  // namespace plat::shell
