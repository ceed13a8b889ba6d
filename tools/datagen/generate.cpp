/*
 * Runs the whole data build: manifests are parsed into typed lists, then hand-written files,
 * pictures, fonts, sounds, scenes and videos go into one OutputTree, and finally its file names
 * are split into pack.lst and loose.lst. The steps run in that order and the first failure ends
 * the run with its message in *error. Along the way the files and folders read are gathered in the
 * report's inputs, which become the build's dependencies. Only picture drawing is spread over
 * threads; results enter the tree from the calling thread.
 */
#include "tools/datagen/generate.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "tools/datagen/art_source.h"
#include "tools/datagen/bitmap_font.h"
#include "tools/datagen/encode.h"
#include "tools/datagen/faces.h"
#include "tools/datagen/loose_rules.h"
#include "tools/datagen/manifest.h"
#include "tools/datagen/output_tree.h"
#include "tools/datagen/picture.h"
#include "tools/datagen/scene_gen.h"
#include "tools/datagen/sound.h"
#include "tools/datagen/video.h"
#include "tools/datagen/texpack.h"

namespace fs = std::filesystem;

namespace datagen {
namespace {

constexpr const char* kManifestFolder = "manifest";
constexpr const char* kArtFolder = "art";  // drawing sources, read through the manifest only
constexpr const char* kFontList = "fonts\\fonts.xml";

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The regular files below dir, sorted. The folders walked and the files found are inputs of the run:
// a folder's time changes when a file is added to it or removed.
std::vector<fs::path> SortedFiles(const fs::path& dir, bool recursive, std::vector<fs::path>* inputs) {
  std::vector<fs::path> out;
  std::error_code ec;
  // Only folders are recorded in this function; callers add the files they go on to read, after
  // their own filters.
  inputs->push_back(dir);
  auto take = [&](const fs::directory_entry& e) {
    if (e.is_regular_file()) out.push_back(e.path());
    else if (e.is_directory()) inputs->push_back(e.path());
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      take(*it);
  } else {
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      take(*it);
  }
  // Directory iteration has no defined order, so sorting is what makes manifest order, and with it
  // the output order, repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// The parsed entries, grouped by kind. Pictures, packs and fonts keep manifest order, which is
// also the order in which they enter the tree.
struct Manifest {
  std::vector<PictureDesc> pictures;
  std::vector<TexPackDesc> packs;
  std::vector<FontDesc> fonts;
  LooseRules loose;
  SoundManifest sounds;
  SceneManifest scenes;
  VideoManifest videos;
};

// Collects the entries of all .txt files first and sorts them by kind afterwards. References
// between entries are not resolved here, so a picture may name a texpack that a later file
// declares; MakePictures checks that.
bool ReadManifests(const fs::path& dataDir, Manifest* m, std::vector<fs::path>* inputs, std::string* error) {
  std::vector<Entry> entries;
  for (const fs::path& p : SortedFiles(dataDir / kManifestFolder, false, inputs)) {
    if (p.extension() != ".txt") continue;
    inputs->push_back(p);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(p, &bytes, error)) return false;
    // A fixed "data/manifest/..." label, so messages do not depend on where dataDir lies.
    const std::string label = (fs::path("data") / kManifestFolder / p.filename()).string();
    if (!ParseManifest(std::string(bytes.begin(), bytes.end()), label, &entries, error)) return false;
  }
  std::set<std::string> fontNames;
  for (const Entry& e : entries) {
    if (e.kind == "picture") {
      PictureDesc s;
      if (!ParsePicture(e, &s, error)) return false;
      m->pictures.push_back(std::move(s));
    } else if (e.kind == "texpack") {
      TexPackDesc s;
      if (!ParseTexPack(e, &s, error)) return false;
      m->packs.push_back(std::move(s));
    } else if (e.kind == "font") {
      FontDesc s;
      if (!ParseFont(e, &s, error)) return false;
      // Two fonts of one name would put two elements with the same name into fonts.xml.
      if (!fontNames.insert(s.name).second) {
        *error = e.where + ": font \"" + s.name + "\" listed twice";
        return false;
      }
      m->fonts.push_back(std::move(s));
    } else if (e.kind == "loose") {
      if (!m->loose.Add(e, error)) return false;
    } else if (IsSoundKind(e.kind)) {
      if (!m->sounds.Add(e, error)) return false;
    } else if (IsSceneKind(e.kind)) {
      if (!m->scenes.Add(e, error)) return false;
    } else if (IsVideoKind(e.kind)) {
      if (!m->videos.Add(e, error)) return false;
    } else {
      *error = e.where + ": unknown kind '" + e.kind + "' (picture, texpack, font, loose, sound, music, scene, scene_part, video)";
      return false;
    }
  }
  return true;
}

// Every file below data/ except this README, the manifests and the drawing sources, under its own name.
bool CopyHandWritten(const fs::path& dataDir, OutputTree* tree, int* count, std::vector<fs::path>* inputs,
                     std::string* error) {
  for (const fs::path& p : SortedFiles(dataDir, true, inputs)) {
    const fs::path rel = p.lexically_relative(dataDir);
    // The top folder decides: art/town/a.svg has "art" as its first part and is left out.
    const std::string first = rel.begin()->string();
    if (first == kManifestFolder || first == kArtFolder || rel == "README.md") continue;
    bool hidden = false;
    // A dot at the start of any part hides the file, so everything inside a dot folder is skipped
    // too.
    for (const auto& part : rel) hidden = hidden || part.string().front() == '.';
    if (hidden) continue;  // editor and system files are no data
    // Added after the filters, so an edit to a skipped file such as README.md does not by itself
    // make this list call for a new run.
    inputs->push_back(p);
    std::string name;
    // Tree names are joined with backslashes: maps/town/a.xml becomes maps\town\a.xml.
    for (const auto& part : rel) name += (name.empty() ? "" : "\\") + part.string();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(p, &bytes, error)) return false;
    const std::string origin = "data/" + rel.generic_string();
    // The game reads XML and text as 8-bit bytes; a UTF-8 byte-order mark makes its XML reader fail.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
      *error = origin + ": starts with a byte-order mark";
      return false;
    }
    if (!tree->Add(name, bytes, origin, error)) return false;
    ++*count;
  }
  return true;
}

