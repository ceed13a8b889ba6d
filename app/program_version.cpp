/*
 * Returns the version text defined by the build, else "unknown".
 */
#include "app/program_version.h"

#ifndef MV_VERSION
#define MV_VERSION "unknown"
#endif

const char* ProgramVersion() { return MV_VERSION; }
