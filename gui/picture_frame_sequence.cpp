/*
 * Loads a run of numbered textures by formatting each number into a name pattern. The pattern is
 * used as a printf format, so IsFramePattern must accept it before FrameName formats with it.
 */
#include "gui/picture_frame_sequence.h"

#include <cstdio>

#include "media/resource_manager.h"

bool IsFramePattern(const std::string& p) {
  int conversions = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '%') continue;
    ++i;
    if (i < p.size() && p[i] == '%') continue;
    if (i < p.size() && p[i] == '0') ++i;
    // At most three width digits are taken: "%03d" passes, while "%1000d" stops at the fourth
    // digit and is refused. This bounds the length of the name.
    size_t digits = 0;
    while (i < p.size() && p[i] >= '0' && p[i] <= '9' && digits < 3) ++i, ++digits;
    if (i >= p.size() || (p[i] != 'd' && p[i] != 'i' && p[i] != 'u')) return false;
    ++conversions;
  }
  return conversions == 1;
}

std::string FrameName(const std::string& pattern, int number) {
  if (!IsFramePattern(pattern)) return {};
  // The pattern was checked above: one integer conversion and literal percent signs only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = std::snprintf(nullptr, 0, pattern.c_str(), number);
  if (n <= 0) return {};
  // The first snprintf only measures. The extra byte holds the terminator and is cut off
  // afterwards.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern.c_str(), number);
#pragma GCC diagnostic pop
  out.resize(static_cast<size_t>(n));
  return out;
}

int FrameSequence::LoadFrames(const std::string& pattern) {
  if (!g_resourceManager || !IsFramePattern(pattern)) return count;
  for (int i = 0; i <= 999; ++i) {
    CTextureInfo* t = g_resourceManager->GetTexture(FrameName(pattern, i).c_str());
    if (t) {
      // Frames are appended, so a second call adds to the list and count covers both.
      frames.push_back(t);
    } else if (i != 0) {
      break;
    }
  }
  count = static_cast<int>(frames.size());
  return count;
}
