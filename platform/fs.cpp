// Folders, names and the case-blind lookup of loose files.
#include "platform/fs.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/platform_config.h"
#include "platform/text.h"

namespace plat::fs {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s.push_back('/');
  return s;
}

// base + "/" + rest, whatever slashes base ends with.
std::string Below(std::string base, const char* rest) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + rest;
}

std::string FindExecutableFolder() {
  // readlink cuts a long target without an error and adds no terminator. A result that fills the
  // buffer may therefore be incomplete, and is read again into one twice the size, up to 1 MiB.
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) break;
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      const size_t slash = buf.rfind('/');
      if (slash != std::string::npos) return buf.substr(0, slash + 1);
      break;
    }
    if (buf.size() >= (1u << 20)) break;
    buf.resize(buf.size() * 2);
  }
  // No /proc: the working folder is the best guess left.
  std::string cwd(256, '\0');
  // ERANGE means the buffer was too small; other errors, or a path that does not fit in 1 MiB,
  // fall back to "./".
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE || cwd.size() >= (1u << 20)) return "./";
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(std::char_traits<char>::length(cwd.c_str()));
  return WithSlash(cwd);
}

// The home folder from the user database, or "" when there is no usable entry. The strings in pw
// point into buf, so pw_dir is copied into the result before buf goes away.
std::string HomeFromPasswd() {
  long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(hint > 0 ? static_cast<size_t>(hint) : 1024);
  struct passwd pw;
  struct passwd* found = nullptr;
  for (;;) {
    const int rc = ::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found);
    if (rc == ERANGE && buf.size() < (1u << 20)) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (rc != 0 || found == nullptr || found->pw_dir == nullptr) return "";
    return found->pw_dir;
  }
}

// Makes the folder and any missing parents with the given mode.
bool MakeFolders(const std::string& path, mode_t mode) {
  // Starting at 1 keeps a leading '/' from being taken as an empty folder name. For "/a/b" the
  // parts made are "/a" at pos 2 and "/a/b" at pos 4.
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos < path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    // EEXIST is also what mkdir reports for a plain file of that name, hence the folder check.
    if (::mkdir(part.c_str(), mode) != 0 && !(errno == EEXIST && IsFolder(part))) return false;
  }
  return IsFolder(path);
}

// Sorted listings of folders, reread when the folder's change time or identity moves.
struct Listing {
  // Device, inode and change time as they were when the names were read; a difference in one of
  // them makes the listing stale.
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime = {};
  std::vector<std::string> names;
};
// Guards g_listings and the entries in it. FindInFolder holds it while it reads a folder, so
// lookups in other threads wait for that read.
std::mutex g_listingsMutex;
std::map<std::string, Listing> g_listings;

// Byte order is needed twice by FindInFolder: for its binary search, and to make the first
// case-blind match the same whatever order the file system lists names in.
bool ReadListing(const std::string& folder, std::vector<std::string>* names) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return false;
  names->clear();
  while (struct dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n != "." && n != "..") names->emplace_back(n);
  }
  ::closedir(d);
  std::sort(names->begin(), names->end());
  return true;
}

// The entry of `folder` (ending in '/') spelled like `name`: exact first, else the first case-blind match.
// A miss in a kept listing rereads it, since change times can be too coarse to show a new entry.
std::optional<std::string> FindInFolder(const std::string& folder, const std::string& name) {
  // The folder is examined before its names are read. If it changes in between, the kept stamp is
  // the older one, so the next lookup sees a difference and rereads instead of trusting the names
  // under a newer stamp.
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  std::lock_guard<std::mutex> lock(g_listingsMutex);
  Listing& l = g_listings[folder];
  bool fresh = false;
  if (l.dev != st.st_dev || l.ino != st.st_ino || l.mtime.tv_sec != st.st_mtim.tv_sec ||
      l.mtime.tv_nsec != st.st_mtim.tv_nsec) {
    l.names.clear();
  }
  for (;;) {
    // An empty list stands for "must be read". The fresh flag stops a folder that really is empty
    // from being read again and again within one call.
    if (l.names.empty() && !fresh) {
      if (!ReadListing(folder, &l.names)) {
        g_listings.erase(folder);
        return std::nullopt;
      }
      l.dev = st.st_dev;
      l.ino = st.st_ino;
      l.mtime = st.st_mtim;
      fresh = true;
    }
    if (std::binary_search(l.names.begin(), l.names.end(), name)) return name;
    for (const std::string& n : l.names)
      if (text::EqualsNoCaseAscii(n, name)) return n;
    // A miss in names read during this call is final; a miss in kept names clears them for one
    // more round, so a call reads the folder at most once.
    if (fresh) return std::nullopt;
    l.names.clear();
  }
}

// Matches without recursion by remembering the last '*' and how much of the name it has taken. On
// a mismatch that star takes one more character and matching resumes just after it. With "a*b" and
// "axbb", the star first takes "x", then "xb" once the pattern runs out before the name does, and
// the match succeeds.
bool GlobNoCase(std::string_view p, std::string_view n) {
  size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || text::FoldAscii(p[pi]) == text::FoldAscii(n[ni]))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The name is used up; what is left of the pattern may be nothing but stars, which match an
  // empty run.
  return pi == p.size();
}

}  // namespace

// When a '/' has to be added, the reference is to a per-thread string that the next call on the
// same thread assigns again. Copy the result if it must outlive a change of the configuration.
const std::string& ProgramFolder() {
  const std::string& configured = plat::Config().programFolder;
  if (!configured.empty()) {
    if (configured.back() == '/') return configured;
    thread_local std::string withSlash;
    withSlash = configured + '/';
    return withSlash;
  }
  return ExecutableFolder();
}

