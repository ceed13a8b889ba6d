// Drawing a Text element: wrapping, lines placed in the element's box (centred when both edges are given,
// against the far edge when only it is, else from the near edge).
#include <cmath>
#include <string>
#include <vector>

#include "gui/pictures_set.h"
#include "media/font.h"

namespace {
constexpr double kGivenAbove = -10000;

// Where a run of the given size starts between near and far.
double Place(double nearEdge, double farEdge, double size, double scale) {
  const bool hasNear = nearEdge > kGivenAbove, hasFar = farEdge > kGivenAbove;
  if (hasFar && hasNear) {
    const double v = (nearEdge + farEdge) / 2 - size / 2;
    return scale == 1 ? std::floor(v) : v;
  }
  if (hasFar) return farEdge - size;
  return hasNear ? nearEdge : 0;
}
}  // namespace

void CPicturesSet::RenderText(const PictureElement& e, double dx, double dy, double a) {
  const CFont* font = e.font;
  const char* source = e.Text();
  if (!font || !source || !*source) return;
  const double s = e.scale;
  const double x1 = e.x, y1 = e.y, x2 = e.right, y2 = e.bottom;
  const int blend = e.additive ? 0 : -1;

  std::string work = source;
  if (e.wrap) {
    double width = 0;
    if (e.textWidth != 0) {
      width = e.textWidth;
    } else if (x1 > kGivenAbove && x2 > kGivenAbove) {
      width = x2 - x1;
    }
    font->WrapText(&work, s, width);
  }

  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t end = work.find('\n', start);
    lines.push_back(work.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }

  const double lineHeight = font->GetHeight(s);
  if (lines.size() == 1) {
    const double px = Place(x1, x2, font->GetStringWidth(work.c_str(), s), s);
    const double py = Place(y1, y2, lineHeight, s);
    font->RenderAlpha(px + dx, py + dy, work.c_str(), a, s, blend);
    return;
  }
  const double n = static_cast<double>(lines.size());
  const double block = lineHeight * n + font->lineGap * (n - 1) * s + e.lineSpace * (n - 1);
  double py = Place(y1, y2, block, s);
  for (const std::string& line : lines) {
    const double px = Place(x1, x2, font->GetStringWidth(line.c_str(), s), s);
    font->RenderAlpha(px + dx, py + dy, line.c_str(), a, s, blend);
    py += lineHeight + font->lineGap * s + e.lineSpace;
  }
}
