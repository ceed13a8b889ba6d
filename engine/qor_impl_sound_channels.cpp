// The sound layer's music settings and channel operations; handles the layer does not know, and every
// call while the layer is off, do nothing and read 0.
#include <algorithm>

#include "engine/qor_impl.h"

namespace {

using plat::audio::ChannelKind;
using plat::audio::TrackerModule;

// Runs f on the module of a music handle; `fallback` when there is none.
template <class F, class R>
R WithModule(plat::audio::ChannelMixer* mixer, QorMusic music, R fallback, F&& f, bool flush = false) {
  // The fallback also fixes the result type R, and what f returns is converted to it. The kind
  // check must come before WithSource, because s.Module() is dereferenced without a test and other
  // sources need not have a module.
  R result = fallback;
  if (mixer && mixer->IsKind(music, ChannelKind::Music)) {
    // The lambda captures f and result by reference, and result is returned right after, so f has
    // to run within this call.
    mixer->WithSource(music, [&](plat::audio::ChannelSource& s) { result = f(*s.Module()); }, flush);
  }
  return result;
}

}  // namespace

void Qor_Impl::Music_SetAmplification(QorMusic music, int amplification) {
  // The comma drops whatever SetAmplification gives and yields 0, to match the int fallback.
  WithModule(SoundMixer(), music, 0, [&](TrackerModule& m) { return m.SetAmplification(amplification), 0; });
}

int Qor_Impl::Music_GetAmplification(QorMusic music) {
  return WithModule(SoundMixer(), music, 0, [](TrackerModule& m) { return m.Amplification(); });
}

int Qor_Impl::Music_GetLength(QorMusic music) {
  // The length is counted in orders, the same unit Music_SetPos takes, not in seconds.
  return WithModule(SoundMixer(), music, 0, [](TrackerModule& m) { return m.Orders(); });
}

void Qor_Impl::Music_SetPos(QorMusic music, int order, int row) {
  // The one caller that asks for a flush. Order and row go to the module as given, without the
  // change of a negative row to 0 that Music_Play makes.
  WithModule(SoundMixer(), music, false, [&](TrackerModule& m) { return m.SetPosition(order, row); }, true);
}

// Either pointer may be null when only the other value is wanted. With an unknown handle or the
// layer off the result is false and neither target is written, so callers should check it before
// using the values.
bool Qor_Impl::Music_GetPos(QorMusic music, int* order, int* row) {
  return WithModule(SoundMixer(), music, false, [&](TrackerModule& m) {
    if (order) *order = m.Order();
    if (row) *row = m.Row();
    return true;
  });
}

void Qor_Impl::Music_SetInstrVolume(QorMusic music, int instrument, int volume) {
  // The module's own answer is dropped, so a caller is not told whether the volume was taken.
  WithModule(SoundMixer(), music, false, [&](TrackerModule& m) { return m.SetInstrumentVolume(instrument, volume); });
}

int Qor_Impl::Music_GetInstrVolume(QorMusic music, int instrument) {
  // A negative answer from the module is raised to 0: -1 reads as 0, the same as a muted
  // instrument or an unknown handle.
  return std::max(0, WithModule(SoundMixer(), music, 0, [&](TrackerModule& m) { return m.InstrumentVolume(instrument); }));
}

void Qor_Impl::Music_SetChannelVolume(QorMusic music, int channel, int volume) {
  WithModule(SoundMixer(), music, false, [&](TrackerModule& m) { return m.SetChannelVolume(channel, volume); });
}

int Qor_Impl::Music_GetChannelVolume(QorMusic music, int channel) {
  // Negative answers become 0 here as well, as for instruments.
  return std::max(0, WithModule(SoundMixer(), music, 0, [&](TrackerModule& m) { return m.ChannelVolume(channel); }));
}

// This and the operations below pass any channel handle straight to the mixer without a kind
// check. Since Music_Play and Stream_Play return their own handles, the same calls serve effects,
// music and streams.
void Qor_Impl::Channel_SetPanning(QorChannel channel, int pan) {
  if (soundMixer_) soundMixer_->SetPan(channel, pan);
}

void Qor_Impl::Channel_SetVolume(QorChannel channel, int volume) {
  if (soundMixer_) soundMixer_->SetVolume(channel, volume);
}

void Qor_Impl::Channel_SetPitch(QorChannel channel, float pitch) {
  if (soundMixer_) soundMixer_->SetPitch(channel, pitch);
}

void Qor_Impl::Channel_Pause(QorChannel channel) {
  if (soundMixer_) soundMixer_->Pause(channel);
}

void Qor_Impl::Channel_Resume(QorChannel channel) {
  if (soundMixer_) soundMixer_->Resume(channel);
}

void Qor_Impl::Channel_Stop(QorChannel channel) {
  if (soundMixer_) soundMixer_->Stop(channel);
}

void Qor_Impl::Channel_PauseAll() {
  // Pausing acts on the mixer's output as one switch, not by a loop over the channels;
  // Channel_ResumeAll turns the same switch back.
  if (soundMixer_) soundMixer_->PauseOutput(true);
}

void Qor_Impl::Channel_ResumeAll() {
  if (soundMixer_) soundMixer_->PauseOutput(false);
}

void Qor_Impl::Channel_StopAll() {
  if (soundMixer_) soundMixer_->StopAll();
}

bool Qor_Impl::Channel_IsPlaying(QorChannel channel) { return soundMixer_ && soundMixer_->IsPlaying(channel); }

// Length and position are in seconds, and both read 0 while the layer is off.
float Qor_Impl::Channel_GetLength(QorChannel channel) { return soundMixer_ ? soundMixer_->LengthSeconds(channel) : 0; }

float Qor_Impl::Channel_GetPos(QorChannel channel) { return soundMixer_ ? soundMixer_->PositionSeconds(channel) : 0; }

void Qor_Impl::Channel_SetPos(QorChannel channel, float seconds) {
  if (soundMixer_) soundMixer_->SetPositionSeconds(channel, seconds);
}

void Qor_Impl::Channel_SlideTo(QorChannel channel, float time, int volume, int pan, float pitch) {
  if (soundMixer_) soundMixer_->SlideTo(channel, time, volume, pan, pitch);
}

bool Qor_Impl::Channel_IsSliding(QorChannel channel) { return soundMixer_ && soundMixer_->IsSliding(channel); }
