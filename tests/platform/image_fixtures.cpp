/*
 * Makes picture files in memory for the decoder tests and reads decoded texels back. For PNG,
 * EncodePng owns the buffers, WritePng catches libpng's errors and WritePngBody does the writing;
 * EncodeJpeg runs libjpeg from a picture such as MakeImage builds. Bytes appends little-endian
 * fields for formats written by hand, while ArgbAt and ArgbPixels turn decoded bytes into
 * 0xAARRGGBB values that tests can compare. ExpectDeviceSideLimit changes a limit held by
 * plat::image, which outlives the call and so has to be put back.
 */
#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace fixtures {
namespace {

// libpng hands over its output in pieces; the io pointer is the vector given to png_set_write_fn,
// which must live until writing ends.
void AppendPng(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// A vector needs no flushing, but with a null callback libpng would use its own, which takes the
// io pointer for a FILE*.
void FlushPng(png_structp) {}

// An error in here leaves by longjmp, which runs no destructors, so the growing vectors belong to
// EncodePng and come in as pointers. The order matters: header, palette and transparency must be
// set before png_write_info.
void WritePngBody(png_structp png, png_infop info, const PngParams& s, std::vector<uint8_t>* out,
                  std::vector<png_bytep>* rows, std::vector<png_color>* pal) {
  png_set_write_fn(png, out, AppendPng, FlushPng);
  png_set_IHDR(png, info, s.w, s.h, s.bitDepth, s.colorType,
               s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) {
    // An incomplete triple at the end is dropped: 9 bytes give 3 colours, and so do 10.
    for (size_t i = 0; i + 2 < s.palette.size(); i += 3)
      pal->push_back({s.palette[i], s.palette[i + 1], s.palette[i + 2]});
    png_set_PLTE(png, info, pal->data(), static_cast<int>(pal->size()));
  }
  if (!s.trns.empty()) {
    // Palette pictures take one alpha per entry from the front; entries beyond the list stay
    // opaque.
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, s.trns.data(), static_cast<int>(s.trns.size()), nullptr);
    } else {
      png_color_16 c{};
      // The values are big-endian pairs, so {0, 9} becomes 9. libpng reads gray for grey pictures
      // and red for RGB ones, hence both are set.
      c.gray = c.red = static_cast<png_uint_16>((s.trns[0] << 8) | s.trns[1]);
      if (s.trns.size() >= 6) {
        c.green = static_cast<png_uint_16>((s.trns[2] << 8) | s.trns[3]);
        c.blue = static_cast<png_uint_16>((s.trns[4] << 8) | s.trns[5]);
      }
      png_set_tRNS(png, info, nullptr, 0, &c);
    }
  }
  png_write_info(png, info);
  // The row size comes from the data, so packed depths need no formula: two bytes in one row hold
  // three 4-bit pixels. h must not be 0.
  const size_t rowBytes = s.rows.size() / s.h;
  for (int y = 0; y < s.h; ++y) (*rows)[y] = const_cast<png_bytep>(s.rows.data() + y * rowBytes);
  // Takes all rows at once because Adam7 goes over the picture in several passes.
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
}

bool WritePng(png_structp png, png_infop info, const PngParams& s, std::vector<uint8_t>* out,
              std::vector<png_bytep>* rows, std::vector<png_color>* pal) {
  // libpng's longjmp lands here and becomes a plain false. This frame has no locals of its own
  // that the jump could spoil.
  if (setjmp(png_jmpbuf(png))) return false;
  WritePngBody(png, info, s, out, rows, pal);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngParams& params) {
  std::vector<uint8_t> out;
  std::vector<png_bytep> rows(params.h);
  std::vector<png_color> pal;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool ok = WritePng(png, info, params, &out, &rows, &pal);
  // Comes before the throw, so that a failed write frees libpng's structures too.
  png_destroy_write_struct(&png, &info);
  if (!ok) throw std::runtime_error("png fixture");
  return out;
}

