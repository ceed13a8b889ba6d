/*
 * Turns a manifest entry into a checked picture description and draws that description into an
 * image. ParsePicture comes first, since drawing relies on limits it enforces, such as a box that
 * still has width and height after the insets. DrawPicture either lays ready art over the
 * background or colours the pixels through SampleAt, which picks background, border or inside from
 * the distance to the shape and leaves the inside to FillAt. Both ways end in DrawLabel, so text
 * lies on top.
 */
#include "tools/datagen/picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/art_source.h"

namespace datagen {
namespace {

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

std::vector<std::string> SplitLines(const std::string& label) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t bar = label.find('|', start);
    // Empty stretches are kept, so "a||b" makes three lines with a blank one in the middle.
    lines.push_back(label.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return lines;
}

// Colour of the shape's inside at (x, y), before the border.
Rgba FillAt(const PictureDesc& s, const ShapeBox& box, double x, double y) {
  const Rgba fill = FromArgb(s.fill);
  const double h = std::max(1.0, box.y1 - box.y0);
  // Runs from 0 at the top of the box to 1 at its bottom.
  const double t = std::clamp((y - box.y0) / h, 0.0, 1.0);
  Rgba c = fill;
  switch (s.shape) {
    case Shape::kGradient: c = Mix(fill, s.fill2 ? FromArgb(s.fill2) : Darken(fill, 0.5), t); break;
    case Shape::kChecker: {
      // Cells count from the picture's corner, not the box's. With cell 8 the point (9, 3) lies in
      // column 1, row 0; the odd sum picks the second colour.
      const int cx = static_cast<int>(std::floor(x / s.cell)), cy = static_cast<int>(std::floor(y / s.cell));
      c = ((cx + cy) & 1) ? (s.fill2 ? FromArgb(s.fill2) : Lighten(fill, 0.6)) : fill;
      break;
    }
    case Shape::kGem: {
      // A lighter crown above the girdle, the pavilion split into a lit and a shaded facet.
      const double mid = (box.x0 + box.x1) / 2;
      if (t < 0.36) c = Lighten(fill, 0.35);
      else if (x > mid) c = Darken(fill, 0.22);
      break;
    }
    default: break;
  }
  if (s.shade > 0) {
    const double k = s.shade / 100.0;
    // Both branches reach 0 at t = 0.5, so the shading has no step in the middle. Shade 50
    // lightens by 0.5 at the top and darkens by 0.25 at t = 0.75.
    c = t < 0.5 ? Lighten(c, k * (1 - 2 * t)) : Darken(c, k * (2 * t - 1));
  }
  return c;
}

// Colour of one sample point: background, shape, border.
Rgba SampleAt(const PictureDesc& s, const ShapeBox& box, double x, double y) {
  const Rgba bg = FromArgb(s.bg);
  if (s.shape == Shape::kRadial) {
    const double rx = (box.x1 - box.x0) / 2, ry = (box.y1 - box.y0) / 2;
    const double k = std::hypot((x - (box.x0 + box.x1) / 2) / rx, (y - (box.y0 + box.y1) / 2) / ry);
    if (k >= 1) return bg;
    Rgba c = s.fill2 ? Mix(FromArgb(s.fill), FromArgb(s.fill2), k) : FromArgb(s.fill);
    // Keeps the whole alpha at the centre, half of it at k = 0.5 (1 - 0.25 * 2) and none at k = 1.
    c.a *= 1 - k * k * (3 - 2 * k);  // smooth fall-off to the edge
    return Over(c, bg);
  }
  // Negative inside the shape, so d > -border is the band just within the outline. A frame paints
  // that band alone and leaves its inside as background.
  const double d = ShapeDistance(s.shape, box, x, y);
  if (d >= 0) return bg;
  if (s.shape == Shape::kFrame) return d > -s.border ? Over(FromArgb(s.fill), bg) : bg;
  if (s.border > 0 && d > -s.border)
    return Over(s.borderColour ? FromArgb(s.borderColour) : Darken(FromArgb(s.fill), 0.5), bg);
  return Over(FillAt(s, box, x, y), bg);
}

bool DrawLabel(const PictureDesc& s, Faces* faces, Image* img, std::string* error) {
  if (s.label.empty()) return true;
  Face* face = faces->Get(s.labelFace, error);
  if (!face) return false;
  std::vector<std::u32string> lines;
  for (const std::string& l : SplitLines(s.label)) lines.push_back(DecodeUtf8(l));
  const int n = static_cast<int>(lines.size());
  const int room = s.shape == Shape::kFrame ? s.border : s.border + s.inset;
  const double maxW = (s.width - 2 * room) * 0.9, maxH = (s.height - 2 * room) * 0.9;
  // First guess for an automatic size: height 100 without border or inset gives maxH 90, so one
  // line starts at 55 and two at 27.
  int size = s.labelSize > 0 ? s.labelSize : std::clamp(static_cast<int>(maxH * 0.62 / n), 6, 72);
  int widest = 0;
  for (;; --size) {
    if (!face->SetSize(size, 0, error)) return false;
    widest = 0;
    for (const auto& l : lines) widest = std::max(widest, face->MeasureLine(l));
    const int block = n * (face->Ascender() + face->Descender());
    // A given label_size is used even if the text does not fit; an automatic one shrinks a step at
    // a time until the block fits or 6 is reached.
    if (s.labelSize > 0 || size <= 6 || (widest <= maxW && block <= maxH)) break;
  }
  const int lineH = face->Ascender() + face->Descender();
  const int top = (s.height - n * lineH) / 2;
  const int off = std::max(1, size / 14);
  // The shadow goes first so that the label covers it.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0 && s.shadow == 0) continue;
    const Rgba colour = FromArgb(pass == 0 ? s.shadow : s.labelColour);
    const int shift = pass == 0 ? off : 0;
    for (int i = 0; i < n; ++i) {
      const int x = (s.width - face->MeasureLine(lines[static_cast<size_t>(i)])) / 2;
      face->DrawLine(img, x + shift, top + i * lineH + face->Ascender() + shift, lines[static_cast<size_t>(i)], colour);
    }
  }
  return true;
}

}  // namespace

