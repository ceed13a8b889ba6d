/*
 * Lets a test open a window from a line of markup, send it input and time, and check the commands
 * and quads that result. SetUp puts a recording engine in front of the real one by replacing the
 * global g_qor, and TearDown takes it out again. Open writes the window file and hands the command
 * log to the manager as the window's sink. Input helpers build an event and pass it to the
 * manager, Frame moves time on, and DrawFrame fills the quad lists from empty. A window must be
 * open before the lookup helpers are used.
 */
#pragma once
// The headless engine over a scratch program folder with the widget classes registered, a window file
// written by the test, input sent through the widget manager, and every quad drawn recorded by an
// engine wrapper that also holds keys down on request.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/qor.h"
#include "gui/gui_command_sink.h"
#include "gui/widget_classes.h"
#include "gui/widget_wnd.h"
#include "pictures_set_engine_fixture.h"

namespace mvtest {

// Forwards every call to the real engine; records the quads and answers Input_GetKeyState itself.
class RecordingQor final : public Qor {
 public:
  // Keeps the current engine and takes its place in g_qor. Call it once only: a second
  // Attach(g_qor) would make real_ point to this object, and each forwarded call would then call
  // itself without end.
  void Attach(Qor* real) {
    real_ = real;
    g_qor = this;
  }
  // Puts the real engine back only if this wrapper is still the current one, so a g_qor that was
  // changed in the meantime is left as it is.
  void Detach() {
    if (g_qor == this) g_qor = real_;
  }

  // Copies in the order of the calls, so a test can pick out a glyph or a caret by its index. They
  // pile up until DrawFrame clears them.
  std::vector<QorQuad> quads;
  // Kept apart from quads, so the order between the two kinds of call is not recorded.
  std::vector<QorQuad2> blends;
  // Key codes that count as held down. Tests insert into it directly, and a key stays down until
  // it is erased or the test ends.
  std::set<int> held;

  // Not passed on: a Release through g_qor leaves the real engine running, so real_ stays usable
  // for the calls that follow.
  void Release() override {}
  // Log lines are dropped, since a variadic call cannot hand its arguments on to another variadic
  // function.
  void System_Log(const char*, ...) override {}
  // Stores a copy, because the pointer need only be valid during the call, then still draws, so
  // that the image returned by DrawFrame shows the quad too.
  void Gfx_RenderQuad(const QorQuad* q) override {
    quads.push_back(*q);
    real_->Gfx_RenderQuad(q);
  }
  void Gfx_RenderQuadBlend2(const QorQuad2* q) override {
    blends.push_back(*q);
    real_->Gfx_RenderQuadBlend2(q);
  }
  // Answers from held alone, so the result does not depend on the keyboard of the machine running
  // the tests.
  bool Input_GetKeyState(int key) override { return held.count(key) != 0; }

