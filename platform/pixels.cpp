#include "platform/pixels.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace plat {
namespace {

// libpng reports errors by longjmp, so this function keeps no object with a destructor.
bool WritePng(FILE* f, const uint8_t* rgba, int w, int h) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) png_write_row(png, rgba + stride * static_cast<size_t>(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePng(const Image& img, const std::string& path) {
  if (img.w <= 0 || img.h <= 0 || path.empty()) return false;
  // PNG dimensions are 31-bit; a row must also fit in memory.
  if (static_cast<uint64_t>(img.w) > 0x7FFFFFFFu / 4 || static_cast<uint64_t>(img.h) > 0x7FFFFFFFu)
    return false;
  const uint64_t count = static_cast<uint64_t>(img.w) * static_cast<uint64_t>(img.h);
  if (count > std::numeric_limits<size_t>::max() / 4 || img.argb.size() != count) return false;

  std::vector<uint8_t> rgba(static_cast<size_t>(count) * 4);
  for (size_t i = 0; i < img.argb.size(); ++i) {
    const uint32_t p = img.argb[i];
    rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
  }

  // Written beside the target and renamed over it, so a failed write leaves any old file whole.
  std::string tmp = path + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  fchmod(fd, 0644);  // a picture for anyone to look at, not mkstemp's private mode
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(tmp.c_str());
    return false;
  }
  bool ok = WritePng(f, rgba.data(), img.w, img.h);
  ok = (fflush(f) == 0) && ok;
  ok = (fsync(fileno(f)) == 0) && ok;
  ok = (fclose(f) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

}  // namespace plat
