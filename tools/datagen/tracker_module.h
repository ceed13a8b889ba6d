#pragma once
// A short four-channel MOD ("M.K.") for the engine sound layer's tests: one looped waveform sample
// computed here, three patterns of sixteen rows played in the order 0 1 2 1, a few seconds in all.
//   module NAME.mod
// The same bytes on every run.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/manifest.h"
#include "tools/datagen/output_tree.h"

namespace datagen {

struct ModuleDesc {
  std::string name;
  std::string where;
};

bool IsModuleKind(const std::string& kind);
// Takes a "module" entry (a name ending in .mod, no attributes); false with the reason on a bad one.
bool ParseModule(const Entry& e, ModuleDesc* out, std::string* error);
std::vector<uint8_t> MakeModFile();
bool MakeModules(const std::vector<ModuleDesc>& modules, OutputTree* tree, int* count, std::string* error);

}  // namespace datagen
