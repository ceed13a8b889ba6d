/*
 * Starts a headless engine over a game folder, checks that the shipped files load and that the
 * names they refer to exist, and returns the findings as lines of text. LintGameFolder sets up and
 * tears down the platform, the engine and the pack hook; Lint does the checking in between. Its
 * readers share one resource manager and one set of region names, so their order matters: texture
 * packs are read before anything that looks up a picture. The findings go into a single list,
 * which also receives message boxes raised meanwhile.
 */
#include "data/data_lint.h"

#include <tinyxml.h>

#include <cstring>
#include <map>
#include <set>

#include "data/shipped_files.h"
#include "engine/qor.h"
#include "media/font.h"
#include "media/resource_manager.h"
#include "media/resource_pack.h"
#include "media/string_table.h"
#include "media/texture_info.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/platform_config.h"

namespace mvtest {
namespace {

// Files and pictures the program itself opens, and the fonts it asks for by name.
constexpr const char* kProgramFiles[] = {"strings.xml", "fonts\\fonts.xml", "check\\pieces.xml"};
// ReferPicture checks these, so each may be a loose picture or a region of a texture pack.
constexpr const char* kProgramPictures[] = {
    "check\\background.jpg",  "check\\title.png",        "check\\check.png",        "check\\photo.jpg",
    "check\\loose.png",       "check\\sprite.png",       "check\\piece_red.png",    "check\\piece_blue.png",
    "check\\piece_green.png", "check\\piece_yellow.png", "check\\piece_purple.png", "check\\piece_white.png",
    "check\\button_ok.png",   "check\\button_cancel.png"};
constexpr const char* kProgramFonts[] = {"FONT_text", "FONT_text_italic", "FONT_match3", "title32",
                                         "small14"};

// Turns a message box into a line of the problem list, so an error shown to the player counts as a
// finding. It keeps only a pointer, so the list must outlive it.
class BoxRecorder final : public plat::MessageBoxSink {
 public:
  explicit BoxRecorder(std::vector<std::string>* problems) : problems_(problems) {}
  void OnMessageBox(const std::string& caption, const std::string& text, plat::BoxIcon) override {
    problems_->push_back("message box: " + caption + ": " + text);
  }

 private:
  std::vector<std::string>* problems_;
};

// The extension in lower case with its dot, or "" without one. A dot before a backslash belongs to
// a folder: "hog\1\Back.PNG" gives ".png", while "a.b\c" gives "".
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || name.find('\\', dot) != std::string::npos ? "" : Lower(name.substr(dot));
}

// A missing XML attribute arrives as null, from which a std::string must not be built; it becomes
// an empty name instead.
std::string Str(const char* s) { return s ? s : ""; }

// The checks over one running engine; each reader adds what it refers to.
class Lint {
 public:
  Lint(ShippedFiles files, std::vector<std::string>* problems)
      : files_(std::move(files)), problems_(*problems) {}

  // Fonts must come before ProgramNames, which asks the same resource manager for fonts by name
  // and loads none itself.
  void Run() {
    CheckCaseClashes(files_, &problems_);
    ReadEveryFile();
    TexturePacks();
    Strings();
    Fonts();
    HogLayouts();
    ProgramNames();
  }

 private:
  void Problem(const std::string& line) { problems_.push_back(line); }

  // A name that must be a shipped file.
  void ReferFile(const std::string& who, const std::string& name) {
    // A name that differs only in case is still a problem; the near match is just added to the
    // message as a hint.
    if (files_.Has(name)) return;
    const std::string near = files_.SameButCase(name);
    Problem(who + ": '" + name + "' is not shipped" + (near.empty() ? "" : " (there is '" + near + "')"));
  }
  // A name that must be a shipped picture or a region of a texture pack.
  void ReferPicture(const std::string& who, const std::string& name) {
    // Regions have no file of their own, so they are looked up first. This works only once
    // TexturePacks has filled the set.
    if (regions_.count(name)) return;
    if (!files_.Has(name)) {
      std::string near = files_.SameButCase(name);
      // A file differing only in case is the preferred hint; otherwise the first such region is
      // taken.
      for (const std::string& r : regions_)
        if (near.empty() && Lower(r) == Lower(name)) near = r;
      Problem(who + ": picture '" + name + "' is neither shipped nor a region" +
              (near.empty() ? "" : " (there is '" + near + "')"));
      return;
    }
    // The name is shipped but has another extension, such as an XML file given where a picture
    // belongs.
    if (!IsPicture(name)) Problem(who + ": '" + name + "' is not a picture");
  }
  // A file read through the road must have exactly this size.
  void FileSize(const std::string& who, const std::string& name, uint32_t want) {
    uint32_t size = 0;
    // The engine owns the loaded buffer, so it goes back through Resource_Free; only the size is
    // needed afterwards.
    void* data = g_qor->Resource_Load(name.c_str(), &size);
    if (!data) return;  // reported as missing
    g_qor->Resource_Free(data);
    if (size != want)
      Problem(who + ": '" + name + "' has " + std::to_string(size) + " bytes, not " + std::to_string(want));
  }
  static bool IsPicture(const std::string& name) {
    const std::string ext = Extension(name);
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
  }