// One picture, drawn and (unless it goes into a pack) encoded. Runs on a worker thread.
struct DrawnPicture {
  // Set as the last step of DrawOne, so an early return counts as a failure and error holds the
  // reason.
  bool ok = false;
  std::string error;
  Image image;                 // kept for texture-pack members
  std::vector<uint8_t> bytes;  // the encoded file otherwise
  std::vector<fs::path> inputs;
};

// Writes only to *out and draws with the caller's own faces, which lets several threads run it
// without a lock. Sources looked at are noted in out->inputs even when loading fails.
void DrawOne(const fs::path& dataDir, const PictureDesc& s, Faces* faces, DrawnPicture* out) {
  Image art;
  if (!s.source.empty() && !LoadArt(dataDir, s.source, s.width, s.height, &art, &out->inputs, &out->error)) return;
  if (!DrawPicture(s, s.source.empty() ? nullptr : &art, faces, &out->image, &out->error)) return;
  if (s.pack.empty()) {
    const bool ok = s.jpeg ? EncodeJpeg(out->image, s.quality, &out->bytes, &out->error)
                           : EncodePng(out->image, &out->bytes, &out->error);
    if (!ok) return;
    // The encoded bytes are all that is needed from here on, so the pixels are released while
    // other pictures are still being drawn.
    out->image = Image();
  }
  out->ok = true;
}

// Pictures are independent of each other, so they are drawn on several threads (each with its own
// font faces) and then written in manifest order: the files do not depend on the thread count.
bool MakePictures(const Manifest& m, const GenerateOptions& opt, OutputTree* tree, int* count,
                  std::vector<fs::path>* inputs, std::string* error) {
  // Checked before any drawing, so a misspelt pack name fails at once.
  std::set<std::string> packNames;
  for (const TexPackDesc& p : m.packs) packNames.insert(p.name);
  for (const PictureDesc& s : m.pictures)
    if (!s.pack.empty() && !packNames.count(s.pack)) {
      *error = s.where + ": no texpack " + s.pack + " in the manifest";
      return false;
    }
  // One slot per picture, sized before the threads start: workers write to different elements and
  // the vector never moves.
  std::vector<DrawnPicture> drawn(m.pictures.size());
  std::atomic<size_t> next{0};
  std::vector<std::vector<std::string>> fontPaths;
  // hardware_concurrency may return 0 when the count is unknown; the clamp then gives one worker,
  // and never more than 8.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  fontPaths.resize(workers);
  std::vector<std::thread> threads;
  for (size_t w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      // A face holds its current size and glyph, so sharing one between threads would mix up their
      // text.
      Faces faces(opt.fontsDir.string());
      // Each next++ hands out an index once. With 3 pictures the workers share 0, 1 and 2, and
      // whoever draws 3 or more stops.
      for (size_t i = next++; i < drawn.size(); i = next++) DrawOne(opt.dataDir, m.pictures[i], &faces, &drawn[i]);
      // Saved now because faces is destroyed when the thread ends. A font opened by several
      // workers is listed more than once.
      fontPaths[w] = faces.Paths();
    });
  // The results may be read only after every worker has finished.
  for (std::thread& t : threads) t.join();
  for (const auto& paths : fontPaths) inputs->insert(inputs->end(), paths.begin(), paths.end());

  std::map<std::string, std::vector<PackMember>> members;
  // Walking in manifest order also fixes which error is reported: the first failing picture in the
  // manifest, not the first to fail in time.
  for (size_t i = 0; i < drawn.size(); ++i) {
    const PictureDesc& s = m.pictures[i];
    DrawnPicture& d = drawn[i];
    inputs->insert(inputs->end(), d.inputs.begin(), d.inputs.end());
    if (!d.ok) {
      *error = s.where + ": " + d.error;
      return false;
    }
    if (!s.pack.empty()) {
      // A pack member is not written or counted as a file of its own; its name goes to Reserve and
      // its pixels wait for BuildTexPack.
      if (!tree->Reserve(s.name, s.where, error)) return false;
      members[s.pack].push_back(PackMember{s.name, std::move(d.image)});
      continue;
    }
    if (!tree->Add(s.name, d.bytes, s.where, error)) return false;
    ++*count;
  }
  // Runs after the loop above because a pack needs all its members. A pack that no picture names
  // gets an empty member list from the map's operator[].
  for (const TexPackDesc& p : m.packs) {
    Image atlas;
    std::string xml;
    std::vector<uint8_t> png;
    if (!BuildTexPack(p, members[p.name], &atlas, &xml, error) || !EncodePng(atlas, &png, error) ||
        !tree->Add(p.atlas, png, p.where, error) || !tree->Add(p.name, Bytes(xml), p.where, error))
      return false;
    *count += 2;
  }
  return true;
}

