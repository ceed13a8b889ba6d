// PNG through libpng. Errors leave libpng by longjmp, so the frame that calls setjmp holds no object
// with a destructor; the vectors it fills belong to the caller.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/image/readers.h"

namespace plat::image::detail {
namespace {

struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

struct PngJob {
  PngSource src;
  DecodedImage* out;
  std::vector<png_bytep>* rows;
};

void ReadFromMemory(png_structp png, png_bytep dest, size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (n > src->size - src->pos) png_error(png, "truncated");
  std::memcpy(dest, src->data + src->pos, n);
  src->pos += n;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The reading itself; libpng errors jump out of it to ReadPng.
bool ReadPngBody(png_structp png, png_infop info, PngJob* job) {
  png_set_read_fn(png, &job->src, ReadFromMemory);
  png_set_user_limits(png, MaxImageSide(), MaxImageSide());
  png_read_info(png, info);

  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  if (!SideOk(w) || !SideOk(h)) return false;

  // Palette, low-bit grey and tRNS expand to 8-bit channels; no gamma handling on purpose.
  png_set_expand(png);
  png_set_scale_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;

  if (!AllocArgb(job->out, w, h)) return false;
  try {
    job->rows->resize(h);
  } catch (...) {
    return false;
  }
  for (png_uint_32 y = 0; y < h; ++y)
    (*job->rows)[y] = job->out->bytes.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, job->rows->data());
  png_read_end(png, nullptr);
  return true;
}

// Reads the whole picture as 8-bit B, G, R, A; false on any libpng error.
bool ReadPng(png_structp png, png_infop info, PngJob* job) {
  if (setjmp(png_jmpbuf(png))) return false;
  return ReadPngBody(png, info, job);
}

}  // namespace

bool LooksLikePng(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

bool DecodePng(const uint8_t* data, size_t size, DecodedImage* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  std::vector<png_bytep> rows;
  PngJob job{{data, size, 0}, out, &rows};
  const bool ok = ReadPng(png, info, &job);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace plat::image::detail
