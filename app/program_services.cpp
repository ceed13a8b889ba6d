/*
 * Creates and deletes the program's long-lived services, changing each owner and its process-wide
 * pointer together through Install and Drop. CreateSettings comes first, then CreateAll, then
 * CreateApp, which needs the updating list made by CreateAll. DeleteAll and DeleteSettings undo
 * this, and the destructor calls both again for whatever is left. Nearly every stage records a
 * step name, so the order can be checked afterwards.
 */
#include "app/program_services.h"

#include "app/program_steps.h"
#include "app/register_screens.h"
#include "app/veiled_app.h"
#include "effects/particle_readers.h"
#include "engine/qor.h"
#include "gui/gui_flags.h"
#include "gui/widget_classes.h"
#include "gui/widget_manager.h"
#include "media/cursor.h"
#include "media/render_list.h"
#include "media/resource_manager.h"
#include "media/settings.h"
#include "media/sound_manager.h"
#include "media/updating_list.h"
#include "shell/profile_manager.h"

namespace {

// Takes the new service and points its process-wide pointer at it.
template <class T>
T* Install(std::unique_ptr<T>* owner, T** global, std::unique_ptr<T> made) {
  *owner = std::move(made);
  *global = owner->get();
  // Returned so that the caller can chain Load or Init; the global is set by then, so code run by
  // that call can already reach the service through it.
  return *global;
}

// Deletes the service, its pointer still set while its destructor runs, then clears the pointer.
template <class T>
void Drop(std::unique_ptr<T>* owner, T** global) {
  // reset empties the owner before it runs the destructor, so during destruction only the global
  // still leads to the service.
  owner->reset();
  *global = nullptr;
}

}  // namespace

ProgramServices::ProgramServices() = default;

ProgramServices::~ProgramServices() {
  DeleteAll();
  DeleteSettings();
}

void ProgramServices::CreateSettings() {
  Install(&settings, &g_settings, std::make_unique<CSettings>());
  settings->Load();
  settings->Write();
}

void ProgramServices::CreateAll() {
  created_ = true;
  Install(&renderList, &g_renderList, std::make_unique<CRenderList>());
  ProgramStep("render list created");
  RegisterWidgetClasses();  // before the first window file is read
  Install(&widgetManager, &g_widgetManager, std::make_unique<CWidgetManager>());
  ProgramStep("widget manager created");
  Install(&updatingList, &g_updatingList, std::make_unique<CUpdatingList>());
  ProgramStep("updating list created");
  // Made once per process: a second run finds the object of the first and keeps it.
  if (!g_guiFlags) g_guiFlags = new GuiFlags();  // lives until the process ends
  ProgramStep("GUI options ready");
  Install(&resourceManager, &g_resourceManager, std::make_unique<CResourceManager>());
  ProgramStep("resource manager created");
  InstallParticleReaders();
  Install(&profileManager, &g_profileManager, std::make_unique<CProfileManager>())->Load();
  ProgramStep("profile store created");
  Install(&cursor, &g_cursor, std::make_unique<CCursor>())->Init();
  ProgramStep("cursor created");
  // A failed Init is only logged; the manager stays installed, so g_soundManager is set either
  // way.
  if (!Install(&soundManager, &g_soundManager, std::make_unique<CSoundManager>())->Init())
    g_qor->System_Log("%s\n", "Sound manager init failure: the game runs silent");
  ProgramStep("sound manager created");
  g_settings->onVideoModeChanged = [] { g_widgetManager->Relayout(); };
  // The settings outlive the sound manager, hence the null test: a volume change after DeleteAll
  // does nothing.
  g_settings->onVolumesChanged = [] {
    if (g_soundManager) g_soundManager->ApplyVolumesFromSettings();
  };
  RegisterGameScreens();
  ProgramStep("services created");
}

void ProgramServices::CreateApp() {
  Install(&app, &g_app, std::make_unique<CVeiledApp>());
  // The list gets the address of a member of app, so the entry must be removed before app is
  // deleted, as DeleteAll does.
  g_updatingList->Add(&app->volumeSetter);
}

void ProgramServices::DeleteAll() {
  // Makes the destructor's call harmless after an explicit DeleteAll, or when CreateAll never ran.
  if (!created_) return;
  created_ = false;
  Drop(&widgetManager, &g_widgetManager);
  ProgramStep("widget manager deleted");
  Drop(&cursor, &g_cursor);
  ProgramStep("cursor deleted");
  if (profileManager->ProfileCount() > 0) profileManager->Save();
  profileManager->Clear();
  Drop(&profileManager, &g_profileManager);
  ProgramStep("profile store deleted");
  soundManager->Shutdown();
  Drop(&soundManager, &g_soundManager);
  ProgramStep("sound manager deleted");
  // CreateApp is a separate step, so a run may end without an application object.
  if (app) {
    updatingList->Remove(&app->volumeSetter);
    Drop(&app, &g_app);
    ProgramStep("application deleted");
  }
  Drop(&renderList, &g_renderList);
  ProgramStep("render list deleted");
  Drop(&updatingList, &g_updatingList);
  ProgramStep("updating list deleted");
  Drop(&resourceManager, &g_resourceManager);
  ProgramStep("resource manager deleted");
  ProgramStep("services deleted");
}

void ProgramServices::DeleteSettings() {
  if (settings) Drop(&settings, &g_settings);
}