  // From here on the calls go straight to the real engine and need Attach to have set real_. The
  // override on each makes the compiler reject a forward whose signature no longer matches Qor.
  bool System_Initiate() override { return real_->System_Initiate(); }
  bool System_IsWindowed() override { return real_->System_IsWindowed(); }
  void System_Shutdown() override { real_->System_Shutdown(); }
  void System_ShowFullscreenFailure() override { real_->System_ShowFullscreenFailure(); }
  bool System_Start() override { return real_->System_Start(); }
  const char* System_GetErrorMessage() override { return real_->System_GetErrorMessage(); }
  bool System_Launch(const char* url) override { return real_->System_Launch(url); }
  void System_Snapshot(const char* filename) override { real_->System_Snapshot(filename); }
  void System_SetStateBool(int state, bool value) override { real_->System_SetStateBool(state, value); }
  void System_SetStateFunc(int state, QorCallback value) override { real_->System_SetStateFunc(state, value); }
  void System_SetStateHwnd(int state, plat::Window* value) override { real_->System_SetStateHwnd(state, value); }
  void System_SetStateInt(int state, int value) override { real_->System_SetStateInt(state, value); }
  void System_SetStateString(int state, const char* value) override { real_->System_SetStateString(state, value); }
  bool System_GetStateBool(int state) override { return real_->System_GetStateBool(state); }
  QorCallback System_GetStateFunc(int state) override { return real_->System_GetStateFunc(state); }
  plat::Window* System_GetStateHwnd(int state) override { return real_->System_GetStateHwnd(state); }
  int System_GetStateInt(int state) override { return real_->System_GetStateInt(state); }
  const char* System_GetStateString(int state) override { return real_->System_GetStateString(state); }
  // Memory and handles come from the real engine and go back to it unchanged, so a load and its
  // free meet in the same engine.
  void* Resource_Load(const char* filename, uint32_t* size) override { return real_->Resource_Load(filename, size); }
  void Resource_Free(void* data) override { real_->Resource_Free(data); }
  bool Resource_AttachPack(const char* filename, const char* password) override { return real_->Resource_AttachPack(filename, password); }
  void Resource_RemovePack(const char* filename) override { real_->Resource_RemovePack(filename); }
  void Resource_RemoveAllPacks() override { real_->Resource_RemoveAllPacks(); }
  std::string Resource_MakePath(const char* filename) override { return real_->Resource_MakePath(filename); }
  std::string Resource_MakePathW(std::string_view filename) override { return real_->Resource_MakePathW(filename); }
  const char* Resource_EnumFiles(const char* wildcard) override { return real_->Resource_EnumFiles(wildcard); }
  const char* Resource_EnumFolders(const char* wildcard) override { return real_->Resource_EnumFolders(wildcard); }
  void Ini_SetInt(const char* section, const char* name, int value) override { real_->Ini_SetInt(section, name, value); }
  int Ini_GetInt(const char* section, const char* name, int def) override { return real_->Ini_GetInt(section, name, def); }
  void Ini_SetFloat(const char* section, const char* name, float value) override { real_->Ini_SetFloat(section, name, value); }
  float Ini_GetFloat(const char* section, const char* name, float def) override { return real_->Ini_GetFloat(section, name, def); }
  void Ini_SetString(const char* section, const char* name, const char* value) override { real_->Ini_SetString(section, name, value); }
  std::string Ini_GetString(const char* section, const char* name, const char* def) override { return real_->Ini_GetString(section, name, def); }
  void Random_Seed(int seed) override { real_->Random_Seed(seed); }
  int Random_Int(int min, int max) override { return real_->Random_Int(min, max); }
  float Random_Float(float min, float max) override { return real_->Random_Float(min, max); }
  float Timer_GetTime() override { return real_->Timer_GetTime(); }
  float Timer_GetDelta() override { return real_->Timer_GetDelta(); }
  int Timer_GetFPS() override { return real_->Timer_GetFPS(); }
  QorEffect Effect_Load(const char* filenameOrData, uint32_t size) override { return real_->Effect_Load(filenameOrData, size); }
  void Effect_Free(QorEffect effect) override { real_->Effect_Free(effect); }
  QorChannel Effect_Play(QorEffect effect) override { return real_->Effect_Play(effect); }
  QorChannel Effect_PlayEx(QorEffect effect, int volume, int pan, float pitch, bool loop) override { return real_->Effect_PlayEx(effect, volume, pan, pitch, loop); }
  QorMusic Music_Load(const char* filenameOrData, uint32_t size) override { return real_->Music_Load(filenameOrData, size); }
  void Music_Free(QorMusic music) override { real_->Music_Free(music); }
  QorChannel Music_Play(QorMusic music, bool loop, int volume, int order, int row) override { return real_->Music_Play(music, loop, volume, order, row); }
  void Music_SetAmplification(QorMusic music, int amplification) override { real_->Music_SetAmplification(music, amplification); }
  int Music_GetAmplification(QorMusic music) override { return real_->Music_GetAmplification(music); }
  int Music_GetLength(QorMusic music) override { return real_->Music_GetLength(music); }
  void Music_SetPos(QorMusic music, int order, int row) override { real_->Music_SetPos(music, order, row); }
  bool Music_GetPos(QorMusic music, int* order, int* row) override { return real_->Music_GetPos(music, order, row); }
  void Music_SetInstrVolume(QorMusic music, int instrument, int volume) override { real_->Music_SetInstrVolume(music, instrument, volume); }
  int Music_GetInstrVolume(QorMusic music, int instrument) override { return real_->Music_GetInstrVolume(music, instrument); }
  void Music_SetChannelVolume(QorMusic music, int channel, int volume) override { real_->Music_SetChannelVolume(music, channel, volume); }
  int Music_GetChannelVolume(QorMusic music, int channel) override { return real_->Music_GetChannelVolume(music, channel); }
  QorStream Stream_Load(const char* filenameOrData, uint32_t size) override { return real_->Stream_Load(filenameOrData, size); }
  void Stream_Free(QorStream stream) override { real_->Stream_Free(stream); }
  QorChannel Stream_Play(QorStream stream, bool loop, int volume) override { return real_->Stream_Play(stream, loop, volume); }
  void Channel_SetPanning(QorChannel channel, int pan) override { real_->Channel_SetPanning(channel, pan); }
  void Channel_SetVolume(QorChannel channel, int volume) override { real_->Channel_SetVolume(channel, volume); }
  void Channel_SetPitch(QorChannel channel, float pitch) override { real_->Channel_SetPitch(channel, pitch); }
  void Channel_Pause(QorChannel channel) override { real_->Channel_Pause(channel); }
  void Channel_Resume(QorChannel channel) override { real_->Channel_Resume(channel); }
  void Channel_Stop(QorChannel channel) override { real_->Channel_Stop(channel); }
  void Channel_PauseAll() override { real_->Channel_PauseAll(); }
  void Channel_ResumeAll() override { real_->Channel_ResumeAll(); }
  void Channel_StopAll() override { real_->Channel_StopAll(); }
  bool Channel_IsPlaying(QorChannel channel) override { return real_->Channel_IsPlaying(channel); }
  float Channel_GetLength(QorChannel channel) override { return real_->Channel_GetLength(channel); }
  float Channel_GetPos(QorChannel channel) override { return real_->Channel_GetPos(channel); }
  void Channel_SetPos(QorChannel channel, float seconds) override { real_->Channel_SetPos(channel, seconds); }
  void Channel_SlideTo(QorChannel channel, float time, int volume, int pan, float pitch) override { real_->Channel_SlideTo(channel, time, volume, pan, pitch); }
  bool Channel_IsSliding(QorChannel channel) override { return real_->Channel_IsSliding(channel); }
  void Input_GetMousePos(float* x, float* y) override { real_->Input_GetMousePos(x, y); }
  void Input_SetMousePos(float x, float y) override { real_->Input_SetMousePos(x, y); }
  int Input_GetMouseWheel() override { return real_->Input_GetMouseWheel(); }
  bool Input_IsMouseOver() override { return real_->Input_IsMouseOver(); }
  // Goes to the real engine and does not look at held: a key put there shows up in
  // Input_GetKeyState only.
  bool Input_KeyDown(int key) override { return real_->Input_KeyDown(key); }
  bool Input_KeyUp(int key) override { return real_->Input_KeyUp(key); }
  const char* Input_GetKeyName(int key) override { return real_->Input_GetKeyName(key); }
  int Input_GetKey() override { return real_->Input_GetKey(); }
  int Input_GetChar() override { return real_->Input_GetChar(); }
  bool Input_GetEvent(InputEvent* event) override { return real_->Input_GetEvent(event); }
  // A default argument is taken from the static type of the object, not from the override that
  // runs, so it is written here too for calls made on a RecordingQor itself.
  bool Gfx_BeginScene(QorTarget* target = nullptr) override { return real_->Gfx_BeginScene(target); }
  void Gfx_EndScene() override { real_->Gfx_EndScene(); }
  int Gfx_GetWideScreenOffset() override { return real_->Gfx_GetWideScreenOffset(); }
  void Gfx_Clear(uint32_t color) override { real_->Gfx_Clear(color); }
  // Lines, triples and batches are drawn but not recorded, so the quad counts in the tests leave
  // them out.
  void Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override { real_->Gfx_RenderLine(x1, y1, x2, y2, color, z); }
  void Gfx_RenderTriple(const QorTriple* triple) override { real_->Gfx_RenderTriple(triple); }
  QorVertex* Gfx_StartBatch(int primType, QorTexture tex, int blend, int* maxPrim) override { return real_->Gfx_StartBatch(primType, tex, blend, maxPrim); }
  void Gfx_FinishBatch(int nPrim) override { real_->Gfx_FinishBatch(nPrim); }
  void Gfx_SetClipping(int x, int y, int w, int h) override { real_->Gfx_SetClipping(x, y, w, h); }
  void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) override { real_->Gfx_SetTransform(x, y, dx, dy, rot, hscale, vscale); }
  QorTarget* Target_Create(int width, int height, bool zbuffer) override { return real_->Target_Create(width, height, zbuffer); }
  void Target_Free(QorTarget* target) override { real_->Target_Free(target); }
  QorTexture Target_GetTexture(QorTarget* target) override { return real_->Target_GetTexture(target); }
  QorTexture Texture_Create(int width, int height) override { return real_->Texture_Create(width, height); }
  QorTexture Texture_Load(const char* filenameOrData, uint32_t size, bool mipmap) override { return real_->Texture_Load(filenameOrData, size, mipmap); }
  void Texture_Free(QorTexture tex) override { real_->Texture_Free(tex); }
  int Texture_GetWidth(QorTexture tex, bool imageSize) override { return real_->Texture_GetWidth(tex, imageSize); }
  int Texture_GetHeight(QorTexture tex, bool imageSize) override { return real_->Texture_GetHeight(tex, imageSize); }
  uint32_t* Texture_Lock(QorTexture tex, bool readOnly, int left, int top, int width, int height) override { return real_->Texture_Lock(tex, readOnly, left, top, width, height); }
  void Texture_Unlock(QorTexture tex) override { real_->Texture_Unlock(tex); }
  bool Gfx_BeginExternal(plat::gfx::Device** device, QorVertex** batchVertices) override { return real_->Gfx_BeginExternal(device, batchVertices); }
  void Gfx_EndExternal() override { real_->Gfx_EndExternal(); }
  bool ResetDevice() override { return real_->ResetDevice(); }
  bool Gfx_TestWideScreenMode(int w, int h) override { return real_->Gfx_TestWideScreenMode(w, h); }
  void Input_ScreenToGame(float* x, float* y) override { real_->Input_ScreenToGame(x, y); }

