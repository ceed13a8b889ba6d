/*
 * Lets tests check calls as text: probes and the sink append a line to one shared log for what
 * reaches them, and a test compares the log with the list it expects. The fixture puts the render
 * list and the manager in the global service pointers, on top of the engine double, and registers
 * makers so that window files can create probes too. Tests open a window first, then add probes,
 * act, and call Take to read and clear the log.
 */
#pragma once
// Widgets and sinks that record what reaches them, makers for the window reader, and a fixture with the
// render list and widget manager installed over the engine double.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/deferred_delete.h"
#include "gui/gui_command_sink.h"
#include "gui/widget.h"
#include "gui/widget_manager.h"
#include "gui/widget_registry.h"
#include "gui/widget_wnd.h"
#include "media/render_list.h"
#include "support/service_guard.h"
#include "widget_fake_qor.h"

namespace mvtest {

using Log = std::vector<std::string>;

// to_string writes six decimals, so 0.5 comes as "0.500000" and is cut to "0.5". For 100 the cut
// stops at the point, leaving "100.", and the next step removes the point; the zeros before it are
// kept.
inline std::string Num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

class ProbeWidget : public CWidget {
 public:
  ProbeWidget(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  ~ProbeWidget() override { Put("~"); }

  void OnMouseWheel(int steps) override { Put("wheel " + std::to_string(steps)); }
  void OnKey(int key, int chr) override { Put("key " + std::to_string(key) + " " + std::to_string(chr)); }
  void OnLButtonDblClk(double x, double y) override { Put("dbl " + Num(x) + " " + Num(y)); }
  void OnLButtonDown(double x, double y) override {
    Put("down " + Num(x) + " " + Num(y));
    // The event is logged before the callback runs, so it stands ahead of anything the callback
    // causes.
    if (onDown) onDown();
  }
  void OnRButtonDown(double x, double y) override { Put("rdown " + Num(x) + " " + Num(y)); }
  void OnLButtonUp(double x, double y) override { Put("up " + Num(x) + " " + Num(y)); }
  void OnMouseMove(double x, double y) override { Put("move " + Num(x) + " " + Num(y)); }
  void Update(float dt, bool active) override {
    Put(std::string("update ") + (active ? "active" : "inactive"));
    (void)dt;
    if (onUpdate) onUpdate();
  }
  void Render() override { Put("render"); }
  void Relayout() override { ++relayouts; }

  std::function<void()> onDown, onUpdate;
  int relayouts = 0;

 private:
  void Put(const std::string& what) {
    // A probe without a log records nothing; makers hand out such probes while MakerLog is null.
    if (log_) log_->push_back(name_ + ": " + what);
  }
  Log* log_;
  std::string name_;
};

class RecordingSink : public CGUICommandSink {
 public:
  explicit RecordingSink(Log* log) : log_(log) {}
  void OnCommand(int windowId, int widgetId, int param, CWidgetWnd*) override {
    log_->push_back("command " + std::to_string(windowId) + " " + std::to_string(widgetId) + " " +
                    std::to_string(param));
  }

 private:
  Log* log_;
};

// The log the reader's makers write to.
inline Log*& MakerLog() {
  // Being a local static of an inline function, the pointer is shared by the source files of one
  // program.
  static Log* log = nullptr;
  return log;
}

// "probe": optional "fail" makes the maker fail; "image": ids may repeat.
inline std::unique_ptr<CWidget> MakeProbe(const TiXmlElement& el, const WidgetCommon& c) {
  // The attribute's presence decides, whatever its value.
  if (el.Attribute("fail")) return nullptr;
  auto w = std::make_unique<ProbeWidget>(MakerLog(), std::string(el.Value()) + std::to_string(c.id));
  w->SetCommon(c);
  return w;
}

// Members are built in order, so the engine double is in place before the render list and the
// manager, and goes after them.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services.Install(g_renderList, &renderList);
    services.Install(g_widgetManager, &manager);
    MakerLog() = &log;
    RegisterWidgetMaker("probe", MakeProbe);
    RegisterWidgetMaker("image", MakeProbe, false);
  }
  void TearDown() override {
    // The log is destroyed before the manager, and probes write to it as they die, so the windows
    // must be emptied here. The services are restored last, while no widget is left to need them.
    manager.CloseAll();
    FlushDeferredDeletes();
    RegisterWidgetMaker("probe", nullptr);
    RegisterWidgetMaker("image", nullptr);
    MakerLog() = nullptr;
    services.Restore();
  }
  // An owned probe added to the current main window.
  ProbeWidget* Add(const std::string& name, int id = 0) {
    auto* w = new ProbeWidget(&log, name);
    w->id = id;
    manager.MainWindow()->AddWidget(w);
    return w;
  }
  // A failed assertion in here leaves only this helper; the calling test runs on.
  void OpenEmpty(int windowId = 7) {
    qor.files["empty.txt"] = "<window w=\"1366\" h=\"768\" id=\"" + std::to_string(windowId) + "\"/>";
    ASSERT_TRUE(manager.OpenMainWindow("empty.txt", &sink));
  }
  static InputEvent Event(int type, int key = 0, int flags = 0, float x = 0, float y = 0, int chr = 0,
                          int wheel = 0) {
    InputEvent e{};
    e.type = type;
    e.key = key;
    e.flags = flags;
    e.x = x;
    e.y = y;
    e.chr = chr;
    e.wheel = wheel;
    return e;
  }
  // Swapping empties the log, so each call returns just what was recorded since the one before.
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }

  WidgetQor qor;
  CRenderList renderList;
  CWidgetManager manager;
  ServiceGuard services;
  Log log;
  RecordingSink sink{&log};
};

}  // namespace mvtest