bool ParsePicture(const Entry& e, PictureDesc* out, std::string* error) {
  Attrs a(e);
  if (!a.OnlyKnown({"size", "shape", "bg", "fill", "fill2", "border", "border_color", "radius", "inset", "left", "cell",
                    "shade", "label", "label_color", "label_size", "label_face", "shadow", "quality", "pack", "source"},
                   error))
    return false;
  // Filled as a local and copied out at the end, so a failed parse leaves *out alone.
  PictureDesc s;
  s.name = e.name;
  s.where = e.where;
  if (EndsWithNoCase(e.name, ".jpg") || EndsWithNoCase(e.name, ".jpeg")) s.jpeg = true;
  else if (!EndsWithNoCase(e.name, ".png")) {
    *error = e.where + ": a picture name ends in .png, .jpg or .jpeg";
    return false;
  }
  if (!a.Has("size")) {
    *error = e.where + ": size=WxH is required";
    return false;
  }
  std::string shape = "rect", shadow;
  if (!a.Size("size", &s.width, &s.height, error) || !a.Str("shape", &shape) || !a.Colour("bg", &s.bg, error) ||
      !a.Colour("fill", &s.fill, error) || !a.Colour("fill2", &s.fill2, error) ||
      !a.Int("border", 0, 512, &s.border, error) || !a.Colour("border_color", &s.borderColour, error) ||
      !a.Int("radius", 0, 2048, &s.radius, error) || !a.Int("inset", 0, 1024, &s.inset, error) ||
      !a.Int("left", 0, 1024, &s.left, error) ||
      !a.Int("cell", 1, 1024, &s.cell, error) || !a.Int("shade", 0, 100, &s.shade, error) ||
      !a.Str("label", &s.label) || !a.Colour("label_color", &s.labelColour, error) ||
      !a.Int("label_size", 4, 512, &s.labelSize, error) || !a.Str("label_face", &s.labelFace) ||
      !a.Int("quality", 1, 100, &s.quality, error) || !a.Str("pack", &s.pack) || !a.Str("source", &s.source))
    return false;
  if (!s.source.empty()) {
    std::string why;
    if (!CheckArtSource(s.source, &why)) {
      *error = e.where + ": " + why;
      return false;
    }
    // The drawing is the shape: shape keys beside it would say something that is not drawn.
    for (const char* key : {"shape", "fill", "fill2", "border", "border_color", "radius", "inset", "left", "cell", "shade"})
      if (a.Has(key)) {
        *error = e.where + ": " + key + "= does not go with source=";
        return false;
      }
  }
  // "none" is no colour and would fail in the chain above, so shadow is read apart.
  if (a.Has("shadow")) {
    a.Str("shadow", &shadow);
    if (shadow == "none") s.shadow = 0;
    else if (!a.Colour("shadow", &s.shadow, error)) return false;
  }
  if (!ParseShape(shape, &s.shape)) {
    *error = e.where + ": shape '" + shape + "' is not one of: " + ShapeNames();
    return false;
  }
  // A frame is nothing but its border, so one without a width gets it from the size: 120x96 gives
  // 8.
  if (s.shape == Shape::kFrame && s.border == 0) s.border = std::max(4, std::min(s.width, s.height) / 12);
  // Int refuses a radius below 0, so a negative one here was not given.
  if (s.radius < 0) s.radius = std::min(s.width, s.height) / 6;
  if (s.jpeg && !s.pack.empty()) {
    *error = e.where + ": a texture-pack picture is a .png";
    return false;
  }
  // Keeps the box wider and higher than 0, which the radial shape needs to divide by its half
  // sizes. With width 64 and inset 8, left may be at most 47.
  if (2 * s.inset >= std::min(s.width, s.height) || s.inset + s.left >= s.width - s.inset) {
    *error = e.where + ": inset leaves nothing to draw";
    return false;
  }
  *out = s;
  return true;
}

