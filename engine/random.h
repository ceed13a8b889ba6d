#pragma once
// Draws from the engine's random generator for code that may run without an engine (tests, tools):
// with none, the low end of the range.

int RandomInt(int lo, int hi);
// Widened from the engine's float; the low end also when the draw is not a finite number.
double RandomFloat(double lo, double hi);
