/*
 * Sets up a bolt and hands the work of each frame to its branches. Start fills the noise tables,
 * builds and measures the curve between the two ends, and then makes the root branches, which read
 * the tables, params, amplitude and rootLength from here. So params has to be filled before Start,
 * and g_qor must exist, as InitNoise uses it without a test.
 */
#include "effects/lightning.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/qor.h"

// Casting NaN or an out-of-range double to int is undefined, hence the 0 and the clamping; other
// values truncate towards zero.
int LightningToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

CLightning::CLightning() = default;
CLightning::~CLightning() = default;

void CLightning::InitNoise() {
  for (int i = 0; i < 256; ++i) {
    permutation[i] = i;
    const int r1 = g_qor->Random_Int(0, 65535);
    const int r2 = g_qor->Random_Int(0, 65535);
    double a = ((r1 & 511) - 256) / 256.0, b = ((r2 & 511) - 256) / 256.0;
    // A zero vector has no direction and would divide by zero below.
    if (a == 0 && b == 0) a = 0.5;
    const double len = std::sqrt(a * a + b * b);
    gradient[i][0] = a / len;
    gradient[i][1] = b / len;
  }
  for (int i = 255; i >= 1; --i) {
    const int j = g_qor->Random_Int(0, 65535) & 255;
    std::swap(permutation[i], permutation[j]);
  }
  // The repeated entries let Noise add two indices of up to 255 without wrapping the sum.
  for (int i = 0; i < 258; ++i) {
    permutation[256 + i] = permutation[i];
    gradient[256 + i][0] = gradient[i][0];
    gradient[256 + i][1] = gradient[i][1];
  }
}

double CLightning::Noise(double x, double y) const {
  // Beyond the int range the lattice cell is undefined; such points (and NaN) give 0.
  if (!(std::fabs(x) < 1e9) || !(std::fabs(y) < 1e9)) return 0;
  // The shift makes truncation act as floor down to -4096: -0.25 becomes 4095.75, cell 4095,
  // remainder 0.75. Being a multiple of 256, it leaves the table index unchanged.
  const double tx = x + 4096, ty = y + 4096;
  const int ix = LightningToInt(tx), iy = LightningToInt(ty);
  const int bx0 = ix & 255, bx1 = (bx0 + 1) & 255, by0 = iy & 255, by1 = (by0 + 1) & 255;
  const double rx0 = tx - ix, rx1 = rx0 - 1, ry0 = ty - iy, ry1 = ry0 - 1;
  const int i = permutation[bx0], j = permutation[bx1];
  const int b00 = permutation[i + by0], b10 = permutation[j + by0];
  const int b01 = permutation[i + by1], b11 = permutation[j + by1];
  const double sx = rx0 * rx0 * (3 - 2 * rx0), sy = ry0 * ry0 * (3 - 2 * ry0);
  auto dot = [this](int k, double u, double v) { return gradient[k][0] * u + gradient[k][1] * v; };
  auto lerp = [](double t, double p, double q) { return p + t * (q - p); };
  const double a = lerp(sx, dot(b00, rx0, ry0), dot(b10, rx1, ry0));
  const double b = lerp(sx, dot(b01, rx0, ry1), dot(b11, rx1, ry1));
  return lerp(sy, a, b);
}

void CLightning::Start(double x1, double y1, double x2, double y2, double amp) {
  amplitude = amp > 0 ? amp : 0;
  InitNoise();
  if (std::fabs(x1 - x2) + std::fabs(y1 - y2) < 10) {
    x2 += 10;
    y2 += 10;
  }
  const vector2f a{static_cast<float>(x1), static_cast<float>(y1)};
  const vector2f b{static_cast<float>(x2), static_cast<float>(y2)};
  curve.controlPoints = {a, a, b, b};
  curve.Build();
  rootLength = curve.Length();
  // liveBranches grows inside Init, so the limit is checked against the current count.
  for (int k = 0; k < params.initialBranchCount && liveBranches < kLightningMaxBranches; ++k) {
    auto branch = std::make_unique<CLightningBranch>();
    branch->Init(this, 0);
    branches.push_back(std::move(branch));
  }
}

void CLightning::Update(double dt) { CLightningBranch::UpdateAll(branches, dt); }

void CLightning::Render(double alpha) const {
  if (!params.texture) return;
  for (const auto& b : branches) b->Render(alpha);
}
