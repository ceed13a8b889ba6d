#pragma once
// A whole-program run of a player who stands at one entry of the level sequence, past the
// introduction: a user folder whose "Profiles.dat" holds that player, and the road to Play (Escape
// ends the logo at frame 65, a click ends the loading screen at 80, Play is pressed at 160, once the
// menu has faded in). The caller adds what follows.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/headless_runner.h"

namespace mvtest {

// A fresh folder under the temporary one; `attributes` are more attributes of the player's profile.
inline std::filesystem::path UserFolderAtEntry(const std::string& name, int position,
                                               const std::string& attributes) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mv_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Profiles.dat") << "<?xml version=\"1.0\" ?>\n<meta active=\"0\" />\n"
                                         "<profile name=\"T\" level=\""
                                      << position << "\" InitStatus=\"0\" " << attributes << " />\n";
  return dir;
}

inline HeadlessOptions PlayFromEntry(const std::filesystem::path& user, uint64_t frames, uint32_t seed) {
  HeadlessOptions o;
  o.frames = frames;
  o.desktopW = 1366;
  o.desktopH = 768;
  o.seed = seed;
  o.haveSeed = true;
  o.userFolder = user.string() + "/";
  AddKey(&o, 27, 65);
  AddClick(&o, 683, 384, 80);
  AddClick(&o, 683, 325, 160);
  return o;
}

inline std::string ReadWholeFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mvtest
