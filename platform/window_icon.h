#pragma once
// The program's one icon (resource 101), drawn in code: a framed oval mirror with a glint.
#include <cstdint>
#include <vector>

namespace plat {

constexpr int kProgramIconId = 101;
constexpr int kProgramIconSize = 32;

// kProgramIconSize x kProgramIconSize pixels, top-down rows of 0xAARRGGBB.
std::vector<uint32_t> ProgramIconPixels();

}  // namespace plat
