/*
 * Turns an RGBA picture into JPEG bytes through libjpeg, flattening it to RGB before the
 * compressor starts. libjpeg reports fatal errors through a callback that must not return, so the
 * callback jumps back into EncodeJpeg, which cleans up and returns false.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "tools/datagen/encode.h"

namespace datagen {
namespace {

struct ErrorTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  unsigned char* mem = nullptr;  // the encoder's output; kept here, in memory, across the jump
  unsigned long memSize = 0;
};

// The cast works because mgr is the first member of ErrorTrap, so cinfo->err also points at the
// whole trap.
void TrapExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorTrap*>(cinfo->err)->jump, 1); }

}  // namespace

bool EncodeJpeg(const Image& img, int quality, std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  // Flatten over black: JPEG has no alpha.
  std::vector<uint8_t> rgb(static_cast<size_t>(img.width) * img.height * 3);
  for (size_t i = 0, n = static_cast<size_t>(img.width) * img.height; i < n; ++i) {
    const unsigned a = img.rgba[i * 4 + 3];
    // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<uint8_t>((img.rgba[i * 4 + c] * a + 127) / 255);
  }

  jpeg_compress_struct cinfo{};
  ErrorTrap trap{};
  cinfo.err = jpeg_std_error(&trap.mgr);
  // Must follow jpeg_std_error, which fills in the default handler that ends the process.
  trap.mgr.error_exit = TrapExit;
  // Only plain data lives across the jump: the row buffer is sized before it.
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(trap.mem);
    *error = "libjpeg failed while writing";
    return false;
  }
  jpeg_create_compress(&cinfo);
  // As mem is null, libjpeg allocates the buffer itself; jpeg_destroy_compress does not release
  // it, so it is freed here after copying.
  jpeg_mem_dest(&cinfo, &trap.mem, &trap.memSize);
  cinfo.image_width = static_cast<JDIMENSION>(img.width);
  cinfo.image_height = static_cast<JDIMENSION>(img.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = FALSE;
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = 0;
  cinfo.X_density = 1;
  cinfo.Y_density = 1;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * img.width * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  if (!trap.mem || trap.memSize == 0) {
    std::free(trap.mem);
    *error = "libjpeg wrote nothing";
    return false;
  }
  out->assign(trap.mem, trap.mem + trap.memSize);
  std::free(trap.mem);
  return true;
}

}  // namespace datagen
