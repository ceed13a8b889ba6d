#include "app/program_steps.h"

#include "engine/process_flags.h"

namespace {
std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}
}  // namespace

const std::vector<std::string>& ProgramSteps() { return Steps(); }
void ProgramStep(const char* name) { Steps().emplace_back(name); }
void ClearProgramSteps() { Steps().clear(); }
bool ProgramWindowedAllowed() { return CanWorkInWindowedMode; }
