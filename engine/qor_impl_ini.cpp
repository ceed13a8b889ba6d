// The six operations on the ini file of state 28.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/qor_impl.h"
#include "platform/profile_file.h"

namespace {
// Passed as the length limit to each read below; Ini_GetString also cuts its default to this when
// no ini file is set.
constexpr size_t kMaxValueChars = 255;

// Constructing a std::string from a null pointer is undefined, so null becomes an empty string
// first.
std::string Str(const char* s) { return s ? s : ""; }
}  // namespace

// While iniFile_ is empty, the setters drop the value and the getters fall back to the caller's
// default.
void Qor_Impl::Ini_SetInt(const char* section, const char* name, int value) {
  if (iniFile_.empty()) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", value);
  plat::ProfileFile(iniFile_).WriteString(Str(section), Str(name), buf);
}

int Qor_Impl::Ini_GetInt(const char* section, const char* name, int def) {
  if (iniFile_.empty()) return def;
  // The empty fallback marks a missing entry, so a value stored as empty also yields def.
  const std::string v = plat::ProfileFile(iniFile_).GetString(Str(section), Str(name), "", kMaxValueChars);
  if (v.empty()) return def;
  // The C library's conversion, kept inside the range of int.
  long n = std::strtol(v.c_str(), nullptr, 10);
  // Where long has 64 bits, 3000000000 ends as 2147483647 instead of wrapping in the cast. Text
  // without a leading number gives 0, not def.
  if (n > INT_MAX) n = INT_MAX;
  if (n < INT_MIN) n = INT_MIN;
  return static_cast<int>(n);
}

void Qor_Impl::Ini_SetFloat(const char* section, const char* name, float value) {
  if (iniFile_.empty()) return;
  char buf[512];
  // Six decimals are kept, so 0.0000001 is stored as 0.000000. The largest float has 39 digits
  // before the point, well within the buffer.
  std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
  plat::ProfileFile(iniFile_).WriteString(Str(section), Str(name), buf);
}

float Qor_Impl::Ini_GetFloat(const char* section, const char* name, float def) {
  if (iniFile_.empty()) return def;
  const std::string v = plat::ProfileFile(iniFile_).GetString(Str(section), Str(name), "", kMaxValueChars);
  if (v.empty()) return def;
  return static_cast<float>(std::strtod(v.c_str(), nullptr));
}

void Qor_Impl::Ini_SetString(const char* section, const char* name, const char* value) {
  if (iniFile_.empty()) return;
  plat::ProfileFile(iniFile_).WriteString(Str(section), Str(name), Str(value));
}

std::string Qor_Impl::Ini_GetString(const char* section, const char* name, const char* def) {
  const std::string d = Str(def);
  if (iniFile_.empty()) return d.substr(0, kMaxValueChars);
  return plat::ProfileFile(iniFile_).GetString(Str(section), Str(name), d, kMaxValueChars);
}
