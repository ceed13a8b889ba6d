// The game. It reads no command line: everything comes from its data and the user's settings.
#include "app/program.h"

int main() { return RunProgram(plat::PlatformConfig{}); }
