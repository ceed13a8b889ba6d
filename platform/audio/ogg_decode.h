#pragma once
// Ogg Vorbis from bytes in memory, read through libvorbisfile's callbacks: by default as a stream that
// cannot seek (no seek, close or tell callbacks); opened seekable it knows its length and can jump.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/decoded_pcm.h"

struct OggVorbis_File;

namespace plat::audio {

// The bytes a decoder reads, and how far it has read.
struct OggMemorySource {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t position = 0;
};

// One libvorbisfile decoder over an OggMemorySource. The source must stay where it is while open.
class OggDecoder {
 public:
  OggDecoder();
  ~OggDecoder();  // Clear
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  // Opens the stream on `size` bytes at `data` (which must outlive the decoder's use) and reads its
  // format; false, closed, when it is no Vorbis stream. A seekable stream is scanned to its end once.
  bool Open(const uint8_t* data, uint32_t size, bool seekable = false);
  void Clear();
  bool IsOpen() const { return open_; }
  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  // Up to `bytes` bytes of 16-bit signed little-endian PCM; 0 at the end, negative on a damaged page.
  long Read(uint8_t* out, int bytes);
  // Seekable streams only: the length in frames (-1 when unknown) and a jump to a frame.
  int64_t TotalFrames();
  bool SeekFrame(int64_t frame);

 private:
  std::unique_ptr<OggVorbis_File> vf_;
  OggMemorySource source_;
  bool open_ = false;
  bool seekable_ = false;
  int channels_ = 0;
  int rate_ = 0;
};

// Decodes a whole effect in chunks of up to 32768 bytes until a read gives 0 or less. False when the
// bytes are no Vorbis stream, the stream has other than 1 or 2 channels, nothing decodes, or the
// result would exceed kMaxDecodedEffectBytes.
bool DecodeOggEffect(const uint8_t* data, uint32_t size, DecodedPcm* out);

}  // namespace plat::audio
