#pragma once
// The program's long-lived services, owned in one place. The code reaches them through the
// process-wide pointers (g_settings, g_resourceManager and the rest); only this owner sets and
// clears those pointers, each one as its service is created and after it is deleted.
#include <memory>

class CCursor;
class CProfileManager;
class CRenderList;
class CResourceManager;
class CSettings;
class CSoundManager;
class CUpdatingList;
class CVeiledApp;
class CWidgetManager;

struct ProgramServices {
  ProgramServices();
  // Deletes whatever a run left, in the order of DeleteAll and then the settings store.
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  // Before the engine is initiated: loads the settings store, which pushes the display settings to
  // the engine, and writes every key back to the file at once.
  void CreateSettings();
  // Once the engine is initiated, in the order of the members below.
  void CreateAll();
  // The application object, its volume setter in the updating list.
  void CreateApp();
  // Once the frame loop has ended. Not the reverse of creation: the widget manager goes first, as its
  // windows reach every other service; the profile store is saved when a profile exists; the sound
  // manager stops its music thread and goes before the resource manager, whose cached file bytes that
  // thread decodes from.
  void DeleteAll();
  // The last service, deleted just before the engine shuts down.
  void DeleteSettings();

  // In the order of creation.
  std::unique_ptr<CSettings> settings;
  std::unique_ptr<CRenderList> renderList;
  std::unique_ptr<CWidgetManager> widgetManager;
  std::unique_ptr<CUpdatingList> updatingList;
  std::unique_ptr<CResourceManager> resourceManager;
  std::unique_ptr<CProfileManager> profileManager;
  std::unique_ptr<CCursor> cursor;
  std::unique_ptr<CSoundManager> soundManager;
  std::unique_ptr<CVeiledApp> app;

 private:
  bool created_ = false;  // CreateAll ran and DeleteAll has not
};
