// The engine's own sound layer, which this program never starts: each operation gives the failure
// result its area names.
#include "engine/qor_impl.h"
#include "platform/fs.h"

// The optional sound layer: its library does not exist on this platform.

bool Qor_Impl::SoundStart() {
  // With sound switched off this counts as success, so System_Initiate goes on. With it switched
  // on, the error is posted and false makes System_Initiate shut the engine down again.
  if (!useSound_) return true;
  PostError("Can't load BASS.DLL");
  return false;
}

// System_Shutdown calls this whether or not sound was started; there is nothing to undo.
void Qor_Impl::SoundStop() {}

// The name or data is not looked at, so a missing file is not reported either: the caller gets
// handle 0 and no posted error.
QorEffect Qor_Impl::Effect_Load(const char*, uint32_t) { return 0; }
void Qor_Impl::Effect_Free(QorEffect) {}
QorChannel Qor_Impl::Effect_Play(QorEffect) { return 0; }
QorChannel Qor_Impl::Effect_PlayEx(QorEffect, int, int, float, bool) { return 0; }
QorMusic Qor_Impl::Music_Load(const char*, uint32_t) { return 0; }
void Qor_Impl::Music_Free(QorMusic) {}
// Channel 0 stands for nothing playing, as in the two effect calls above.
QorChannel Qor_Impl::Music_Play(QorMusic, bool, int, int, int) { return 0; }
void Qor_Impl::Music_SetAmplification(QorMusic, int) {}
int Qor_Impl::Music_GetAmplification(QorMusic) { return 0; }
int Qor_Impl::Music_GetLength(QorMusic) { return 0; }
void Qor_Impl::Music_SetPos(QorMusic, int, int) {}
// False, with order and row left unwritten, so a caller must not read them.
bool Qor_Impl::Music_GetPos(QorMusic, int*, int*) { return false; }
void Qor_Impl::Music_SetInstrVolume(QorMusic, int, int) {}
int Qor_Impl::Music_GetInstrVolume(QorMusic, int) { return 0; }
void Qor_Impl::Music_SetChannelVolume(QorMusic, int, int) {}
int Qor_Impl::Music_GetChannelVolume(QorMusic, int) { return 0; }
// Gives 0 without an error, like the other loaders.
QorStream Qor_Impl::Stream_Load(const char*, uint32_t) { return 0; }
void Qor_Impl::Stream_Free(QorStream) {}
QorChannel Qor_Impl::Stream_Play(QorStream, bool, int) { return 0; }
void Qor_Impl::Channel_SetPanning(QorChannel, int) {}
void Qor_Impl::Channel_SetVolume(QorChannel, int) {}
void Qor_Impl::Channel_SetPitch(QorChannel, float) {}
void Qor_Impl::Channel_Pause(QorChannel) {}
void Qor_Impl::Channel_Resume(QorChannel) {}
void Qor_Impl::Channel_Stop(QorChannel) {}
void Qor_Impl::Channel_PauseAll() {}
void Qor_Impl::Channel_ResumeAll() {}
void Qor_Impl::Channel_StopAll() {}
// A caller that waits for a sound to end goes on at once.
bool Qor_Impl::Channel_IsPlaying(QorChannel) { return false; }
// Length and position are both 0, so a progress worked out as position over length needs a check
// for zero first.
float Qor_Impl::Channel_GetLength(QorChannel) { return 0; }
float Qor_Impl::Channel_GetPos(QorChannel) { return 0; }
void Qor_Impl::Channel_SetPos(QorChannel, float) {}
void Qor_Impl::Channel_SlideTo(QorChannel, float, int, int, float) {}
// No slide is ever under way, so waiting for one ends at once too.
bool Qor_Impl::Channel_IsSliding(QorChannel) { return false; }
