#pragma once
// A record of the entry's start-up and shutdown steps of the last run, so that their order can be
// checked, and what the entry decided about the screen.
#include <string>
#include <vector>

const std::vector<std::string>& ProgramSteps();
void ProgramStep(const char* name);
void ClearProgramSteps();
// True when the step of this name was recorded while ShuttingDown was set.
bool ProgramStepWhileShuttingDown(const std::string& name);
// CanWorkInWindowedMode as the last run decided it.
bool ProgramWindowedAllowed();
