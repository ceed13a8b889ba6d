/*
 * Turns the path of an art source into an RGBA image of the size asked for. CheckArtSource judges
 * the path as text only; LoadArt looks on disk, where a .png of the same stem wins over a named
 * .svg. A PNG is decoded and then resampled if its size differs, while an SVG is drawn directly at
 * the target size. On failure the functions return false with a message, and the output image is
 * left untouched.
 */
#include "tools/datagen/art_source.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "tools/datagen/output_tree.h"

namespace fs = std::filesystem;

namespace datagen {
namespace {

// Premultiplied RGBA in doubles, for resampling without dark fringes.
struct Premul {
  double r = 0, g = 0, b = 0, a = 0;
};

// Clamping repeats the edge pixels, so Bilinear may ask for column -1 or column width. The image
// must have at least one pixel.
Premul TexelAt(const Image& img, int x, int y) {
  x = std::clamp(x, 0, img.width - 1);
  y = std::clamp(y, 0, img.height - 1);
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  const double a = p[3] / 255.0;
  return Premul{p[0] / 255.0 * a, p[1] / 255.0 * a, p[2] / 255.0 * a, a};
}

Premul Bilinear(const Image& img, double x, double y) {
  // Pixel centres lie at half coordinates: x = 1.25 gives fx = 0.75, so a quarter of texel 0 and
  // three quarters of texel 1. Near the left edge fx is negative, and floor, unlike a plain cast,
  // keeps the weights between 0 and 1.
  const double fx = x - 0.5, fy = y - 0.5;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double tx = fx - x0, ty = fy - y0;
  Premul out;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const double w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      const Premul t = TexelAt(img, x0 + dx, y0 + dy);
      out.r += t.r * w;
      out.g += t.g * w;
      out.b += t.b * w;
      out.a += t.a * w;
    }
  return out;
}

// 4 x 4 bilinear taps per target pixel: good enough both up and down for sample art.
Image Resample(const Image& src, int width, int height) {
  Image out(width, height);
  constexpr int kTaps = 4;
  const double sx = static_cast<double>(src.width) / width, sy = static_cast<double>(src.height) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Premul sum;
      for (int j = 0; j < kTaps; ++j)
        for (int i = 0; i < kTaps; ++i) {
          // The taps sit at 1/8, 3/8, 5/8 and 7/8 of the target pixel. Halving a width makes sx =
          // 2, so target column 1 samples source x at 2.25, 2.75, 3.25 and 3.75.
          const Premul t = Bilinear(src, (x + (i + 0.5) / kTaps) * sx, (y + (j + 0.5) / kTaps) * sy);
          sum.r += t.r;
          sum.g += t.g;
          sum.b += t.b;
          sum.a += t.a;
        }
      const double n = kTaps * kTaps;
      Rgba c;
      c.a = sum.a / n;
      // Dividing by the summed alpha undoes the premultiplication, and the tap count cancels out.
      // Eight opaque red taps and eight clear ones give full red at alpha 0.5. A wholly clear
      // pixel skips the division by zero.
      if (c.a > 0) c = Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, c.a};
      out.Set(x, y, c);
    }
  return out;
}

bool ReadPng(const fs::path& path, Image* out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes, error)) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    *error = path.string() + ": not a PNG (" + image.message + ")";
    return false;
  }
  // Asks libpng to convert grey, palette and 16-bit files to the four 8-bit channels that Image
  // holds.
  image.format = PNG_FORMAT_RGBA;
  // Checked from the header before the pixels are allocated, which caps the buffer at 256 MiB.
  if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
    png_image_free(&image);
    *error = path.string() + ": a PNG source is 1 to 8192 pixels a side";
    return false;
  }
  Image img(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, img.rgba.data(), 0, nullptr)) {
    *error = path.string() + ": cannot decode (" + image.message + ")";
    png_image_free(&image);
    return false;
  }
  *out = std::move(img);
  return true;
}