bool DrawPicture(const PictureDesc& s, const Image* art, Faces* faces, Image* out, std::string* error) {
  *out = Image(s.width, s.height);
  if (!s.source.empty()) {
    if (!art || art->width != s.width || art->height != s.height) {
      *error = "the drawing of " + s.source + " is missing or not " + std::to_string(s.width) + "x" +
               std::to_string(s.height);
      return false;
    }
    const Rgba bg = FromArgb(s.bg);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) out->Set(x, y, Over(art->Get(x, y), bg));
    return DrawLabel(s, faces, out, error);
  }
  const ShapeBox box{static_cast<double>(s.inset + s.left), static_cast<double>(s.inset),
                     static_cast<double>(s.width - s.inset), static_cast<double>(s.height - s.inset),
                     static_cast<double>(s.radius)};
  constexpr int kGrid = 4;  // 4 x 4 samples where an edge passes through the pixel
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      // These three change colour away from the outline too, so their pixels always get the full
      // grid of samples.
      bool flat = s.shape != Shape::kRadial && s.shape != Shape::kChecker && s.shape != Shape::kGem;
      if (flat) {
        const double d = ShapeDistance(s.shape, box, cx, cy);
        // Takes the nearer of two edges: the outline at d = 0 and the border's inner side at d =
        // -border.
        const double edge = s.border > 0 ? std::min(std::abs(d), std::abs(d + s.border)) : std::abs(d);
        // A pixel's corner is about 0.71 from its centre, so 1.5 leaves a margin before one sample
        // is taken as enough.
        flat = edge > 1.5;
      }
      if (flat) {
        out->Set(x, y, SampleAt(s, box, cx, cy));
        continue;
      }
      double r = 0, g = 0, b = 0, al = 0;
      for (int sy = 0; sy < kGrid; ++sy)
        for (int sx = 0; sx < kGrid; ++sx) {
          const Rgba c = SampleAt(s, box, x + (sx + 0.5) / kGrid, y + (sy + 0.5) / kGrid);
          // Weighted by alpha, so clear samples lend no colour: 8 opaque red and 8 clear ones give
          // pure red at alpha 0.5, not a dark red.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          al += c.a;
        }
      Rgba avg;
      if (al > 0) avg = Rgba{r / al, g / al, b / al, al / (kGrid * kGrid)};
      out->Set(x, y, avg);
    }
  }
  return DrawLabel(s, faces, out, error);
}

}  // namespace datagen