 private:
  // Not owned; null until Attach.
  Qor* real_ = nullptr;
};

struct Command {
  int window, widget, param;
  // Compares member by member, which lets EXPECT_EQ compare whole vectors of commands, order
  // included.
  bool operator==(const Command&) const = default;
};
// GoogleTest prints a failed comparison through this, for example as (5, 2, 1). It has to be in
// the namespace of Command to be found.
inline std::ostream& operator<<(std::ostream& os, const Command& c) {
  return os << "(" << c.window << ", " << c.widget << ", " << c.param << ")";
}

class CommandLog : public CGUICommandSink {
 public:
  // The window pointer is left out, so the entries are plain numbers that stay valid after the
  // window is gone.
  void OnCommand(int windowId, int widgetId, int param, CWidgetWnd*) override {
    commands.push_back({windowId, widgetId, param});
  }
  // Hands over the commands in order of arrival and leaves the log empty, so the next call returns
  // only what came after this one.
  std::vector<Command> Take() {
    std::vector<Command> out;
    out.swap(commands);
    return out;
  }
  std::vector<Command> commands;
};

class WidgetClassesTest : public PicturesSetEngineTest {
 protected:
  // Open writes this id into the window file and the tests expect it back in the commands.
  static constexpr int kWindowId = 5;

