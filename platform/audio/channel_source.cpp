/*
 * Supplies the mixer's channels with stereo 16-bit frames from memory, from a Vorbis decoder or
 * from a tracker module. Reads move a source forward until it returns 0, and Seek makes it
 * readable again.
 */
#include "platform/audio/channel_source.h"

#include <algorithm>
#include <cstring>

namespace plat::audio {

namespace {

// Copies `frames` frames of `channels`-channel PCM into stereo, doubling mono.
void ToStereo(const uint8_t* pcm, int channels, int frames, int16_t* out) {
  if (channels == 2) {
    std::memcpy(out, pcm, size_t(frames) * 4);
    return;
  }
  for (int i = 0; i < frames; ++i) {
    int16_t s;
    // Copied bytewise, as a byte pointer need not be aligned for int16_t.
    std::memcpy(&s, pcm + 2 * i, 2);
    out[2 * i] = out[2 * i + 1] = s;
  }
}

}  // namespace

// The division drops an incomplete last frame: 10 bytes of stereo make 2 frames. pcm must not be
// null; AddSample checks that and the channel count.
SampleSource::SampleSource(std::shared_ptr<const DecodedPcm> pcm)
    : pcm_(std::move(pcm)), frames_(int64_t(pcm_->bytes.size()) / (2 * pcm_->channels)) {}

int SampleSource::Read(int16_t* out, int frames) {
  const int n = int(std::min<int64_t>(frames, frames_ - at_));
  if (n <= 0) return 0;
  ToStereo(pcm_->bytes.data() + at_ * 2 * pcm_->channels, pcm_->channels, n, out);
  at_ += n;
  return n;
}

bool SampleSource::Seek(int64_t frame) {
  // The end itself is allowed; the next Read then gives 0.
  if (frame < 0 || frame > frames_) return false;
  at_ = frame;
  return true;
}

std::unique_ptr<OggStreamSource> OggStreamSource::Open(std::vector<uint8_t> file) {
  std::unique_ptr<OggStreamSource> s(new OggStreamSource);
  // Moved in first, because the decoder is given a pointer to these bytes.
  s->file_ = std::move(file);
  if (s->file_.empty() || !s->decoder_.Open(s->file_.data(), uint32_t(s->file_.size()), true)) return nullptr;
  if (s->decoder_.Channels() < 1 || s->decoder_.Channels() > 2 || s->decoder_.Rate() <= 0) return nullptr;
  const int64_t total = s->decoder_.TotalFrames();
  s->length_ = total > 0 ? double(total) / s->decoder_.Rate() : 0;
  return s;
}

int OggStreamSource::Read(int16_t* out, int frames) {
  if (failed_) return 0;
  const int ch = decoder_.Channels();
  uint8_t pcm[4096];
  int done = 0;
  while (done < frames) {
    // The buffer holds 2048 mono or 1024 stereo frames; the loop also covers shorter reads by the
    // decoder.
    const int want = std::min(frames - done, int(sizeof pcm) / (2 * ch));
    const long got = decoder_.Read(pcm, want * 2 * ch);
    if (got <= 0) {
      // An error, unlike a plain end, blocks later reads until a seek succeeds. Frames already
      // decoded are still returned.
      failed_ = got < 0;
      break;
    }
    const int n = int(got / (2 * ch));
    ToStereo(pcm, ch, n, out + 2 * done);
    done += n;
  }
  return done;
}

bool OggStreamSource::Seek(int64_t frame) {
  if (!decoder_.SeekFrame(frame)) return false;
  failed_ = false;
  return true;
}

bool ModuleSource::Seek(int64_t frame) {
  if (frame < 0) return false;
  module_->SetPositionSeconds(double(frame) / rate_);
  return true;
}

}  // namespace plat::audio
