/*
 * Keeps the player profiles in memory with the index of the active one, and stores both as XML.
 * Load empties the list and refills it through ReadProfiles; Serialise writes the same meta and
 * profile elements, and Save puts them in the file. Adding, deleting or activating a profile
 * changes memory only, until Save is called. Indices are positions in the list, so they shift when
 * an earlier profile is deleted.
 */
#include "app/profile_manager.h"

#include <tinyxml.h>

#include <cstring>
#include <optional>

#include "media/resource_manager.h"
#include "media/string_table.h"
#include "media/user_file.h"

CProfileManager* g_profileManager = nullptr;

namespace {

constexpr char kFileName[] = "Profiles.dat";
constexpr char kBadSuffix[] = ".bad";

// The file parsed with the byte-transparent legacy reading; false when missing or not XML.
bool ParseFile(const std::string& path, TiXmlDocument* doc, bool* present) {
  const std::optional<std::string> text = ReadUserFile(path);
  *present = text.has_value();
  // Missing and unparsable files both give false; present tells them apart, so that Load sets
  // aside only a file that exists.
  return text && CResourceManager::ParseXml(*text, doc);
}

}  // namespace

CProfileManager::CProfileManager() { recent_.fill(-1); }

CProfileManager::~CProfileManager() = default;

// The folder and file name are joined without a separator, so both folder paths must already end
// in one.
std::string CProfileManager::GetFilePath() {
  std::string folder = UserFolderPath();
  if (folder.empty()) folder = ProgramFolderPath();
  return folder + kFileName;
}

// The file must also parse as XML: a damaged one counts as absent.
bool CProfileManager::FileExists() {
  TiXmlDocument doc;
  bool present = false;
  return ParseFile(GetFilePath(), &doc, &present);
}

bool ProfilesFileExists() { return CProfileManager::FileExists(); }

bool CProfileManager::LoadLevelSequence() { return sequence_.Load(); }

void CProfileManager::Load() {
  LoadLevelSequence();
  Clear();
  const std::string path = GetFilePath();
  TiXmlDocument doc;
  bool present = false;
  if (!ParseFile(path, &doc, &present)) {
    // Keep a damaged file for the player before a save replaces it.
    if (present) KeepUserFileAside(path, kBadSuffix);
    return;
  }
  if (!ReadProfiles(doc)) {
    // Profiles after the fault would be lost at the next save: keep a copy of the whole file.
    if (const std::optional<std::string> bytes = ReadUserFile(path))
      WriteUserFileAtomic(path + kBadSuffix, *bytes);
  }
}

// Stops with false at a meta element without an integer active index or at a repeated name;
// profiles read before that stay in the list.
bool CProfileManager::ReadProfiles(const TiXmlDocument& doc) {
  for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "meta") == 0) {
      if (e->QueryIntAttribute("active", &active_) != TIXML_SUCCESS) return false;
    } else if (std::strcmp(e->Value(), "profile") == 0) {
      std::unique_ptr<CProfile> p = CProfile::Read(*e);
      if (!p) continue;
      if (NameExists(p->name)) return false;
      profiles_.push_back(std::move(p));
    }
  }
  // Checked after the loop, when the count is final: index 5 with three profiles becomes 0, and an
  // empty list gives -1.
  if (active_ < 0 || active_ >= ProfileCount()) active_ = profiles_.empty() ? -1 : 0;
  return true;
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

// With no profiles nothing is written, and a file already there stays as it was.
bool CProfileManager::Save() {
  if (profiles_.empty()) return true;
  return WriteUserFileAtomic(GetFilePath(), Serialise());
}

void CProfileManager::Clear() {
  profiles_.clear();
  // An active index into an empty list would point at nothing.
  active_ = -1;
}

// Returns the new index, or -1 for a name already taken. The new profile is not made active; that
// needs SetActive.
int CProfileManager::AddProfile(const std::string& name, int timedMode) {
  if (NameExists(name)) return -1;
  profiles_.push_back(std::make_unique<CProfile>(name, timedMode));
  return ProfileCount() - 1;
}

bool CProfileManager::DeleteProfile(int index) {
  if (index < 0 || index >= ProfileCount()) return false;
  // Keeps the same profile active when an earlier one goes: with 3 active, deleting 1 makes it 2.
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
  // Takes the lowest free number: with Player1 and Player3 present, the result is Player2.
  for (int n = 1; n <= 100; ++n)
    if (!NameExists(base + std::to_string(n))) return base + std::to_string(n);
  return base + "1";
}

std::string CProfileManager::GetName() const { return Active() ? Active()->name : std::string(); }

std::string CProfileManager::NameAt(int index) const {
  return index >= 0 && index < ProfileCount() ? profiles_[index]->name : std::string();
}

// Null when the index is -1 or past the end, so callers must test it. The pointer survives
// AddProfile, as the list holds owning pointers, but not the deletion of its profile.
CProfile* CProfileManager::Active() {
  return active_ >= 0 && active_ < ProfileCount() ? profiles_[active_].get() : nullptr;
}

const CProfile* CProfileManager::Active() const {
  return active_ >= 0 && active_ < ProfileCount() ? profiles_[active_].get() : nullptr;
}
