// mirrowvale-headless: the real program without a display, for tests, benchmarks and screenshots.
#include <cstdio>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/program_version.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  HeadlessOptions options;
  std::string error;
  if (!ParseHeadlessArgs(args, &options, &error)) {
    std::fprintf(stderr, "mirrowvale-headless: %s\n", error.c_str());
    // 2 tells bad arguments apart from a run that failed, which gives 1.
    return 2;
  }
  if (options.help) {
    std::fputs(HeadlessUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("Mirrowvale %s\n", ProgramVersion());
    return 0;
  }
  HeadlessResult r = RunHeadless(options);
  std::printf("%s\n", SummaryLine(r).c_str());
  // Follows r.failed and not r.exitCode, because a run that stalled or ended short of its frames
  // also counts as failed.
  return r.failed ? 1 : 0;
}