  // The base comes first, since Attach needs g_qor to be set. Attach follows StartServices, so
  // nothing drawn while the services start ends up in the lists.
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    Font();  // "F": letters 10 x 20, no tracking, blanks 12
    // Each picture has a colour of its own, so a pixel of the drawn frame tells which one it came
    // from. The sizes matter as well: an image without w and h takes them from its picture.
    Picture("w/normal.png", 100, 40, 0xFFFF0000);
    Picture("w/light.png", 100, 40, 0xFF00FF00);
    Picture("w/press.png", 100, 40, 0xFF0000FF);
    Picture("w/knob.png", 20, 30, 0xFFFFFF00);
    Picture("w/bar.png", 200, 20, 0xFF00FFFF);
    Picture("w/check.png", 24, 24, 0xFFFF00FF);
    Picture("w/thumb.png", 16, 16, 0xFF808080);
    Picture("w/marker.png", 8, 8, 0xFF404040);
    Picture("w/pic.png", 50, 30, 0xFFFFFFFF);
    StartServices();
    qor.Attach(g_qor);
    RegisterWidgetClasses();
  }
  // The wrapper stays in place while the base shuts down, so calls made through g_qor during that
  // time still reach the real engine. That is why Detach comes last.
  void TearDown() override {
    UnregisterWidgetClasses();
    PicturesSetEngineTest::TearDown();
    qor.Detach();
  }

  // Writes a window of the whole screen holding these elements and opens it.
  bool Open(const std::string& elements) {
    // Each call overwrites the same file, so a test can open one window after another in a loop.
    Write("dialogs/w.txt", "<window w=\"1366\" h=\"768\" id=\"" + std::to_string(kWindowId) + "\">\n" +
                               elements + "\n</window>\n");
    const bool ok = manager->OpenMainWindow("dialogs\\w.txt", &log);
    // Removes the window that the new one replaced. Pointers got from Window or Find before this
    // call must not be used after it, so tests look their widgets up again.
    manager->DeleteRetiredWindows();
    return ok;
  }
  // Does not check for a missing window, so tests wrap Open in ASSERT_TRUE and stop there if it
  // fails.
  CWidgetWnd& Window() { return *manager->MainWindow(); }
  // A widget of another class gives null, just as a null from FindWidget does. The test must
  // include the header of T, since dynamic_cast needs the complete class.
  template <class T>
  T* Find(int id) {
    return dynamic_cast<T*>(Window().FindWidget(id));
  }

  // Takes doubles so that tests can write plain numbers; the event itself holds floats. Fields not
  // set here are zero, and the key is the left button even for a move.
  void Mouse(int type, double x, double y, int flags = 0) {
    InputEvent e{};
    e.type = type;
    e.key = QOR_BUTTON_LEFT;
    e.flags = flags;
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    manager->OnInput(e);
  }
  void Down(double x, double y) { Mouse(QOR_INPUT_MBUTTONDOWN, x, y); }
  // Sends just the one press that carries the repeat flag, without the first click or a release
  // before it.
  void DoubleClick(double x, double y) { Mouse(QOR_INPUT_MBUTTONDOWN, x, y, QOR_INP_REPEAT); }
  void Up(double x, double y) { Mouse(QOR_INPUT_MBUTTONUP, x, y); }
  void Move(double x, double y) { Mouse(QOR_INPUT_MOUSEMOVE, x, y); }
  // Sends the press without a release. Shift is not part of the event; a test puts it into
  // qor.held before calling this.
  void Key(int key, int chr) {
    InputEvent e{};
    e.type = QOR_INPUT_KEYDOWN;
    e.key = key;
    e.chr = chr;
    manager->OnInput(e);
  }
  // Negative steps scroll a list down: Wheel(-1) moves its first visible row from 0 to 1 once the
  // slide has run.
  void Wheel(int steps) {
    InputEvent e{};
    e.type = QOR_INPUT_MOUSEWHEEL;
    e.wheel = steps;
    manager->OnInput(e);
  }
  // Moves time on by dt seconds without drawing, so a test can stop half way through a blink or a
  // slide and then call DrawFrame.
  void Frame(double dt) { manager->Update(static_cast<float>(dt)); }
  // One frame drawn; the quads it drew are in qor.quads and qor.blends.
  plat::Image DrawFrame() {
    // Cleared before drawing rather than after, so index 0 is the first quad of this frame and the
    // lists can still be read once the call returns.
    qor.quads.clear();
    qor.blends.clear();
    // The opaque black ground makes blended pixels easy to predict: white at alpha 128 comes out
    // as 808080.
    return Draw(0xFF000000);
  }

  // A new one for each test, so no held key or quad carries over. g_qor points to it between SetUp
  // and TearDown.
  RecordingQor qor;
  CommandLog log;  // the window's sink
};

}  // namespace mvtest