// Each font gives a texture and a glyph table, and one list file covers them all, so three fonts
// add 7 to the count. Without fonts nothing is written, not even an empty list. Fonts may share a
// face, since BuildFont sets size and slant before it measures or renders.
bool MakeFonts(const Manifest& m, Faces* faces, OutputTree* tree, int* count, std::string* error) {
  if (m.fonts.empty()) return true;
  std::string list;
  for (const FontDesc& f : m.fonts) {
    BuiltFont built;
    std::vector<uint8_t> png;
    if (!BuildFont(f, faces, &built, error) || !EncodePng(built.texture, &png, error) ||
        !tree->Add("fonts\\" + f.tex, png, f.where, error) || !tree->Add("fonts\\" + f.fnt, built.table, f.where, error))
      return false;
    list += FontsXmlLine(f, built);
    *count += 2;
  }
  if (!tree->Add(kFontList, Bytes(list), "the font list", error)) return false;
  ++*count;
  return true;
}

// One name per line, each ended by a newline; no names give an empty file.
bool WriteList(const fs::path& path, const std::vector<std::string>& names, std::string* error) {
  std::string text;
  for (const std::string& n : names) text += n + "\n";
  return WriteWholeFile(path, Bytes(text), error);
}

}  // namespace

// Fills *report as the steps proceed, so after a failure it holds only what was reached.
bool Generate(const GenerateOptions& opt, GenerateReport* report, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(opt.dataDir / kManifestFolder, ec)) {
    *error = (opt.dataDir / kManifestFolder).string() + ": no such folder";
    return false;
  }
  Manifest m;
  *report = GenerateReport{};
  if (!ReadManifests(opt.dataDir, &m, &report->inputs, error)) return false;

  // A run that fails leaves no lists behind, so the build cannot pack a half-made tree.
  const fs::path treeDir = opt.outDir / "tree";
  // A missing path is no error for remove or remove_all, so a first run passes here as well.
  fs::remove(opt.outDir / "pack.lst", ec);
  fs::remove(opt.outDir / "loose.lst", ec);
  // Starting from an empty tree keeps files whose source or manifest entry is gone from lingering.
  fs::remove_all(treeDir, ec);
  fs::create_directories(treeDir, ec);
  if (ec) {
    *error = "cannot make " + treeDir.string();
    return false;
  }
  OutputTree tree(treeDir);
  // Used for the bitmap fonts; the picture workers open their own faces.
  Faces faces(opt.fontsDir.string());
  if (!CopyHandWritten(opt.dataDir, &tree, &report->handWritten, &report->inputs, error) ||
      !MakePictures(m, opt, &tree, &report->generated, &report->inputs, error) ||
      !MakeFonts(m, &faces, &tree, &report->generated, error) ||
      !MakeSounds(m.sounds, &tree, &report->generated, error) ||
      !MakeScenes(m.scenes, m.pictures, &tree, &report->generated, error) ||
      !MakeVideos(m.videos, &tree, &report->generated, error))
    return false;

  // Must follow MakeFonts, as Paths knows only the faces opened so far. The workers' fonts were
  // added in MakePictures.
  for (const std::string& f : faces.Paths()) report->inputs.push_back(f);

  std::vector<std::string> packed, loose;
  // Each name lands in exactly one list: loose when a loose rule matches it, packed otherwise.
  for (const auto& [name, origin] : tree.Files()) (m.loose.Matches(name) ? loose : packed).push_back(name);
  report->packed = static_cast<int>(packed.size());
  report->loose = static_cast<int>(loose.size());
  // Written last, once all steps have succeeded; loose.lst is tried only if pack.lst could be
  // written.
  return WriteList(opt.outDir / "pack.lst", packed, error) && WriteList(opt.outDir / "loose.lst", loose, error);
}

}  // namespace datagen
