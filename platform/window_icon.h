#pragma once
// The program's one icon (resource 101), drawn in code: a framed oval mirror with a glint. The window
// gets it at kProgramIconSize; the data generator draws the desktop's icon files from the same code.
#include <cstdint>
#include <vector>

namespace plat {

constexpr int kProgramIconId = 101;
constexpr int kProgramIconSize = 32;
constexpr int kProgramIconMaxSize = 1024;

// size x size pixels, top-down rows of 0xAARRGGBB; empty for a size outside 1..kProgramIconMaxSize.
std::vector<uint32_t> ProgramIconPixels(int size = kProgramIconSize);

}  // namespace plat
