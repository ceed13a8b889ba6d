/*
 * Wraps one libopenmpt extended module and translates its scales, handles and error text. Load
 * creates the module, asks for the interactive interface and sets up the instrument volumes;
 * afterwards Read renders from the current position, which the other methods can move by order and
 * row or by seconds. Setting channel or instrument volumes needs the interactive interface and
 * fails without it.
 */
#include "platform/audio/tracker_module.h"

#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_ext.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat::audio {

namespace {
constexpr int kFullVolume = 64;
// A millibel is a hundredth of a decibel, so this is -100 dB. It stands in for amplification 0,
// whose logarithm would be minus infinity.
constexpr int32_t kSilentMillibel = -10000;
}  // namespace

struct TrackerModule::Impl {
  openmpt_module_ext* ext = nullptr;
  // Belongs to ext and goes when ext is destroyed, so it must not be destroyed by itself.
  openmpt_module* mod = nullptr;
  openmpt_module_ext_interface_interactive interactive{};
  bool hasInteractive = false;
  std::vector<int> instrumentVolumes;  // what was set; libopenmpt keeps only a mute flag

  ~Impl() {
    if (ext) openmpt_module_ext_destroy(ext);
  }
};

TrackerModule::TrackerModule(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TrackerModule::~TrackerModule() = default;

std::unique_ptr<TrackerModule> TrackerModule::Load(const uint8_t* data, size_t size, std::string* error) {
  if (!data || size == 0) {
    if (error) *error = "no data";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  int code = 0;
  const char* message = nullptr;
  impl->ext = openmpt_module_ext_create_from_memory(data, size, openmpt_log_func_silent, nullptr,
                                                    openmpt_error_func_store, nullptr, &code, &message, nullptr);
  if (!impl->ext) {
    // The text is copied into *error first, because the next call frees it.
    if (error) *error = message ? message : "not a module";
    openmpt_free_string(message);
    return nullptr;
  }
  openmpt_free_string(message);
  impl->mod = openmpt_module_ext_get_module(impl->ext);
  // Without this interface the module still loads and plays; only the volume controls are lost.
  impl->hasInteractive = openmpt_module_ext_get_interface(impl->ext, LIBOPENMPT_EXT_C_INTERFACE_INTERACTIVE,
                                                          &impl->interactive, sizeof impl->interactive) != 0;
  int instruments = openmpt_module_get_num_instruments(impl->mod);
  // Formats such as MOD have samples but no instruments, so there the instrument index counts
  // samples.
  if (instruments == 0) instruments = openmpt_module_get_num_samples(impl->mod);
  impl->instrumentVolumes.assign(size_t(std::max(instruments, 0)), kFullVolume);
  std::unique_ptr<TrackerModule> m(new TrackerModule(std::move(impl)));
  m->SetLooping(false);
  return m;
}

int TrackerModule::Read(int rate, int frames, int16_t* out) {
  if (frames <= 0) return 0;
  // The library counts frames, not single values, so out must have room for frames × 2 of them.
  return int(openmpt_module_read_interleaved_stereo(impl_->mod, int32_t(rate), size_t(frames), out));
}

// The repeat count is the number of extra passes: 0 plays the song once, -1 repeats it without
// end.
void TrackerModule::SetLooping(bool loop) { openmpt_module_set_repeat_count(impl_->mod, loop ? -1 : 0); }

int TrackerModule::Orders() const { return openmpt_module_get_num_orders(impl_->mod); }

bool TrackerModule::SetPosition(int order, int row) {
  // The row is checked only against 0, as its upper bound varies from pattern to pattern.
  if (order < 0 || order >= Orders() || row < 0) return false;
  openmpt_module_set_position_order_row(impl_->mod, order, row);
  return true;
}

int TrackerModule::Order() const { return openmpt_module_get_current_order(impl_->mod); }
int TrackerModule::Row() const { return openmpt_module_get_current_row(impl_->mod); }
double TrackerModule::LengthSeconds() const { return openmpt_module_get_duration_seconds(impl_->mod); }
double TrackerModule::PositionSeconds() const { return openmpt_module_get_position_seconds(impl_->mod); }
void TrackerModule::SetPositionSeconds(double seconds) {
  openmpt_module_set_position_seconds(impl_->mod, std::max(seconds, 0.0));
}

void TrackerModule::SetAmplification(int amplification) {
  amplification_ = std::clamp(amplification, 0, 100);
  // 2000 × log10(amplification / 50) turns the gain into millibels: 100 gives 602 (twice as loud
  // in amplitude), 50 gives 0 and 25 gives -602.
  const int32_t mb = amplification_ == 0
                         ? kSilentMillibel
                         : int32_t(std::lround(2000.0 * std::log10(double(amplification_) / 50.0)));
  openmpt_module_set_render_param(impl_->mod, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, mb);
}

bool TrackerModule::SetChannelVolume(int channel, int volume) {
  // Tested first because the interface's function pointers are null when the library did not fill
  // them in.
  if (!impl_->hasInteractive || channel < 0 || channel >= openmpt_module_get_num_channels(impl_->mod)) return false;
  const double v = double(std::clamp(volume, 0, kFullVolume)) / kFullVolume;
  return impl_->interactive.set_channel_volume(impl_->ext, channel, v) != 0;
}

int TrackerModule::ChannelVolume(int channel) const {
  if (!impl_->hasInteractive || channel < 0 || channel >= openmpt_module_get_num_channels(impl_->mod)) return -1;
  // Rounded rather than cut off, so that a tiny floating-point error cannot turn 48 into 47.
  return int(std::lround(impl_->interactive.get_channel_volume(impl_->ext, channel) * kFullVolume));
}

bool TrackerModule::SetInstrumentVolume(int instrument, int volume) {
  if (!impl_->hasInteractive || instrument < 0 || size_t(instrument) >= impl_->instrumentVolumes.size()) return false;
  const int v = std::clamp(volume, 0, kFullVolume);
  // The value is stored only once the library accepts the mute change, so the getter never reports
  // a refused one. Volumes 1 and 64 both just unmute.
  if (impl_->interactive.set_instrument_mute_status(impl_->ext, instrument, v == 0 ? 1 : 0) == 0) return false;
  impl_->instrumentVolumes[size_t(instrument)] = v;
  return true;
}

// Answers from the stored list alone, so an instrument never set gives 64, even without the
// interactive interface.
int TrackerModule::InstrumentVolume(int instrument) const {
  if (instrument < 0 || size_t(instrument) >= impl_->instrumentVolumes.size()) return -1;
  return impl_->instrumentVolumes[size_t(instrument)];
}

}  // namespace plat::audio
