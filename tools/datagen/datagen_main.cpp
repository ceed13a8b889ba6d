// mv_datagen [--fonts DIR] [--depfile FILE] DATA_DIR OUT_DIR
// Makes the game's sample data from data/: see tools/datagen/generate.h for what it writes. The depfile
// (for the build) names OUT_DIR/pack.lst as made from every file and folder the run read.
// mv_datagen --theme-icons NAME OUT_DIR
// Draws the desktop's icon files, OUT_DIR/hicolor/<N>x<N>/apps/NAME.png, from the window icon.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/datagen/generate.h"
#include "tools/datagen/output_tree.h"
#include "tools/datagen/theme_icons.h"

namespace {

std::string DepfilePath(const std::filesystem::path& p) {
  std::string out;
  for (char c : std::filesystem::absolute(p).lexically_normal().string()) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

bool WriteDepfile(const std::string& path, const std::filesystem::path& target,
                  const std::vector<std::filesystem::path>& inputs, std::string* error) {
  std::string text = DepfilePath(target) + ":";
  for (const auto& in : inputs) text += " \\\n  " + DepfilePath(in);
  text += "\n";
  return datagen::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--theme-icons") {
    std::string error;
    if (datagen::WriteThemeIcons(argv[3], argv[2], &error)) return 0;
    std::fprintf(stderr, "mv_datagen: %s\n", error.c_str());
    return 1;
  }
  datagen::GenerateOptions opt;
  opt.fontsDir = "/usr/share/fonts/truetype/dejavu";
  std::string depfile;
  std::string positional[2];
  int n = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--fonts" && i + 1 < argc) opt.fontsDir = argv[++i];
    else if (a == "--depfile" && i + 1 < argc) depfile = argv[++i];
    else if (n < 2 && !a.empty() && a[0] != '-') positional[n++] = a;
    else n = 3;
  }
  if (n != 2) {
    std::fprintf(stderr,
                 "usage: mv_datagen [--fonts DIR] [--depfile FILE] DATA_DIR OUT_DIR\n"
                 "       mv_datagen --theme-icons NAME OUT_DIR\n");
    return 2;
  }
  opt.dataDir = positional[0];
  opt.outDir = positional[1];
  datagen::GenerateReport report;
  std::string error;
  if (!datagen::Generate(opt, &report, &error) ||
      (!depfile.empty() && !WriteDepfile(depfile, opt.outDir / "pack.lst", report.inputs, &error))) {
    std::fprintf(stderr, "mv_datagen: %s\n", error.c_str());
    return 1;
  }
  std::printf("mv_datagen: %d hand-written and %d generated files; %d packed, %d loose\n", report.handWritten,
              report.generated, report.packed, report.loose);
  return 0;
}