  // Every XML file parses and every picture decodes, through the resource road.
  void ReadEveryFile() {
    for (const std::string& name : files_.All()) {
      if (Extension(name) == ".xml") {
        TiXmlDocument doc;
        if (!CResourceManager::LoadXml(name.c_str(), &doc)) Problem(name + ": does not parse as XML");
      } else if (IsPicture(name)) {
        CTextureInfo* t = rm_.GetTexture(name.c_str());
        if (!t) Problem(name + ": the picture does not load");
        rm_.UnloadTexture(t);
      }
    }
  }

  // Every XML file whose root is "texpack": its atlas and its regions.
  void TexturePacks() {
    for (const std::string& name : files_.All()) {
      if (Extension(name) != ".xml") continue;
      TiXmlDocument doc;
      // ReadEveryFile has already reported a file that does not parse, so it is passed over
      // quietly here.
      if (!CResourceManager::LoadXml(name.c_str(), &doc)) continue;
      const TiXmlElement* root = doc.RootElement();
      if (!root || std::strcmp(root->Value(), "texpack") != 0) continue;
      ReferFile(name, Str(root->Attribute("file")));
      // A failed load does not end the check: the loop below still looks at each region, which
      // shows the ones that are not registered.
      if (!rm_.LoadTexPack(name.c_str())) Problem(name + ": LoadTexPack fails (atlas or a region refused)");
      for (const TiXmlElement* el = root->FirstChildElement("texture"); el;
           el = el->NextSiblingElement("texture")) {
        const std::string region = Str(el->Attribute("name"));
        // The set spans all packs, so this also finds the same region name in two different packs.
        if (regions_.count(region)) Problem(name + ": region '" + region + "' is defined twice");
        if (files_.Has(region))
          Problem(name + ": region '" + region + "' is also a file (whichever loads first wins)");
        // GetTexture may answer with a loose picture of the same name; isRegion tells the two
        // apart. Only a true region enters the set, so references to a refused one are reported
        // too.
        const CTextureInfo* t = rm_.GetTexture(region.c_str());
        if (!t || !t->isRegion)
          Problem(name + ": region '" + region + "' is not registered");
        else
          regions_.insert(region);
      }
    }
  }

  // "strings.xml": the pictures its entries give, and translations that would show nothing.
  void Strings() {
    if (!files_.Has("strings.xml")) return;  // reported with the program's names
    CStringTable table;
    table.Load();
    TiXmlDocument doc;
    // The file is read a second time as plain XML to walk its entries, and each is then asked of
    // the table the game would use.
    if (!CResourceManager::LoadXml("strings.xml", &doc) || !doc.RootElement()) return;
    for (const TiXmlElement* el = doc.RootElement()->FirstChildElement("String"); el;
         el = el->NextSiblingElement("String")) {
      const char* en = el->Attribute("en");
      if (!en) continue;
      const std::string who = std::string("strings.xml: String '") + en + "'";
      const char* png = table.GetPicture(en, nullptr, nullptr);
      if (!png) {
        Problem(who + ": not in the table");
        continue;
      }
      // Null meant no entry at all. An empty picture name means the entry is text, and only then
      // must the translation be non-empty.
      if (*png)
        ReferPicture(who, png);
      else if (!*table.Translate(en))
        Problem(who + ": the empty translation shows nothing");
    }
  }

  // "fonts\fonts.xml": every font loads, with its files named exactly.
  void Fonts() {
    if (!files_.Has("fonts\\fonts.xml")) return;
    if (!rm_.LoadFonts()) Problem("fonts\\fonts.xml: LoadFonts stops at a font that fails");
    TiXmlDocument doc;
    if (!CResourceManager::LoadXml("fonts\\fonts.xml", &doc)) return;
    std::set<std::string> names;
    // The fonts are top-level elements of the document, without a common root, so the walk starts
    // at the document itself.
    for (const TiXmlElement* el = doc.FirstChildElement("font"); el; el = el->NextSiblingElement("font")) {
      const char *name = el->Attribute("name"), *tex = el->Attribute("tex"), *fnt = el->Attribute("fnt");
      if (!name || !tex || !fnt) {
        Problem("fonts\\fonts.xml: a font without name, tex or fnt ends the list");
        break;
      }
      const std::string who = std::string("fonts\\fonts.xml: font '") + name + "'";
      if (!names.insert(name).second) Problem(who + ": listed twice");
      ReferFile(who, std::string("fonts\\") + tex);
      ReferFile(who, std::string("fonts\\") + fnt);
      // A missing file is reported by the line above, and FileSize then stays silent, so it gives
      // one finding and not two.
      FileSize(who, std::string("fonts\\") + fnt, CFont::kFileSize);
      if (!rm_.GetFont(name)) Problem(who + ": not loaded");
    }
  }

