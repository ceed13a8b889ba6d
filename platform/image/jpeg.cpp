// JPEG through libjpeg. Its errors come back by longjmp to the frame that set it (never exit()); that
// frame and the ones it skips hold no object with a destructor.
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/image/readers.h"

namespace plat::image::detail {
namespace {

// Progressive files with thousands of tiny scans take very long to decode; real ones have a few dozen.
constexpr int kMaxScans = 1000;

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_progress_mgr progress;
  const uint8_t* data;
  size_t size;
  DecodedImage* out;
  std::vector<uint8_t>* row;
};

[[noreturn]] void OnError(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }

// A warning means lost or made-up picture data (a scan cut short, a bad code, a missing marker, data
// ending early): the file fails rather than decoding into grey. Only the warnings that leave every
// texel as stored are let through: padding between segments and unknown version or colour-transform
// numbers.
void OnMessage(j_common_ptr c, int level) {
  if (level >= 0) return;  // trace messages
  const int code = c->err->msg_code;
  if (code != JWRN_EXTRANEOUS_DATA && code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM) OnError(c);
}
void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr c) {
  if (c->is_decompressor && reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kMaxScans) OnError(c);
}

void StoreRow(const jpeg_decompress_struct& ci, bool adobe, const uint8_t* src, uint8_t* dst) {
  const unsigned w = ci.output_width;
  if (ci.out_color_components == 1) {
    for (unsigned x = 0; x < w; ++x) PutBgra(dst + x * 4, src[x], src[x], src[x], 255);
  } else if (ci.out_color_components == 3) {
    for (unsigned x = 0; x < w; ++x) PutBgra(dst + x * 4, src[x * 3], src[x * 3 + 1], src[x * 3 + 2], 255);
  } else {
    // CMYK; Adobe writers store it inverted (255 = no ink).
    for (unsigned x = 0; x < w; ++x) {
      unsigned c = src[x * 4], m = src[x * 4 + 1], y = src[x * 4 + 2], k = src[x * 4 + 3];
      if (!adobe) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      PutBgra(dst + x * 4, static_cast<uint8_t>(c * k / 255), static_cast<uint8_t>(m * k / 255),
              static_cast<uint8_t>(y * k / 255), 255);
    }
  }
}

bool ReadJpegBody(JpegJob* job) {
  jpeg_decompress_struct* ci = &job->cinfo;
  jpeg_create_decompress(ci);
  job->progress.progress_monitor = OnProgress;
  ci->progress = &job->progress;
  jpeg_mem_src(ci, job->data, static_cast<unsigned long>(job->size));
  if (jpeg_read_header(ci, TRUE) != JPEG_HEADER_OK) return false;
  if (!SideOk(ci->image_width) || !SideOk(ci->image_height)) return false;

  switch (ci->jpeg_color_space) {
    case JCS_GRAYSCALE:
      ci->out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      ci->out_color_space = JCS_CMYK;
      break;
    default:
      ci->out_color_space = JCS_RGB;
      break;
  }
  jpeg_start_decompress(ci);
  const int comps = ci->out_color_components;
  if (comps != 1 && comps != 3 && comps != 4) return false;
  // The texels grow row by row within room taken at once, so that a header promising far more than
  // the data hold fails at its first damaged row without touching the whole picture's memory.
  if (!ReserveArgb(job->out, ci->output_width, ci->output_height)) return false;
  if (!TryResize(job->row, static_cast<size_t>(ci->output_width) * comps)) return false;

  const bool adobe = ci->saw_Adobe_marker;
  const size_t rowBytes = static_cast<size_t>(ci->output_width) * 4;
  while (ci->output_scanline < ci->output_height) {
    const unsigned y = ci->output_scanline;
    JSAMPROW rowp = job->row->data();
    if (jpeg_read_scanlines(ci, &rowp, 1) != 1) return false;
    job->out->bytes.resize((static_cast<size_t>(y) + 1) * rowBytes);
    StoreRow(*ci, adobe, job->row->data(), job->out->bytes.data() + static_cast<size_t>(y) * rowBytes);
  }
  jpeg_finish_decompress(ci);
  return true;
}

bool ReadJpeg(JpegJob* job) {
  if (setjmp(job->err.jump)) return false;
  return ReadJpegBody(job);
}

}  // namespace

bool LooksLikeJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out) {
  std::vector<uint8_t> row;
  JpegJob job{};
  job.data = data;
  job.size = size;
  job.out = out;
  job.row = &row;
  job.cinfo.err = jpeg_std_error(&job.err.mgr);
  job.err.mgr.error_exit = OnError;
  job.err.mgr.emit_message = OnMessage;
  job.err.mgr.output_message = OnOutput;
  const bool ok = ReadJpeg(&job);
  jpeg_destroy_decompress(&job.cinfo);
  return ok;
}

}  // namespace plat::image::detail
