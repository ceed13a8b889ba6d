#pragma once
// The program's version, set once in the build (the project's VERSION).

const char* ProgramVersion();
