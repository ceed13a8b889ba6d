// Reading "Profiles.dat" documents of many players: the time to parse the text and the time to read the
// profiles out of the parsed document, which grows with the number of players (names are checked for
// duplicates in one look-up each).
//   bench_profiles [largest player count, 40000]
#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/resource_manager.h"
#include "shell/profile_manager.h"

namespace {

double Ms(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The file the game writes for `players` players, each with a few coins, a level record and a hint.
std::string MakeFile(int players) {
  CProfileManager one;
  one.AddProfile("@", 0);
  one.SetActive(0);
  one.RecordLevelResult(3, 45, 12);
  one.SetHintStatus(2);
  one.AddCoins(120);
  const std::string text = one.Serialise();
  const size_t begin = text.find("<profile"), at = text.find('@');
  const std::string head = text.substr(0, begin), before = text.substr(begin, at - begin),
                    after = text.substr(at + 1);
  std::string out = head;
  for (int i = 0; i < players; ++i) out += before + "Player " + std::to_string(i) + after;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40000;
  std::printf("%10s %12s %12s %14s %16s\n", "players", "file MB", "parse ms", "read ms", "read us/player");
  for (int players = 1000; players <= largest; players *= players < 5000 ? 5 : 2) {
    const std::string text = MakeFile(players);
    auto t0 = std::chrono::steady_clock::now();
    TiXmlDocument doc;
    if (!CResourceManager::ParseXml(text, &doc)) return 1;
    const double parse = Ms(t0);
    CProfileManager store;
    t0 = std::chrono::steady_clock::now();
    const bool whole = store.ReadProfiles(doc);
    const double read = Ms(t0);
    if (!whole || store.ProfileCount() != players) return 1;
    std::printf("%10d %12.1f %12.1f %14.1f %16.2f\n", players, text.size() / 1048576.0, parse, read,
                read * 1000.0 / players);
  }
  return 0;
}
