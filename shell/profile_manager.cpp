#include "shell/profile_manager.h"

#include <tinyxml.h>

#include <cstring>
#include <unordered_set>

#include "media/resource_manager.h"
#include "media/string_table.h"
#include "media/user_file.h"

CProfileManager* g_profileManager = nullptr;

namespace {

constexpr char kFileName[] = "Profiles.dat";
constexpr char kBadSuffix[] = ".bad";

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

CProfileManager::CProfileManager() { recent_.fill(-1); }

CProfileManager::~CProfileManager() = default;

std::string CProfileManager::GetFilePath() {
  std::string folder = UserFolderPath();
  if (folder.empty()) folder = ProgramFolderPath();
  return folder + kFileName;
}

bool CProfileManager::FileExists() {
  const UserFileText file = ReadUserFile(GetFilePath());
  TiXmlDocument doc;
  return file.state == UserFileState::kRead && CResourceManager::ParseXml(file.bytes, &doc);
}

bool ProfilesFileExists() { return CProfileManager::FileExists(); }

bool CProfileManager::LoadLevelSequence() { return sequence_.Load(); }

void CProfileManager::Load() {
  LoadLevelSequence();
  Clear();
  saveBlocked_ = false;
  const std::string path = GetFilePath();
  const UserFileText file = ReadUserFile(path);
  if (file.state == UserFileState::kMissing) return;
  TiXmlDocument doc;
  if (file.state == UserFileState::kRead && CResourceManager::ParseXml(file.bytes, &doc)) {
    if (ReadProfiles(doc)) return;
    // Profiles after the fault would be lost at the next save: keep a copy of the whole file.
    if (WriteUserFileAtomic(path + kBadSuffix, file.bytes)) {
      TellPlayerOnce("Only part of the player file " + Quoted(path) +
                     " could be read. A copy of the whole file has been kept as " +
                     Quoted(path + kBadSuffix) + ".");
      return;
    }
  } else if (KeepUserFileAside(path, kBadSuffix)) {
    // A damaged file, or one that cannot be read, is moved out of the way of the next save.
    TellPlayerOnce("The player file " + Quoted(path) + " could not be read. It has been kept as " +
                   Quoted(path + kBadSuffix) + ", and the game starts without players.");
    return;
  }
  // What was not read can be neither kept aside nor written over: play on without saving.
  saveBlocked_ = true;
  TellPlayerOnce("The player file " + Quoted(path) +
                 " could not be read, and it could not be set aside. The game goes on, but progress will "
                 "not be saved, so that the file is not written over.");
}

bool CProfileManager::ReadProfiles(const TiXmlDocument& doc) {
  // The names read so far, so that a duplicate is found in one look-up (names compare exactly).
  std::unordered_set<std::string> names;
  for (const auto& p : profiles_) names.insert(p->name);
  bool whole = true;
  for (const TiXmlElement* e = doc.FirstChildElement(); e && whole; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "meta") == 0) {
      whole = e->QueryIntAttribute("active", &active_) == TIXML_SUCCESS;
    } else if (std::strcmp(e->Value(), "profile") == 0) {
      std::unique_ptr<CProfile> p = CProfile::Read(*e);
      if (!p) continue;
      whole = names.insert(p->name).second;
      if (whole) profiles_.push_back(std::move(p));
    }
  }
  // Also after reading stopped early: the players read so far keep an active one.
  if (active_ < 0 || active_ >= ProfileCount()) active_ = profiles_.empty() ? -1 : 0;
  return whole;
}

std::string CProfileManager::Serialise() const {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  TiXmlElement* meta = doc.LinkEndChild(new TiXmlElement("meta"))->ToElement();
  meta->SetAttribute("active", active_);
  for (const auto& p : profiles_) p->Write(doc.LinkEndChild(new TiXmlElement("profile"))->ToElement());
  TiXmlPrinter printer;
  doc.Accept(&printer);
  return printer.CStr();
}

bool CProfileManager::Save() {
  if (profiles_.empty()) return true;
  // The player was told at loading that nothing is saved.
  if (saveBlocked_) return false;
  const std::string path = GetFilePath();
  if (WriteUserFileAtomic(path, Serialise())) return true;
  TellSaveFailed("Your progress", path);
  return false;
}

void CProfileManager::Clear() {
  profiles_.clear();
  // An active index into an empty list would point at nothing.
  active_ = -1;
}

int CProfileManager::AddProfile(const std::string& name, int timedMode) {
  if (NameExists(name)) return -1;
  profiles_.push_back(std::make_unique<CProfile>(name, timedMode));
  return ProfileCount() - 1;
}

bool CProfileManager::DeleteProfile(int index) {
  if (index < 0 || index >= ProfileCount()) return false;
  if (index < active_) --active_;
  profiles_.erase(profiles_.begin() + index);
  return true;
}

bool CProfileManager::SetActive(int index) {
  if (index < 0 || index >= ProfileCount()) return false;
  active_ = index;
  return true;
}

bool CProfileManager::NameExists(const std::string& name) const {
  for (const auto& p : profiles_)
    if (p->name == name) return true;
  return false;
}

std::string CProfileManager::DefaultName() const {
  const std::string base = g_stringTable ? g_stringTable->Translate("Player") : "Player";
  for (int n = 1; n <= 100; ++n)
    if (!NameExists(base + std::to_string(n))) return base + std::to_string(n);
  return base + "1";
}

std::string CProfileManager::GetName() const { return Active() ? Active()->name : std::string(); }

std::string CProfileManager::NameAt(int index) const {
  return index >= 0 && index < ProfileCount() ? profiles_[index]->name : std::string();
}

CProfile* CProfileManager::Active() {
  return active_ >= 0 && active_ < ProfileCount() ? profiles_[active_].get() : nullptr;
}

const CProfile* CProfileManager::Active() const {
  return active_ >= 0 && active_ < ProfileCount() ? profiles_[active_].get() : nullptr;
}