  // "hog\layouts.xml": every picture it names, and a first level whose tutorial can be passed (it lets
  // only the eleventh object be found first).
  void HogLayouts() {
    const char* file = "hog\\layouts.xml";
    TiXmlDocument doc;
    if (!files_.Has(file) || !CResourceManager::LoadXml(file, &doc)) return;
    for (const TiXmlElement* layout = doc.FirstChildElement("layout"); layout;
         layout = layout->NextSiblingElement("layout")) {
      // Stays 0 when the attribute is missing or not a number, and the pictures are then sought
      // under "hog\0\".
      int level = 0;
      layout->QueryIntAttribute("level", &level);
      const std::string folder = "hog\\" + std::to_string(level) + "\\";
      const std::string who = std::string(file) + ": level " + std::to_string(level);
      // Names are relative to the level's folder: "room.png" in level 3 is looked up as
      // "hog\3\room.png". Unlike the keys below, the background is required.
      ReferPicture(who, folder + Str(layout->Attribute("back")));
      int pictures = 0;
      for (const TiXmlElement* p = layout->FirstChildElement("picture"); p;
           p = p->NextSiblingElement("picture")) {
        ++pictures;
        for (const char* key : {"hidden", "open", "hint_on"})
          if (p->Attribute(key)) ReferPicture(who, folder + p->Attribute(key));
      }
      // Counts picture elements whether or not their images exist: ten are reported, eleven pass.
      if (level == 1 && pictures < 11)
        Problem(who + ": " + std::to_string(pictures) + " pictures; the tutorial waits for the eleventh");
    }
  }

  void ProgramNames() {
    for (const char* name : kProgramFiles) ReferFile("the program", name);
    for (const char* name : kProgramPictures) ReferPicture("the program", name);
    for (const char* name : kProgramFonts)
      if (!rm_.GetFont(name)) Problem(std::string("the program: font '") + name + "' is not loaded");
  }

  ShippedFiles files_;
  std::vector<std::string>& problems_;
  // Lives as long as the Lint object, so fonts and regions loaded by one check are there for the
  // next.
  CResourceManager rm_;
  std::set<std::string> regions_;  // exact names of the regions registered
};

}  // namespace

// An empty result means nothing was found. If the platform or the engine cannot be created, the
// result is that single message. Neither may be running at the call, because this function sets
// the global engine pointer and shuts both down at the end.
std::vector<std::string> LintGameFolder(const std::string& folder) {
  std::vector<std::string> problems;
  if (plat::Initialised() || g_qor) return {"the platform or the engine is already running"};
  ShippedFiles files = ListShippedFiles(folder, &problems);

  // The platform is given pointers to the clock and the box recorder, so both are declared ahead
  // of it and outlive its shutdown.
  plat::ManualClock clock;
  BoxRecorder boxes(&problems);
  plat::PlatformConfig config;
  config.headless = true;
  config.clock = &clock;
  // Adds the closing slash when it is absent: "data" becomes "data/", while "data/" and an empty
  // folder stay as they are.
  config.programFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  config.desktopOverride = plat::DisplayMode{1920, 1080, 60, plat::PixelFormat::X8R8G8B8};
  config.messageBoxes = &boxes;
  // File names remembered from a folder used earlier in this process must not answer for this one.
  plat::fs::ClearNoCaseCache();
  if (!plat::Initialise(config)) return {"the headless platform does not start: " + plat::LastError()};
  g_qor = QorCreate(QOR_VERSION);
  if (!g_qor) {
    plat::Shutdown();
    return {"the engine cannot be created"};
  }
  g_qor->System_SetStateBool(QOR_WINDOWED, true);
  g_qor->System_SetStateBool(QOR_USESOUND, false);
  g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
  g_qor->System_SetStateInt(QOR_SCREENWIDTH, 1366);
  g_qor->System_SetStateInt(QOR_SCREENHEIGHT, 768);

  // The game's own road: the pack first, then loose files.
  CResourcePack pack;
  // A pack that does not open is noted and the checks go on.
  if (files.hasPack && !pack.Open()) problems.push_back("data.bin: CResourcePack::Open fails");
  InstallResourcePackHook(&pack);
  if (!g_qor->System_Initiate()) {
    problems.push_back(std::string("the engine does not start: ") + g_qor->System_GetErrorMessage());
  } else {
    // The Lint object is a temporary, so its resource manager is destroyed at the end of this
    // statement, while the engine is still up. The file list is moved away and must not be used
    // after this.
    Lint(std::move(files), &problems).Run();
  }
  // The hook points at the local pack, so it is taken out before that goes out of scope.
  InstallResourcePackHook(nullptr);
  g_qor->Release();  // shuts the engine and the platform down
  g_qor = nullptr;
  // Covers a platform still up after the release; left running, it would make the next call stop
  // at its first check.
  if (plat::Initialised()) plat::Shutdown();
  return problems;
}

}  // namespace mvtest