std::vector<uint8_t> EncodeJpeg(const plat::Image& img, int quality, bool grey) {
  jpeg_compress_struct ci{};
  jpeg_error_mgr err{};
  ci.err = jpeg_std_error(&err);  // fixtures are well formed; the default handler is fine here
  jpeg_create_compress(&ci);
  // With a null buffer jpeg_mem_dest allocates one itself, which the caller must free.
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&ci, &buf, &size);
  ci.image_width = img.w;
  ci.image_height = img.h;
  ci.input_components = grey ? 1 : 3;
  ci.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the quality then replaces the
  // default tables.
  jpeg_set_defaults(&ci);
  jpeg_set_quality(&ci, quality, TRUE);
  jpeg_start_compress(&ci, TRUE);
  std::vector<uint8_t> row(img.w * 3);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      const uint32_t p = img.At(x, y);
      if (grey) {
        // Grey takes the lowest byte, the blue channel: 0x202020 gives 0x20. The rest of the
        // RGB-sized row stays unused.
        row[x] = static_cast<uint8_t>(p);
      } else {
        row[x * 3] = static_cast<uint8_t>(p >> 16);
        row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(p);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&ci, &r, 1);
  }
  jpeg_finish_compress(&ci);
  // buf and size hold their final values after jpeg_finish_compress, so the copy has to wait for
  // it.
  std::vector<uint8_t> out(buf, buf + size);
  jpeg_destroy_compress(&ci);
  std::free(buf);
  return out;
}

Bytes& Bytes::u8(uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  return *this;
}
// Low byte first: 0x1234 is appended as 34 12. u32 builds on this with the low half first.
Bytes& Bytes::u16(uint32_t x) { return u8(x & 0xFF).u8((x >> 8) & 0xFF); }
Bytes& Bytes::u32(uint32_t x) { return u16(x & 0xFFFF).u16(x >> 16); }
Bytes& Bytes::str(const std::string& s) {
  v.insert(v.end(), s.begin(), s.end());
  return *this;
}
Bytes& Bytes::bytes(std::initializer_list<uint8_t> b) {
  v.insert(v.end(), b.begin(), b.end());
  return *this;
}
Bytes& Bytes::zeros(size_t n) {
  v.insert(v.end(), n, 0);
  return *this;
}

uint32_t ArgbAt(const plat::image::DecodedImage& img, int x, int y) {
  // Level 0 starts at the first byte, with four bytes a texel and no row padding; x and y must be
  // inside the picture.
  const uint8_t* p = img.bytes.data() + (static_cast<size_t>(y) * img.w + x) * 4;
  // The bytes lie in the order B, G, R, A. They are widened first because an alpha of 0x80 or more
  // shifted by 24 would not fit an int.
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

std::vector<uint32_t> ArgbPixels(const plat::image::DecodedImage& img) {
  std::vector<uint32_t> out;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) out.push_back(ArgbAt(img, x, y));
  return out;
}

plat::Image MakeImage(int w, int h, uint32_t (*f)(int x, int y)) {
  plat::Image img;
  img.w = w;
  img.h = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.argb.push_back(f(x, y));
  return img;
}

void ExpectDeviceSideLimit(const std::function<std::vector<uint8_t>(int w, int h)>& make) {
  // The destructor restores the full limit even when make throws, as EncodePng can, so later tests
  // do not inherit the limit of 8.
  struct Limit {
    Limit() { plat::image::SetMaxImageSide(8); }
    ~Limit() { plat::image::SetMaxImageSide(plat::image::kMaxImageSide); }
  } limit;
  const struct {
    int w, h;
    // 9 x 1 and 1 x 9 break the limit on one side each, so a reader that checks just one of them
    // is found out.
    bool accepted;
  } cases[] = {{8, 8, true}, {9, 1, false}, {1, 9, false}, {9, 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const std::vector<uint8_t> file = make(c.w, c.h);
    plat::image::DecodedImage img;
    EXPECT_EQ(plat::image::Decode(file.data(), file.size(), &img), c.accepted);
    EXPECT_EQ(plat::image::DecodeToArgb(file.data(), file.size(), &img), c.accepted);
  }
  // Back at the full limit the same header is fine: only the device's side refused it.
  plat::image::SetMaxImageSide(plat::image::kMaxImageSide);
  const std::vector<uint8_t> wide = make(9, 9);
  plat::image::DecodedImage img;
  EXPECT_TRUE(plat::image::Decode(wide.data(), wide.size(), &img));
}

}  // namespace fixtures
