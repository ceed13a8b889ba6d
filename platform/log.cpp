#include "platform/log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/platform_config.h"

namespace plat {

void WriteLogLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // Lines may come from more than one thread; each arrives whole.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  const PlatformConfig& config = Config();
  if (config.log) {
    config.log(std::string(line));
    return;
  }
  if (config.headless) return;  // tests keep their output for their own findings
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace plat
