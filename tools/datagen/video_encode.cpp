// The pattern encoded as MPEG-4 Part 2 in AVI through libavcodec, into memory. Bit-exact flags keep
// library version strings out of the file, and one encoding thread keeps the bytes the same each run.
#include <algorithm>
#include <cstring>
#include <memory>

#include "tools/datagen/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace datagen {

namespace {

// A growing buffer the muxer writes into and seeks in (AVI goes back to fill in its sizes).
struct MemorySink {
  // Not owned; this is the vector EncodeVideo was given to fill.
  std::vector<uint8_t>* bytes;
  size_t pos = 0;
};

// Writes at pos, overwriting what is there after a seek back and growing the vector only past its
// end: 4 bytes at pos 10 of 12 leave 14.
int SinkWrite(void* opaque, uint8_t* buf, int size) {
  auto* s = static_cast<MemorySink*>(opaque);
  if (size <= 0) return 0;
  if (s->bytes->size() < s->pos + size) s->bytes->resize(s->pos + size);
  std::memcpy(s->bytes->data() + s->pos, buf, size);
  s->pos += size;
  return size;
}

int64_t SinkSeek(void* opaque, int64_t offset, int whence) {
  auto* s = static_cast<MemorySink*>(opaque);
  // A size query must not move pos.
  if (whence & AVSEEK_SIZE) return static_cast<int64_t>(s->bytes->size());
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(s->pos); break;
    case SEEK_END: base = static_cast<int64_t>(s->bytes->size()); break;
    default: return -1;
  }
  // A position past the end is accepted; the next write's resize fills the gap with zeros.
  if (base + offset < 0) return -1;
  s->pos = static_cast<size_t>(base + offset);
  return static_cast<int64_t>(s->pos);
}

// BT.601 studio range, 4:2:0 with each chroma sample the mean of its 2 x 2 pixels.
void ToYuv420(const std::vector<uint32_t>& argb, int w, int h, AVFrame* f) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = argb[static_cast<size_t>(y) * w + x];
      const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      // The weights are fixed point over 256, with 128 added for rounding: black gives 16 and
      // white 16 + (56228 >> 8) = 235. Rows are addressed through linesize because libavcodec may
      // pad them.
      f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
    }
  // Relies on an even width and height, which VideoManifest::Add enforces.
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w / 2; ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const uint32_t c = argb[static_cast<size_t>(2 * y + dy) * w + 2 * x + dx];
          r += (c >> 16) & 0xFF;
          g += (c >> 8) & 0xFF;
          b += c & 0xFF;
        }
      r /= 4;
      g /= 4;
      b /= 4;
      // Each row of weights sums to zero, so any grey gives 128 in both planes.
      f->data[1][y * f->linesize[1] + x] = static_cast<uint8_t>(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
      f->data[2][y * f->linesize[2] + x] = static_cast<uint8_t>(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
    }
}

// Owns the libav objects, so each early return in EncodeVideo releases whatever exists by then.
struct Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVIOContext* io = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Encoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // libavformat may have replaced the buffer it was given, so the context's current one is
    // freed, and before the context, which does not free it.
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
    avformat_free_context(format);
  }
};

// Sends one frame (null: the end) and writes every packet that comes out.
int Drain(Encoder& e, AVStream* st, const AVFrame* frame) {
  // A frame may yield no packet or several. EAGAIN means the encoder wants more input and EOF that
  // it is fully drained; both end the loop as success.
  int r = avcodec_send_frame(e.codec, frame);
  if (r < 0) return r;
  for (;;) {
    r = avcodec_receive_packet(e.codec, e.packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
    if (r < 0) return r;
    // The muxer may pick its own stream time base when the header is written, so timestamps in
    // units of 1/fps are converted to it here.
    av_packet_rescale_ts(e.packet, e.codec->time_base, st->time_base);
    e.packet->stream_index = st->index;
    r = av_interleaved_write_frame(e.format, e.packet);
    if (r < 0) return r;
  }
}

}  // namespace

// On failure out may hold a partly written file, so it is meaningful only after true.
bool EncodeVideo(const VideoDesc& d, std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  auto fail = [&](const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    *error = std::string(what) + ": " + text;
    return false;
  };
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return fail("no MPEG-4 encoder", AVERROR_ENCODER_NOT_FOUND);
  Encoder e;
  int r = avformat_alloc_output_context2(&e.format, nullptr, "avi", nullptr);
  if (r < 0) return fail("no AVI muxer", r);
  e.format->flags |= AVFMT_FLAG_BITEXACT;
  AVStream* st = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(codec);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!st || !e.codec || !e.frame || !e.packet) return fail("out of memory", AVERROR(ENOMEM));
  e.codec->width = d.width;
  e.codec->height = d.height;
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->time_base = AVRational{1, d.fps};
  e.codec->framerate = AVRational{d.fps, 1};
  // At most one second passes between key frames.
  e.codec->gop_size = d.fps;
  e.codec->max_b_frames = 0;
  e.codec->thread_count = 1;
  e.codec->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
  // With the QSCALE flag this asks for a constant quantiser of 3, scaled to lambda units, instead
  // of a target bit rate.
  e.codec->global_quality = FF_QP2LAMBDA * 3;
  if ((r = avcodec_open2(e.codec, codec, nullptr)) < 0) return fail("cannot open the encoder", r);
  if ((r = avcodec_parameters_from_context(st->codecpar, e.codec)) < 0) return fail("bad stream", r);
  st->time_base = e.codec->time_base;

  // Declared after e, so it is gone before ~Encoder runs; that destructor must not write or seek
  // through e.io.
  MemorySink sink{out};
  constexpr int kIoBuffer = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
  if (!buffer) return fail("out of memory", AVERROR(ENOMEM));
  e.io = avio_alloc_context(buffer, kIoBuffer, 1, &sink, nullptr, SinkWrite, SinkSeek);
  if (!e.io) {
    // No context owns the buffer yet, so ~Encoder would not free it.
    av_free(buffer);
    return fail("out of memory", AVERROR(ENOMEM));
  }
  e.format->pb = e.io;
  if ((r = avformat_write_header(e.format, nullptr)) < 0) return fail("cannot write the header", r);

  e.frame->format = AV_PIX_FMT_YUV420P;
  e.frame->width = d.width;
  e.frame->height = d.height;
  if ((r = av_frame_get_buffer(e.frame, 0)) < 0) return fail("out of memory", r);
  const int frames = d.seconds * d.fps;
  for (int i = 0; i < frames; ++i) {
    // The encoder may still hold a reference to the previous picture; in that case this gives the
    // frame a new buffer instead of letting the drawing change it.
    if ((r = av_frame_make_writable(e.frame)) < 0) return fail("out of memory", r);
    ToYuv420(VideoPatternFrame(d.width, d.height, i, frames), d.width, d.height, e.frame);
    e.frame->pts = i;
    if ((r = Drain(e, st, e.frame)) < 0) return fail("cannot encode", r);
  }
  // The null frame flushes packets the encoder held back; they must be written before the trailer.
  if ((r = Drain(e, st, nullptr)) < 0) return fail("cannot encode", r);
  if ((r = av_write_trailer(e.format)) < 0) return fail("cannot finish the file", r);
  // Moves whatever the I/O buffer still holds into out.
  avio_flush(e.io);
  return true;
}

}  // namespace datagen
