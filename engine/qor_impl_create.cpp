// The single instance: creation, reference count, release.
#include "engine/qor_impl.h"
#include "platform/fs.h"
#include "platform/platform_config.h"

Qor* g_qor = nullptr;

Qor_Impl* Qor_Impl::instance_ = nullptr;
int Qor_Impl::refCount_ = 0;

Qor* QorCreate(int version) {
  if (version != QOR_VERSION) return nullptr;
  return Qor_Impl::Create();
}

Qor_Impl* Qor_Impl::Create() {
  if (!instance_) {
    // The program configures the platform first; otherwise it starts with the defaults.
    if (!plat::Initialised() && !plat::Initialise(plat::Config())) return nullptr;
    instance_ = new Qor_Impl();
  }
  ++refCount_;
  return instance_;
}

Qor_Impl::Qor_Impl() : programFolder_(plat::fs::ProgramFolder()) {}

Qor_Impl::~Qor_Impl() = default;

void Qor_Impl::Release() {
  if (--refCount_ > 0) return;
  refCount_ = 0;
  if (window_) System_Shutdown();
  Resource_RemoveAllPacks();
  if (g_qor == this) g_qor = nullptr;
  instance_ = nullptr;
  delete this;
  plat::Shutdown();
}
