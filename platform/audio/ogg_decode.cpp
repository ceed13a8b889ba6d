/*
 * Feeds libvorbisfile from a block of memory through stdio-like callbacks and takes 16-bit PCM
 * back. While a stream is open the library holds the address of source_, so Open closes an earlier
 * stream before replacing it. DecodeOggEffect runs a decoder without seeking until a read yields
 * nothing, and fills its result only on success.
 */
#include "platform/audio/ogg_decode.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace plat::audio {

namespace {

// Copies min(size × count, bytes left) and returns that divided by size.
size_t MemoryRead(void* ptr, size_t size, size_t count, void* datasource) {
  auto* src = static_cast<OggMemorySource*>(datasource);
  if (size == 0 || !src || src->position >= src->size) return 0;
  const size_t left = src->size - src->position;
  const size_t want = size * count / size == count ? size * count : left;  // overflow: all that is left
  const size_t n = std::min(want, left);
  std::memcpy(ptr, src->data + src->position, n);
  src->position += static_cast<uint32_t>(n);
  return n / size;
}

int MemorySeek(void* datasource, ogg_int64_t offset, int whence) {
  auto* src = static_cast<OggMemorySource*>(datasource);
  int64_t base = 0;
  if (whence == SEEK_CUR) base = src->position;
  if (whence == SEEK_END) base = src->size;
  const int64_t to = base + offset;
  // A target equal to the size is allowed, because the library seeks to the end to find the
  // length. A refused seek leaves the position alone.
  if (to < 0 || to > int64_t(src->size)) return -1;
  src->position = static_cast<uint32_t>(to);
  return 0;
}

long MemoryTell(void* datasource) { return static_cast<long>(static_cast<OggMemorySource*>(datasource)->position); }

constexpr int kChunkBytes = 32768;

}  // namespace

OggDecoder::OggDecoder() : vf_(std::make_unique<OggVorbis_File>()) {}

OggDecoder::~OggDecoder() { Clear(); }

bool OggDecoder::Open(const uint8_t* data, uint32_t size, bool seekable) {
  Clear();
  if (!data || size == 0) return false;
  source_ = OggMemorySource{data, size, 0};
  // Callbacks left null tell the library that the stream cannot seek; with no close callback the
  // bytes stay the caller's.
  ov_callbacks callbacks{};
  callbacks.read_func = MemoryRead;
  if (seekable) {
    callbacks.seek_func = MemorySeek;
    callbacks.tell_func = MemoryTell;
  }
  // On failure open_ is still false, so Clear will not call ov_clear for a stream that never
  // opened.
  if (ov_open_callbacks(&source_, vf_.get(), nullptr, 0, callbacks) != 0) return false;
  open_ = true;
  seekable_ = seekable;
  const vorbis_info* info = ov_info(vf_.get(), -1);
  if (!info) {
    Clear();
    return false;
  }
  channels_ = info->channels;
  rate_ = static_cast<int>(info->rate);
  return true;
}

void OggDecoder::Clear() {
  if (open_) ov_clear(vf_.get());
  open_ = false;
  seekable_ = false;
  channels_ = rate_ = 0;
}

long OggDecoder::Read(uint8_t* out, int bytes) {
  if (!open_ || bytes <= 0) return 0;
  int section = 0;
  // The arguments ask for little-endian, two-byte, signed samples. A read may return fewer bytes
  // than asked for well before the end, so only 0 or less means stop.
  return ov_read(vf_.get(), reinterpret_cast<char*>(out), bytes, 0, 2, 1, &section);
}

int64_t OggDecoder::TotalFrames() {
  if (!open_ || !seekable_) return -1;
  const ogg_int64_t n = ov_pcm_total(vf_.get(), -1);
  return n < 0 ? -1 : int64_t(n);
}

bool OggDecoder::SeekFrame(int64_t frame) {
  return open_ && seekable_ && frame >= 0 && ov_pcm_seek(vf_.get(), frame) == 0;
}

bool DecodeOggEffect(const uint8_t* data, uint32_t size, DecodedPcm* out) {
  *out = DecodedPcm{};
  OggDecoder decoder;
  if (!decoder.Open(data, size) || decoder.Channels() < 1 || decoder.Channels() > 2) return false;
  std::vector<uint8_t> pcm;
  for (;;) {
    const size_t at = pcm.size();
    // Checked before the resize and for a full chunk, so pcm never grows past the limit.
    if (at + kChunkBytes > kMaxDecodedEffectBytes) return false;
    pcm.resize(at + kChunkBytes);
    const long n = decoder.Read(pcm.data() + at, kChunkBytes);
    // Trims the chunk to what was decoded. An error counts as 0 bytes, so a damaged page ends the
    // effect but keeps what came before it.
    pcm.resize(at + static_cast<size_t>(std::max(n, 0L)));
    if (n <= 0) break;
  }
  if (pcm.empty()) return false;
  out->channels = decoder.Channels();
  out->rate = decoder.Rate();
  out->bytes = std::move(pcm);
  return true;
}

}  // namespace plat::audio
