// The engine's small vector helpers.
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/qor_types.h"

float InvSqrt(float x) {
  const int32_t i = 0x5f3759df - (std::bit_cast<int32_t>(x) >> 1);
  const float y = std::bit_cast<float>(i);
  return y * (1.5f - x * 0.4999f * y * y);
}

float VectorAngle(const vector2f* v, const vector2f* other) {
  if (!other) return std::atan2(v->y, v->x);
  const float a = InvSqrt(v->x * v->x + v->y * v->y);
  const float b = InvSqrt(other->x * other->x + other->y * other->y);
  float dot = (v->x * a) * (other->x * b) + (v->y * a) * (other->y * b);
  // The approximate lengths can push parallel vectors just past 1, where acos has no value.
  if (dot > 1.0f) dot = 1.0f;
  if (dot < -1.0f) dot = -1.0f;
  return std::acos(dot);
}
