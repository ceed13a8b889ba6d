#include "app/program.h"

#include "app/program_services.h"
#include "app/program_steps.h"
#include "app/program_version.h"
#include "app/veiled_app.h"
#include "engine/engine_hooks.h"
#include "engine/logical_screen.h"
#include "engine/process_flags.h"
#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/widget_manager.h"
#include "media/cursor.h"
#include "media/render_list.h"
#include "media/resource_pack.h"
#include "media/settings.h"
#include "media/sound_manager.h"
#include "media/string_table.h"
#include "media/updating_list.h"
#include "media/user_file.h"
#include "platform/display.h"
#include "platform/shell.h"
#include "shell/profile_manager.h"

namespace {

bool FrameFunc() {
  float dt = g_qor->Timer_GetDelta();
  InputEvent ev;
  while (g_qor->Input_GetEvent(&ev)) {
    // The settings store sees every event first (Alt+Enter, title-bar double click).
    if (!g_settings->OnInput(&ev)) g_widgetManager->OnInput(ev);
  }
  g_updatingList->UpdateAll(dt);
  g_widgetManager->Update(dt);
  g_app->Update(dt);
  g_cursor->UpdateMouse(dt);
  g_soundManager->Update(dt);
  // Deferred changes: objects their owners deleted during the frame, then the widget manager's windows.
  FlushDeferredDeletes();
  g_widgetManager->PopClosedModal();
  g_widgetManager->DeleteRetiredWindows();
  g_widgetManager->UpdateModalFades();
  g_settings->ApplyVideoMode();
  g_profileManager->AddTotalTime(dt);
  return false;
}

bool RenderFunc() {
  if (!g_qor->Gfx_BeginScene()) return false;  // device lost or a reset pending: nothing this frame
  g_qor->Gfx_Clear(0);
  g_renderList->RenderAll();
  g_cursor->Render();
  g_qor->Gfx_EndScene();
  return false;
}

bool FocusLostFunc() {
  if (g_soundManager) g_soundManager->OnFocusChange(false);
  return false;
}

bool FocusGainFunc() {
  if (g_soundManager) {
    g_soundManager->OnFocusChange(true);
    g_soundManager->RestoreMusicVolume();
  }
  return false;
}

bool GfxRestoreFunc() { return true; }

}  // namespace

int RunProgram(const plat::PlatformConfig& config, const ProgramHooks& programHooks) {
  ClearProgramSteps();
  ShuttingDown = false;
  CanWorkInWindowedMode = true;
  plat::Initialise(config);

  g_qor = QorCreate(QOR_VERSION);
  if (g_qor) ProgramStep("engine created");
  if (g_qor) g_qor->System_SetStateString(QOR_LOGFILE, "Mirrowvale.log");
  if (g_qor) g_qor->System_Log("Mirrowvale %s", ProgramVersion());

  // The Windows version test and the DPI-awareness call have no meaning here: X11 reports physical pixels.
  if (g_qor) g_qor->System_Log("%s\n", "DPI awareness: not needed on this system");

  int screenW = 0, screenH = 0;
  plat::PrimaryScreenSize(&screenW, &screenH);
  CanWorkInWindowedMode = screenW > kLogicalScreenW && screenH > kLogicalScreenH;

  if (!g_qor) {
    plat::shell::ShowMessageBox("Mirrowvale", "Cannot initialize system", plat::BoxIcon::Stop);
    plat::Shutdown();
    return 0;
  }
  g_qor->System_Log("Screen %dx%d, windowed mode %s\n", screenW, screenH,
                    CanWorkInWindowedMode ? "allowed" : "not allowed");

  g_qor->System_SetStateString(QOR_ICON, "101");
  g_qor->System_SetStateString(QOR_TITLE, "Mirrowvale");
  g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
  g_qor->System_SetStateBool(QOR_USESOUND, false);
  g_qor->System_SetStateBool(QOR_ZBUFFER, true);
  g_qor->System_SetStateBool(QOR_DEPTHTEST, false);
  g_qor->System_SetStateInt(QOR_FRAMERATE, QOR_FRAMERATE_VSYNC);

  StartUserFiles({SettingsFilePath(), CProfileManager::GetFilePath()});
  // Load pushes the display settings to the engine; Write puts every key in the file at once.
  ProgramServices services;
  services.CreateSettings();
  // The packed resource file and the string table live until the process ends.
  static CResourcePack* pack = new CResourcePack();
  if (!pack->Open()) g_qor->System_Log("%s\n", "Error: resource pack init failure");
  InstallResourcePackHook(pack);
  if (!g_stringTable) g_stringTable = new CStringTable();
  g_stringTable->Load();
  EngineHooks hooks;
  SetSettingsHooks(&hooks);
  hooks.profilesFileExists = ProfilesFileExists;
  hooks.translate = [](const std::string& text) { return std::string(g_stringTable->Translate(text.c_str())); };
  SetEngineHooks(hooks);

  g_qor->System_SetStateBool(QOR_TEXTUREFILTER, false);
  if (programHooks.beforeInitiate) programHooks.beforeInitiate();

  int exitCode = 0;
  if (!g_qor->System_Initiate()) {
    plat::shell::ShowMessageBox("Brumel", "Cannot initialize system, please reinstall", plat::BoxIcon::Stop);
  } else {
    ProgramStep("engine initiated");
    if (programHooks.afterInitiate) programHooks.afterInitiate();
    services.CreateAll();

    g_qor->System_SetStateFunc(QOR_FRAMEFUNC, FrameFunc);
    g_qor->System_SetStateFunc(QOR_RENDERFUNC, RenderFunc);
    g_qor->System_SetStateFunc(QOR_GFXRESTOREFUNC, GfxRestoreFunc);
    g_qor->System_SetStateFunc(QOR_FOCUSLOSTFUNC, FocusLostFunc);
    g_qor->System_SetStateFunc(QOR_FOCUSGAINFUNC, FocusGainFunc);
    ProgramStep("callbacks registered");

    services.CreateApp();
    g_app->logo.Start();
    ProgramStep("application created");
    if (programHooks.afterServices) programHooks.afterServices();

    g_qor->System_Log("%s\n", "Entering the frame loop");
    g_qor->System_Start();
    ProgramStep("frame loop ended");
    if (programHooks.afterFrameLoop) programHooks.afterFrameLoop();

    ShuttingDown = true;
    ProgramStep("shutting down");
    g_qor->System_SetStateFunc(QOR_FRAMEFUNC, nullptr);
    g_qor->System_SetStateFunc(QOR_RENDERFUNC, nullptr);
    g_qor->System_SetStateFunc(QOR_GFXRESTOREFUNC, nullptr);
    g_widgetManager->CloseAll();
    // The root screen hands its menu, town and dialogs to the deferred deletion.
    FlushDeferredDeletes();
    ProgramStep("windows closed");
    if (g_app->DataMissing()) exitCode = 1;
    services.DeleteAll();
  }

  // The settings store is deleted last of the services; then the engine goes.
  services.DeleteSettings();
  g_qor->System_Shutdown();
  SetEngineHooks({});
  // The pack stays open for a later run, but nothing outside a run reads through it.
  InstallResourcePackHook(nullptr);
  g_qor->Release();
  g_qor = nullptr;
  ProgramStep("engine released");
  return exitCode;
}
