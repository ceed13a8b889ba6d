/*
 * Mixes many independent channels into one stereo stream. Render, on the audio thread, advances
 * each channel's slide, then resamples its source by linear interpolation and adds it to the
 * shared block. The public calls change the same channels from other threads, so one mutex guards
 * all state and the private helpers expect it to be held. A channel that plays to its end stays in
 * the map, stopped and rewound, until it is removed or replaced by a newer play of its sample.
 */
#include "platform/audio/channel_mixer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/audio/mix_chunks.h"
#include "platform/audio/pcm_format.h"

namespace plat::audio {

namespace {

using Guard = std::lock_guard<std::mutex>;

float Volume01(int volume) { return float(std::clamp(volume, 0, 100)) / 100.0f; }
float Pan01(int pan) { return float(std::clamp(pan, -100, 100)) / 100.0f; }
// The enum value indexes kindVolume_, so a new kind needs a longer array.
int KindIndex(ChannelKind k) { return static_cast<int>(k); }

}  // namespace

ChannelMixer::ChannelMixer(int outputRate) : rate_(std::clamp(outputRate, kMinRate, kMaxRate)) {}

// Call with mutex_ held, and do not keep the pointer past the lock: another thread may erase the
// channel. It takes no lock itself because std::mutex is not recursive.
ChannelMixer::Channel* ChannelMixer::Find(uint32_t channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : it->second.get();
}

// Drops the frames read ahead without moving the source; the next Mix primes again from wherever
// the source then stands.
void ChannelMixer::Flush(Channel& c) {
  c.aheadLen = c.aheadPos = 0;
  c.primed = false;
}

void ChannelMixer::Rewind(Channel& c, int64_t frame) {
  // A refused seek leaves the channel as it was, buffered frames included.
  if (!c.source->Seek(frame)) return;
  c.readFrame = c.prevFrame = c.curFrame = frame;
  Flush(c);
}

bool ChannelMixer::NextFrame(Channel& c, float* frame, int64_t* index) {
  if (c.aheadPos >= c.aheadLen) {
    int n = c.source->Read(c.ahead, Channel::kAhead);
    // Seeks the source directly because Rewind would clear the primed state in the middle of a
    // mix. The last frame then blends into the first across the loop. The read is retried once
    // only, so an empty source ends instead of looping forever.
    if (n <= 0 && c.loop && !c.source->LoopsItself() && c.source->Seek(0)) {
      c.readFrame = 0;
      n = c.source->Read(c.ahead, Channel::kAhead);
    }
    if (n <= 0) return false;
    c.aheadStart = c.readFrame;
    c.aheadLen = n;
    c.aheadPos = 0;
    c.readFrame += n;
  }
  frame[0] = c.ahead[2 * c.aheadPos];
  frame[1] = c.ahead[2 * c.aheadPos + 1];
  *index = c.aheadStart + c.aheadPos;
  ++c.aheadPos;
  return true;
}

bool ChannelMixer::Prime(Channel& c) {
  if (!NextFrame(c, c.prev, &c.prevFrame)) return false;
  // A source with a single frame uses it for both ends of the interpolation.
  if (!NextFrame(c, c.cur, &c.curFrame)) {
    c.cur[0] = c.prev[0];
    c.cur[1] = c.prev[1];
    c.curFrame = c.prevFrame;
  }
  c.frac = 0;
  c.primed = true;
  return true;
}

float ChannelMixer::Gain(const Channel& c) const { return c.volume * kindVolume_[KindIndex(c.kind)]; }

void ChannelMixer::Mix(Channel& c, float* acc, int frames) {
  if (!c.primed && !Prime(c)) {
    c.playing = false;
    Rewind(c, 0);
    return;
  }
  const float g = Gain(c);
  // Pan only lowers the opposite side: 0.5 halves the left and leaves the right at full gain.
  const float left = g * (c.pan > 0 ? 1 - c.pan : 1);
  const float right = g * (c.pan < 0 ? 1 + c.pan : 1);
  const double hz = std::clamp(double(c.source->Rate()) * c.pitch, double(kFrequencyMin), double(kFrequencyMax));
  // Source frames per output frame: 22050 Hz into 44100 gives 0.5, and 1.0 at pitch 2.
  const double step = hz / rate_;
  for (int i = 0; i < frames; ++i) {
    const float f = float(c.frac);
    acc[2 * i] += (c.prev[0] + (c.cur[0] - c.prev[0]) * f) * left;
    acc[2 * i + 1] += (c.prev[1] + (c.cur[1] - c.prev[1]) * f) * right;
    c.frac += step;
    // Moves on one source frame for each whole step. With a step of 2.5 from frac 0, two frames
    // are taken and 0.5 remains.
    while (c.frac >= 1) {
      c.prev[0] = c.cur[0];
      c.prev[1] = c.cur[1];
      c.prevFrame = c.curFrame;
      if (!NextFrame(c, c.cur, &c.curFrame)) {  // played to its end
        c.playing = false;
        Rewind(c, 0);
        return;
      }
      c.frac -= 1;
    }
  }
}

// Values are computed from the fixed start, so rounding does not build up: 11025 of 44100 frames
// into a slide from 1 to 0, the volume is 0.75. SlideTo activates a slide only with a total above
// 0, which keeps the division valid.
void ChannelMixer::AdvanceSlide(Channel& c, int frames) {
  Slide& s = c.slide;
  if (!s.active) return;
  s.done = std::min(s.total, s.done + frames);
  const float t = float(double(s.done) / double(s.total));
  c.volume = s.fromVolume + (s.toVolume - s.fromVolume) * t;
  c.pan = s.fromPan + (s.toPan - s.fromPan) * t;
  c.pitch = s.fromPitch + (s.toPitch - s.fromPitch) * t;
  if (s.done >= s.total) s.active = false;
}

void ChannelMixer::Render(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  Guard lock(mutex_);
  if (outputPaused_) {
    // SDL's buffer must be filled even in a pause. Returning here also freezes slides and
    // positions.
    std::fill(out, out + size_t(frames) * 2, int16_t(0));
    return;
  }
  // Slides move a chunk at a time.
  detail::RenderInChunks(out, frames, [&](float* acc, int n) {
    for (auto& [id, c] : channels_) {
      // Slides run on for paused and stopped channels too, so IsSliding still turns false in time.
      AdvanceSlide(*c, n);
      if (c->playing && !c->paused) Mix(*c, acc, n);
    }
  });
}

void ChannelMixer::SetKindVolume(ChannelKind kind, int volume) {
  Guard lock(mutex_);
  kindVolume_[KindIndex(kind)] = Volume01(volume);
}

uint32_t ChannelMixer::AddSample(std::shared_ptr<const DecodedPcm> pcm) {
  // Requires at least one whole frame, 2 bytes for mono or 4 for stereo, and a positive rate,
  // since lengths are divided by it.
  if (!pcm || pcm->channels < 1 || pcm->channels > 2 || pcm->rate <= 0 ||
      pcm->bytes.size() < size_t(2 * pcm->channels)) {
    return 0;
  }
  Guard lock(mutex_);
  const uint32_t id = nextHandle_++;
  samples_[id] = std::move(pcm);
  return id;
}

void ChannelMixer::FreeSample(uint32_t sample) {
  Guard lock(mutex_);
  if (samples_.erase(sample) == 0) return;
  // Each channel's source shares ownership of the PCM, so without this the channels would play on
  // after the sample is freed.
  std::erase_if(channels_, [&](const auto& e) { return e.second->kind == ChannelKind::Effect && e.second->sample == sample; });
}

uint32_t ChannelMixer::PlaySample(uint32_t sample, int volume, int pan, float pitch, bool loop) {
  Guard lock(mutex_);
  auto s = samples_.find(sample);
  if (s == samples_.end()) return 0;
  int plays = 0;
  uint32_t oldest = 0, oldestStopped = 0;
  for (const auto& [id, c] : channels_) {
    if (c->kind != ChannelKind::Effect || c->sample != sample) continue;
    ++plays;
    if (!oldest) oldest = id;
    if (!oldestStopped && !c->playing) oldestStopped = id;
  }
  // The 33rd play of a sample erases one channel, whose handle is unknown from then on. Paused
  // channels count as playing here, so a stopped one goes before them.
  if (plays >= kPlaysPerSample) channels_.erase(oldestStopped ? oldestStopped : oldest);
  auto c = std::make_unique<Channel>();
  c->kind = ChannelKind::Effect;
  c->sample = sample;
  c->source = std::make_unique<SampleSource>(s->second);
  c->volume = Volume01(volume);
  c->pan = Pan01(pan);
  c->pitch = pitch > 0 ? pitch : 1.0f;
  c->loop = loop;
  c->playing = true;
  const uint32_t id = nextHandle_++;
  channels_[id] = std::move(c);
  return id;
}

uint32_t ChannelMixer::AddChannel(std::unique_ptr<ChannelSource> source, ChannelKind kind) {
  if (!source) return 0;
  auto c = std::make_unique<Channel>();
  c->kind = kind;
  c->source = std::move(source);
  // Locked only once the channel is built, so the allocation does not hold up Render.
  Guard lock(mutex_);
  const uint32_t id = nextHandle_++;
  channels_[id] = std::move(c);
  return id;
}

bool ChannelMixer::RemoveChannel(uint32_t channel, ChannelKind kind) {
  // Declared before the guard because locals are destroyed in reverse order; declared after it,
  // the source would be freed with the audio thread still shut out.
  std::unique_ptr<Channel> gone;  // freed after the lock
  Guard lock(mutex_);
  auto it = channels_.find(channel);
  if (it == channels_.end() || it->second->kind != kind) return false;
  gone = std::move(it->second);
  channels_.erase(it);
  return true;
}

bool ChannelMixer::PlayFromStart(uint32_t channel, bool loop, int volume, bool rewind) {
  Guard lock(mutex_);
  Channel* c = Find(channel);
  if (!c) return false;
  c->loop = loop;
  // c->loop serves sources that NextFrame seeks back; this call reaches those that loop by
  // themselves.
  c->source->SetLooping(loop);
  if (volume >= 0) c->volume = Volume01(volume);
  // Without a rewind the source goes on from its own position, but the old read-ahead must still
  // go.
  if (rewind)
    Rewind(*c, 0);
  else
    Flush(*c);
  c->playing = true;
  c->paused = false;
  return true;
}

bool ChannelMixer::IsKind(uint32_t channel, ChannelKind kind) const {
  Guard lock(mutex_);
  const Channel* c = Find(channel);
  return c && c->kind == kind;
}

void ChannelMixer::SetVolume(uint32_t channel, int volume) {
  Guard lock(mutex_);
  if (Channel* c = Find(channel)) c->volume = Volume01(volume);
}

void ChannelMixer::SetPan(uint32_t channel, int pan) {
  Guard lock(mutex_);
  if (Channel* c = Find(channel)) c->pan = Pan01(pan);
}

void ChannelMixer::SetPitch(uint32_t channel, float pitch) {
  Guard lock(mutex_);
  if (Channel* c = Find(channel); c && pitch > 0) c->pitch = pitch;
}

void ChannelMixer::Pause(uint32_t channel) {
  Guard lock(mutex_);
  if (Channel* c = Find(channel); c && c->playing) c->paused = true;
}

void ChannelMixer::Resume(uint32_t channel) {
  Guard lock(mutex_);
  if (Channel* c = Find(channel)) {
    // Also starts a channel that was stopped or has ended, not just a paused one.
    c->playing = true;
    c->paused = false;
  }
}

void ChannelMixer::Stop(uint32_t channel) {
  Guard lock(mutex_);
  if (Channel* c = Find(channel)) {
    c->playing = c->paused = false;
    Rewind(*c, 0);
  }
}

void ChannelMixer::PauseOutput(bool paused) {
  Guard lock(mutex_);
  outputPaused_ = paused;
}

void ChannelMixer::StopAll() {
  Guard lock(mutex_);
  for (auto& [id, c] : channels_) {
    c->playing = c->paused = false;
    Rewind(*c, 0);
  }
  outputPaused_ = false;
}

bool ChannelMixer::IsPlaying(uint32_t channel) const {
  Guard lock(mutex_);
  const Channel* c = Find(channel);
  return c && c->playing && !c->paused && !outputPaused_;
}

float ChannelMixer::LengthSeconds(uint32_t channel) const {
  Guard lock(mutex_);
  const Channel* c = Find(channel);
  return c ? float(c->source->LengthSeconds()) : 0.0f;
}

float ChannelMixer::PositionSeconds(uint32_t channel) const {
  Guard lock(mutex_);
  const Channel* c = Find(channel);
  if (!c) return 0;
  const double own = c->source->PositionSeconds();
  // Uses the frame being heard, not readFrame, which can be hundreds of frames ahead: prevFrame
  // 22050 at 44100 Hz is 0.5 s.
  return float(own >= 0 ? own : double(c->prevFrame) / c->source->Rate());
}

void ChannelMixer::SetPositionSeconds(uint32_t channel, float seconds) {
  Guard lock(mutex_);
  // 1.5 s at 22050 Hz is frame 33075. If the source refuses it, such as past a sample's end, the
  // position stays.
  if (Channel* c = Find(channel); c && seconds >= 0) Rewind(*c, int64_t(double(seconds) * c->source->Rate()));
}

void ChannelMixer::SlideTo(uint32_t channel, float seconds, int volume, int pan, float pitch) {
  Guard lock(mutex_);
  Channel* c = Find(channel);
  if (!c) return;
  Slide& s = c->slide;
  // Starting from the current values lets a new slide replace a running one without a jump.
  s.fromVolume = c->volume;
  s.fromPan = c->pan;
  s.fromPitch = c->pitch;
  s.toVolume = volume < 0 ? c->volume : Volume01(volume);
  s.toPan = pan < -100 ? c->pan : Pan01(pan);
  s.toPitch = pitch <= 0 ? c->pitch : pitch;
  s.done = 0;
  // Half a second at 44100 Hz is 22050 frames. Negative times, or any under one frame, give 0 and
  // apply at once.
  s.total = int64_t(std::max(0.0, double(seconds) * rate_));
  s.active = s.total > 0;
  if (!s.active) {
    c->volume = s.toVolume;
    c->pan = s.toPan;
    c->pitch = s.toPitch;
  }
}

bool ChannelMixer::IsSliding(uint32_t channel) const {
  Guard lock(mutex_);
  const Channel* c = Find(channel);
  return c && c->slide.active;
}

void ChannelMixer::Clear() {
  // Like in RemoveChannel, declared ahead of the guard so the channels are freed after the unlock.
  std::map<uint32_t, std::unique_ptr<Channel>> gone;
  Guard lock(mutex_);
  gone.swap(channels_);
  samples_.clear();
  outputPaused_ = false;
}

int ChannelMixer::ChannelCount() const {
  Guard lock(mutex_);
  return int(channels_.size());
}

}  // namespace plat::audio
