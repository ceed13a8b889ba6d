/*
 * Keeps two growing lists of step names, one of all steps and one of those recorded during
 * shutdown, until ClearProgramSteps empties both.
 */
#include "app/program_steps.h"

#include "engine/process_flags.h"

#include <algorithm>

namespace {
std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}
// The steps recorded while ShuttingDown was set.
std::vector<std::string>& ShutdownSteps() {
  static std::vector<std::string> steps;
  return steps;
}
}  // namespace

const std::vector<std::string>& ProgramSteps() { return Steps(); }
void ProgramStep(const char* name) {
  Steps().emplace_back(name);
  // The flag is read at the moment of recording, so a later change does not reclassify the step.
  if (ShuttingDown) ShutdownSteps().emplace_back(name);
}
void ClearProgramSteps() {
  Steps().clear();
  ShutdownSteps().clear();
}
bool ProgramStepWhileShuttingDown(const std::string& name) {
  return std::find(ShutdownSteps().begin(), ShutdownSteps().end(), name) != ShutdownSteps().end();
}
bool ProgramWindowedAllowed() { return CanWorkInWindowedMode; }
