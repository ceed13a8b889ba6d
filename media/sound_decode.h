#pragma once
// Ogg Vorbis from bytes in memory, read through libvorbisfile's callbacks as a stream that cannot
// seek (no seek, close or tell callbacks).
#include <cstdint>
#include <memory>
#include <vector>

struct OggVorbis_File;

// The bytes a decoder reads, and how far it has read.
struct OggMemorySource {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t position = 0;
};

// One libvorbisfile decoder over an OggMemorySource. The source must stay where it is while open.
class COggDecoder {
 public:
  COggDecoder();
  ~COggDecoder();  // Clear
  COggDecoder(const COggDecoder&) = delete;
  COggDecoder& operator=(const COggDecoder&) = delete;

  // Opens the stream on `size` bytes at `data` (which must outlive the decoder's use) and reads its
  // format; false, closed, when it is no Vorbis stream.
  bool Open(const uint8_t* data, uint32_t size);
  void Clear();
  bool IsOpen() const { return open_; }
  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  // Up to `bytes` bytes of 16-bit signed little-endian PCM; 0 at the end, negative on a damaged page.
  long Read(uint8_t* out, int bytes);

 private:
  std::unique_ptr<OggVorbis_File> vf_;
  OggMemorySource source_;
  bool open_ = false;
  int channels_ = 0;
  int rate_ = 0;
};

struct DecodedPcm {
  int channels = 0;
  int rate = 0;
  std::vector<uint8_t> bytes;  // 16-bit signed little-endian, interleaved
};

// The largest effect decoded whole (64 MiB, some six minutes of 44.1 kHz stereo): a small damaged or
// hostile file cannot make the game take without bound.
constexpr size_t kMaxDecodedEffectBytes = size_t(64) << 20;

// Decodes a whole effect in chunks of up to 32768 bytes until a read gives 0 or less. False when the
// bytes are no Vorbis stream, the stream has other than 1 or 2 channels, nothing decodes, or the
// result would exceed kMaxDecodedEffectBytes.
bool DecodeOggEffect(const uint8_t* data, uint32_t size, DecodedPcm* out);