// librsvg shares glib's state between handles, which is not safe to touch from several threads at
// once: drawings are rendered one at a time, while the rest of a picture's work stays parallel.
std::mutex g_rsvgMutex;

bool RenderSvg(const fs::path& path, int width, int height, Image* out, std::string* error) {
  std::lock_guard<std::mutex> lock(g_rsvgMutex);
  GError* gerr = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerr);
  if (!handle) {
    *error = path.string() + ": " + (gerr ? gerr->message : "cannot read the SVG");
    if (gerr) g_error_free(gerr);
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerr);
  cairo_destroy(cr);
  g_object_unref(handle);
  // A surface that failed leaves gerr null even when rendering reported success, hence the
  // fallback text.
  if (!ok || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    *error = path.string() + ": " + (gerr ? gerr->message : "cannot render the SVG");
    if (gerr) g_error_free(gerr);
    cairo_surface_destroy(surface);
    return false;
  }
  // Pending drawing must reach the memory before the pixels are read directly.
  cairo_surface_flush(surface);
  // Cairo's ARGB32 is premultiplied, one native 32-bit word per pixel.
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Cairo chooses the row length in bytes, so rows are found by stride and not by width.
  const int stride = cairo_image_surface_get_stride(surface);
  Image img(width, height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const unsigned a = p >> 24;
      uint8_t* t = &img.rgba[(static_cast<size_t>(y) * width + x) * 4];
      t[3] = static_cast<uint8_t>(a);
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const unsigned v = (p >> (16 - 8 * c)) & 0xFF;
        // Undoes the premultiplication, rounded to nearest: v = 64 at a = 128 gives (16320 + 64) /
        // 128 = 128. The cap covers a colour value above its alpha.
        t[c] = static_cast<uint8_t>(std::min(255u, (v * 255 + a / 2) / a));
      }
    }
  }
  cairo_surface_destroy(surface);
  *out = std::move(img);
  return true;
}

}  // namespace

bool CheckArtSource(const std::string& source, std::string* why) {
  if (!(source.ends_with(".svg") || source.ends_with(".png"))) {
    *why = "a source ends in .svg or .png";
    return false;
  }
  if (!source.starts_with("art/") || source.find('\\') != std::string::npos) {
    *why = "a source is a path below art/ with \"/\" separators";
    return false;
  }
  size_t start = 0;
  while (start <= source.size()) {
    // The last part has no slash after it, so find's npos is cut to the length; start then passes
    // the end and the loop stops.
    const size_t slash = std::min(source.find('/', start), source.size());
    const std::string s = source.substr(start, slash - start);
    start = slash + 1;
    if (s.empty() || s == "." || s == ".." || s.front() == '.') {
      *why = "a source has no empty, \".\", \"..\" or hidden parts";
      return false;
    }
  }
  return true;
}

// Does not call CheckArtSource itself. Width and height must be positive, as Resample divides by
// them. Paths are appended to inputs before they are read, so a failed load still reports them.
bool LoadArt(const fs::path& dataDir, const std::string& source, int width, int height, Image* out,
             std::vector<fs::path>* inputs, std::string* error) {
  const fs::path named = dataDir / source;
  fs::path raster = named;
  raster.replace_extension(".png");
  inputs->push_back(named.parent_path());  // an override added beside the source changes the folder
  std::error_code ec;
  if (fs::is_regular_file(raster, ec)) {
    inputs->push_back(raster);
    Image img;
    // A PNG that cannot be read fails the load; there is no falling back to the SVG.
    if (!ReadPng(raster, &img, error)) return false;
    *out = (img.width == width && img.height == height) ? std::move(img) : Resample(img, width, height);
    return true;
  }
  if (!fs::is_regular_file(named, ec)) {
    *error = "data/" + source + ": no such file";
    return false;
  }
  inputs->push_back(named);
  return RenderSvg(named, width, height, out, error);
}

}  // namespace datagen