const std::string& ExecutableFolder() {
  static const std::string exeFolder = FindExecutableFolder();
  return exeFolder;
}

// The configured override wins, then XDG_DATA_HOME, then HOME, then the user database. Values from
// the last three count only when they start with '/', while the override is taken as it is. The
// folder is made on this call if needed, so asking for the name can change the disk.
std::string UserFolder() {
  std::string folder;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (!plat::Config().userFolderOverride.empty()) {
    folder = plat::Config().userFolderOverride;
  } else if (xdg && xdg[0] == '/') {
    folder = Below(xdg, "Mirrowvale/");
  } else if (home && home[0] == '/') {
    folder = Below(home, ".local/share/Mirrowvale/");
  } else {
    const std::string pwHome = HomeFromPasswd();
    if (pwHome.empty() || pwHome[0] != '/') return "";
    folder = Below(pwHome, ".local/share/Mirrowvale/");
  }
  folder = WithSlash(folder);
  std::string bare = folder;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  // Missing parents are made with 0700 too; folders that already exist keep their mode.
  return MakeFolders(bare, 0700) ? folder : "";
}

// Parents are not made here, so a missing one gives false.
bool CreateFolder(const std::string& path) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  return errno == EEXIST && IsFolder(path);
}

bool IsAbsoluteName(std::string_view name) {
  if (name.empty()) return false;
  return name[0] == '\\' || name[0] == '/' || (name.size() >= 2 && name[1] == ':');
}

// The replacement runs over the whole result, including the program folder. "data\a.txt" becomes
// the program folder plus "data/a.txt", "\x" becomes "/x", and "c:x" stays unchanged.
std::string ToNative(std::string_view name) {
  std::string out;
  if (!IsAbsoluteName(name)) out = ProgramFolder();
  out.append(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::optional<std::string> ResolveNoCase(const std::string& nativePath) {
  struct stat st;
  if (nativePath.empty()) return std::nullopt;
  // A path that exists as spelled is returned at once and never touches the listings.
  if (::stat(nativePath.c_str(), &st) == 0) return nativePath;
  const std::string& root = ProgramFolder();
  // The root ends in '/', so a sibling whose name merely begins like the program folder does not
  // pass as being inside it.
  if (root.empty() || nativePath.size() <= root.size() || nativePath.compare(0, root.size(), root) != 0)
    return std::nullopt;

  std::string cur = root;
  size_t pos = root.size();
  while (pos < nativePath.size()) {
    size_t end = nativePath.find('/', pos);
    if (end == std::string::npos) end = nativePath.size();
    const std::string part = nativePath.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;  // doubled slashes
    // ReadListing drops these two names, so a lookup would miss them; they are passed through for
    // the system to interpret.
    if (part == "." || part == "..") {
      cur += part;
    } else {
      // cur holds the real spelling found so far and ends in '/', so each component is searched in
      // the folder its predecessors led to.
      std::optional<std::string> found = FindInFolder(cur, part);
      if (!found) return std::nullopt;
      cur += *found;
    }
    if (end < nativePath.size()) cur.push_back('/');
  }
  // A name from a listing may be a broken link or already deleted, so the finished path is checked
  // once more.
  if (::stat(cur.c_str(), &st) != 0) return std::nullopt;
  return cur;
}

void ClearNoCaseCache() {
  std::lock_guard<std::mutex> lock(g_listingsMutex);
  g_listings.clear();
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // "*.*" fails here for "README" because there is no dot; the second test drops ".*" and matches
  // the remaining "*".
  if (GlobNoCase(pattern, name)) return true;
  // "name.*" also takes "name", as the system's own scans do.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos && GlobNoCase(pattern.substr(0, pattern.size() - 2), name);
}

// Collects all matching names before returning and keeps no folder open, so Next walks a snapshot
// that later changes on disk do not affect.
bool DirScan::Start(const std::string& dirAndPattern, bool folders) {
  Close();
  const size_t slash = dirAndPattern.rfind('/');
  // "pattern" scans the working folder, "/pattern" the root.
  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                                        : dirAndPattern.substr(0, slash);
  const std::string pattern = slash == std::string::npos ? dirAndPattern : dirAndPattern.substr(slash + 1);

  const std::optional<std::string> resolved = ResolveNoCase(folder);
  if (!resolved) return false;
  DIR* d = ::opendir(resolved->c_str());
  if (!d) return false;
  while (struct dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n == "." || n == ".." || !MatchesWildcard(pattern, n)) continue;
    bool isDir = e->d_type == DT_DIR;
    bool isFile = e->d_type == DT_REG;
    // Some file systems give no type, and a link has to be judged by its target. Following it here
    // makes a link to a folder count as a folder, and skips a link whose target is missing.
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st;
      if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) continue;
      isDir = S_ISDIR(st.st_mode);
      isFile = S_ISREG(st.st_mode);
    }
    if (folders ? isDir : isFile) names_.emplace_back(n);
  }
  ::closedir(d);
  std::sort(names_.begin(), names_.end());
  return true;
}

// At the end *name keeps its previous value.
bool DirScan::Next(std::string* name) {
  if (next_ >= names_.size()) return false;
  *name = names_[next_++];
  return true;
}

void DirScan::Close() {
  names_.clear();
  next_ = 0;
}

}  // namespace plat::fs
