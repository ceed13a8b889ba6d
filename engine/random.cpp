/*
 * Passes random draws on to the engine, falling back to the low bound where there is none.
 */
#include "engine/random.h"

#include <cmath>

#include "engine/qor.h"

int RandomInt(int lo, int hi) { return g_qor ? g_qor->Random_Int(lo, hi) : lo; }

double RandomFloat(double lo, double hi) {
  if (!g_qor) return lo;
  const double v = g_qor->Random_Float(static_cast<float>(lo), static_cast<float>(hi));
  return std::isfinite(v) ? v : lo;
}
