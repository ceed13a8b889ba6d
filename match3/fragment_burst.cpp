/*
 * A numbered picture pattern fills a set, and a burst throws one fragment per picture, with speed,
 * spin and fade times drawn at random. Fragment i keeps no picture of its own but looks up entry i
 * of the set when drawn, so the set has to outlive the burst.
 */
#include "match3/fragment_burst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/qor.h"
#include "match3/m3.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"

void M3FragmentSet::Load(const char* pattern, int count, const int32_t (*offsets)[2]) {
  *this = M3FragmentSet();
  // The set is already empty here, so each early return leaves it that way.
  if (!pattern || !g_resourceManager) return;
  const std::string p = pattern;
  const size_t at = p.find("%d");
  if (at == std::string::npos) return;
  const int n = std::clamp(count, 0, kMaxEntries);
  for (int i = 0; i < n; ++i) {
    // Numbering starts at 1: "wall%d.png" with a count of 3 asks for wall1.png, wall2.png and
    // wall3.png.
    const std::string name = p.substr(0, at) + std::to_string(i + 1) + p.substr(at + 2);
    CTextureInfo* pic = g_resourceManager->GetTexture(name.c_str());
    if (!pic) break;
    entries[i].picture = pic;
    if (offsets) {
      entries[i].offsetX = offsets[i][0];
      entries[i].offsetY = offsets[i][1];
    }
  }
}

int M3FragmentSet::Count() const {
  int n = 0;
  while (n < kMaxEntries && entries[n].picture) ++n;
  return n;
}

namespace {

int BoardCellW() {
  const CM3* board = CM3::Current();
  return board ? board->cellW : kM3DefaultCellSize;
}
int BoardCellH() {
  const CM3* board = CM3::Current();
  return board ? board->cellH : kM3DefaultCellSize;
}

}  // namespace

FragmentBurst::FragmentBurst(double x, double y, const M3FragmentSet* s)
    : FragmentBurst(x, y, s, BoardCellW(), BoardCellH()) {}

FragmentBurst::FragmentBurst(double x, double y, const M3FragmentSet* s, int cellW, int cellH) : set(s) {
  if (!set) return;
  const double cx = x + cellW / 2, cy = y + cellH / 2;
  for (int i = 0; i < kMaxFragments && set->entries[i].picture; ++i) {
    const M3FragmentSet::Entry& e = set->entries[i];
    Fragment& f = fragments[count++];
    f.x = x + e.offsetX;
    f.y = y + e.offsetY;
    f.spin = g_qor->Random_Float(5, 7);
    if (g_qor->Random_Int(0, 1) != 0) f.spin = -f.spin;
    // Points from the cell's centre to the picture's: a 20 x 20 picture at offset (0, 0) in a 64 x
    // 64 cell gives (-22, -22), up and to the left. A picture centred exactly on the cell gives
    // angle 0 and flies right.
    f.direction = std::atan2(f.y + e.picture->height / 2 - cy, f.x + e.picture->width / 2 - cx);
    f.launchSpeed = g_qor->Random_Float(100, 150);
    f.vx = f.launchSpeed * std::cos(f.direction);
    f.vy = f.launchSpeed * std::sin(f.direction);
    f.push = g_qor->Random_Float(80, 100);
    f.ax = f.push * std::cos(f.direction);
    f.ay = f.push * std::sin(f.direction);
    // Fading starts 0.2 to 0.4 s after launch and takes 0.2 s, so a burst is over soon after 0.6 s
    // at the latest.
    f.fadeStart = 0.2 + g_qor->Random_Float(0, 0.2f);
    f.fadeEnd = f.fadeStart + 0.2;
  }
}

void FragmentBurst::Update(double dt) {
  time += dt;
  // Stays true when there are no fragments, which finishes an empty burst at once.
  bool allFaded = true;
  for (int i = 0; i < count; ++i) {
    Fragment& f = fragments[i];
    // Each position moves by the velocity from before this step; the velocity changes afterwards.
    f.x += f.vx * dt;
    f.vx += f.ax * dt;
    f.y += f.vy * dt;
    f.vy += (f.ay + gravity) * dt;
    f.angle += f.spin * dt;
    if (time <= f.fadeEnd) allFaded = false;
  }
  if (allFaded) finished = true;
}

double FragmentBurst::Opacity(int i) const {
  if (i < 0 || i >= count) return 0;
  const Fragment& f = fragments[i];
  if (time < f.fadeStart) return 1.0;
  const double span = f.fadeEnd - f.fadeStart;
  if (span <= 0) return 0;
  // With a fade from 0.3 to 0.5, time 0.4 gives 0.5; past the end the result is held at 0.
  return std::max(0.0, 1.0 - (time - f.fadeStart) / span);
}

void FragmentBurst::Render() const {
  if (!set) return;
  for (int i = 0; i < count; ++i) {
    const double a = Opacity(i);
    const CTextureInfo* pic = set->entries[i].picture;  // the set may have been refilled since
    if (a > 0 && pic) pic->Render(fragments[i].x, fragments[i].y, a, 1.0, fragments[i].angle);
  }
}
