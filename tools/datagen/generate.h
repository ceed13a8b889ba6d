#pragma once
// The whole run: data/ in, a game tree and its file lists out.
//   OUT/tree/...   every file of the game, hand-written and generated
//   OUT/pack.lst   names that go into "data.bin", one a line, sorted
//   OUT/loose.lst  names that stay loose files beside it, one a line, sorted
#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

struct GenerateOptions {
  std::filesystem::path dataDir;   // data/: hand-written files and manifest/*.txt
  std::filesystem::path outDir;
  std::filesystem::path fontsDir;  // where the manifest's font files are
};

struct GenerateReport {
  int handWritten = 0, generated = 0, packed = 0, loose = 0;
  std::vector<std::filesystem::path> inputs;  // every file and folder the run read, for the build's depfile
};

bool Generate(const GenerateOptions& opt, GenerateReport* report, std::string* error);

}  // namespace datagen
