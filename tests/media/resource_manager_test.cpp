/*
 * Runs CResourceManager against FakeQor, which serves pictures and files from memory and counts
 * loads, live textures and buffers not yet given back. The tests put content into the engine, ask
 * a manager for it by name and compare the returned pointers and the engine's counters, so sharing
 * shows up as one pointer and one load. Release is checked both through explicit unloads and by
 * letting the manager go out of scope before the counters are read. Scenes go through a pair of
 * reader functions, and the XML depth check is called directly.
 */
#include "media/resource_manager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "fake_qor.h"
#include "media/texture_info.h"

namespace mvtest {
namespace {

class ResourceManagerTest : public ::testing::Test {
 protected:
  // A member of the fixture, so it outlives the managers that the tests create as locals and is
  // still there when their destructors free textures.
  FakeQor engine;
};

TEST_F(ResourceManagerTest, TextureNamesMatchWithoutCaseAndFailuresAreRetried) {
  CResourceManager rm;
  // A 30 x 20 picture on a 32 x 32 texture: the sizes reported below must be those of the picture.
  engine.AddPicture("graph\\pic.png", 30, 20, 32, 32);
  CTextureInfo* a = rm.GetTexture("graph\\pic.png", true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(rm.GetTexture("GRAPH\\PIC.PNG"), a);
  EXPECT_EQ(engine.textureLoads, 1);
  EXPECT_EQ(a->width, 30);
  EXPECT_EQ(a->height, 20);
  // A texture loaded from its own file has x = -1, while a pack region holds its position in the
  // atlas.
  EXPECT_EQ(a->x, -1);

  EXPECT_EQ(rm.GetTexture("graph\\late.png"), nullptr);
  engine.AddPicture("graph\\late.png", 8, 8);
  EXPECT_NE(rm.GetTexture("graph\\late.png"), nullptr);  // nothing was cached by the failure
}

TEST_F(ResourceManagerTest, SharedTexturesAreFreedWithTheirLastUser) {
  engine.AddPicture("a.png", 4, 4);
  {
    CResourceManager rm;
    CTextureInfo* first = rm.GetTexture("a.png");
    CTextureInfo* second = rm.GetTexture("A.png");
    ASSERT_EQ(first, second);
    // Copied out now, because the CTextureInfo may be gone by the time the handle is checked after
    // the last unload.
    const QorTexture tex = first->texture;
    rm.UnloadTexture(first);
    EXPECT_TRUE(engine.IsLive(tex));  // the other user still draws it
    // Each request counts as a use: the one left after the unload and this one make two, so it
    // takes the two unloads below to free the texture.
    EXPECT_EQ(rm.GetTexture("a.png"), second);
    rm.UnloadTexture(second);
    rm.UnloadTexture(second);
    EXPECT_FALSE(engine.IsLive(tex));
    // Gone from the cache: the next request loads it again; a stale or foreign pointer is ignored.
    rm.UnloadTexture(second);
    CTextureInfo stranger(0);
    rm.UnloadTexture(&stranger);
    EXPECT_NE(rm.GetTexture("a.png"), nullptr);
    // One load for the first request and one after the texture was freed; the requests in between
    // were served from the cache.
    EXPECT_EQ(engine.textureLoads, 2);
  }
  EXPECT_EQ(engine.LiveTextures(), 0);  // the destructor frees what is left
}

// Two good regions with the bad ones between them, so finding b proves that reading goes on after
// a skipped element. On the 256 wide atlas of the next test, outside.png ends at 250 + 10 = 260.
const char* const kPack =
    "<texpack file=\"graph\\atlas.png\">\n"
    "  <texture name=\"graph\\a.png\" x=\"30\" y=\"40\" w=\"10\" h=\"20\"/>\n"
    "  <other name=\"skipped\"/>\n"
    "  <texture name=\"graph\\no_h.png\" x=\"0\" y=\"0\" w=\"10\"/>\n"
    "  <texture name=\"graph\\outside.png\" x=\"250\" y=\"0\" w=\"10\" h=\"10\"/>\n"
    "  <texture name=\"graph\\negative.png\" x=\"-1\" y=\"0\" w=\"10\" h=\"10\"/>\n"
    "  <texture name=\"graph\\b.png\" x=\"0\" y=\"0\" w=\"16\" h=\"16\"/>\n"
    "</texpack>\n";

TEST_F(ResourceManagerTest, TexturePackRegionsAndTheirTextureCoordinates) {
  // The picture is 100 rows high but its texture 128, so the two heights cannot be mixed up
  // unnoticed.
  engine.AddPicture("graph\\atlas.png", 256, 100, 256, 128);
  engine.files["graph\\pack.xml"] = kPack;
  CResourceManager rm;
  EXPECT_FALSE(rm.LoadTexPack("graph\\pack.xml"));  // elements were skipped; the good ones stay

  CTextureInfo* a = rm.GetTexture("Graph\\A.png");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isRegion);
  EXPECT_EQ(a->x, 30);
  EXPECT_EQ(a->y, 40);
  EXPECT_EQ(a->width, 10);
  EXPECT_EQ(a->height, 20);
  EXPECT_FLOAT_EQ(a->tx0, 30.0f / 256);
  EXPECT_FLOAT_EQ(a->tx1, 40.0f / 256);
  // Divided by the texture's 128 rows, not the picture's 100: 40 / 128 = 0.3125 at the top and (40
  // + 20) / 128 = 0.46875 at the bottom.
  EXPECT_FLOAT_EQ(a->ty0, 40.0f / 128);
  EXPECT_FLOAT_EQ(a->ty1, 60.0f / 128);

  CTextureInfo* atlas = rm.GetTexture("graph\\atlas.png");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->texture, a->texture);
  EXPECT_FALSE(atlas->isRegion);
  EXPECT_EQ(atlas->height, 100);
  // The atlas was loaded once by the pack; its regions and the request by its own name share that
  // texture.
  EXPECT_EQ(engine.textureLoads, 1);
  for (const char* skipped : {"graph\\no_h.png", "graph\\outside.png", "graph\\negative.png", "skipped"})
    EXPECT_EQ(rm.GetTexture(skipped), nullptr) << skipped;

  // Unloading a region, even more often than it was asked for, or the atlas leaves everything usable:
  // the pack keeps its entries.
  rm.UnloadTexture(a);
  rm.UnloadTexture(a);
  rm.UnloadTexture(atlas);
  EXPECT_EQ(rm.GetTexture("graph\\a.png"), a);
  EXPECT_NE(rm.GetTexture("graph\\b.png"), nullptr);
  EXPECT_TRUE(engine.IsLive(a->texture));
}

TEST_F(ResourceManagerTest, ARegionNamedLikeACachedTextureIsNotFound) {
  engine.AddPicture("graph\\atlas.png", 256, 128);
  engine.AddPicture("graph\\b.png", 5, 5);
  engine.files["graph\\pack.xml"] =
      "<texpack file=\"graph\\atlas.png\"><texture name=\"graph\\b.png\" x=\"1\" y=\"1\" w=\"2\" "
      "h=\"2\"/></texpack>";
  CResourceManager rm;
  // Requested before the pack is loaded, so the name is already taken when the region of the same
  // name arrives. The pack still loads successfully, but lookups go on returning the loose
  // picture.
  CTextureInfo* loose = rm.GetTexture("graph\\b.png");
  ASSERT_TRUE(rm.LoadTexPack("graph\\pack.xml"));
  EXPECT_EQ(rm.GetTexture("graph\\B.PNG"), loose);
}

TEST_F(ResourceManagerTest, BrokenTexturePacksRegisterNothing) {
  engine.AddPicture("atlas.png", 64, 64);
  const std::pair<const char*, const char*> cases[] = {
      {"missing", nullptr},
      {"not xml", "<texpack file=\"atlas.png\">"},
      {"other root", "<pack file=\"atlas.png\"><texture name=\"r\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></pack>"},
      {"no file", "<texpack><texture name=\"r\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></texpack>"},
      {"atlas missing",
       "<texpack file=\"none.png\"><texture name=\"r\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></texpack>"},
  };
  for (auto [what, xml] : cases) {
    // The erase leaves no file at all for the case whose xml is null, whatever its place in the
    // table.
    engine.files.erase("p.xml");
    if (xml) engine.files["p.xml"] = xml;
    // A new manager for each case, so that nothing registered by one can answer the lookup of
    // another.
    CResourceManager rm;
    EXPECT_FALSE(rm.LoadTexPack("p.xml")) << what;
    EXPECT_EQ(rm.GetTexture("r"), nullptr) << what;
  }
  EXPECT_EQ(engine.LiveTextures(), 0);
  // File buffers have to go back to the engine on the failing paths too.
  EXPECT_EQ(engine.outstandingBuffers, 0);
}

TEST_F(ResourceManagerTest, RawFilesAreCachedAndOnlyCachedDoesNotLoad) {
  engine.files["music\\menu.ogg"] = "OggS....";
  CResourceManager rm;
  // With true as the second argument only the cache is searched: the engine has the file, yet the
  // answer is null until the next call loads it.
  EXPECT_EQ(rm.GetFileData("music\\menu.ogg", true), nullptr);
  FileData* f = rm.GetFileData("music\\menu.ogg");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f->data), f->size), "OggS....");
  EXPECT_EQ(rm.GetFileData("MUSIC\\Menu.ogg", true), f);
  EXPECT_EQ(rm.GetFileData("music\\none.ogg"), nullptr);
  EXPECT_EQ(engine.resourceLoads, 1);
}

TEST_F(ResourceManagerTest, TextFilesWorkWithoutAManagerAndEndInAZero) {
  // The length is given because the constructor would otherwise stop at the zero in the middle and
  // keep only "ab".
  engine.files["strings.xml"] = std::string("ab\0c", 4);
  const std::optional<std::string> text = CResourceManager::LoadTextFile("strings.xml");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, std::string("ab\0c", 4));
  EXPECT_EQ(text->c_str()[4], '\0');
  EXPECT_FALSE(CResourceManager::LoadTextFile("missing.xml").has_value());
  EXPECT_EQ(engine.outstandingBuffers, 0);
}

TEST(ResourceManagerNoEngine, TextFilesNeedTheEngine) {
  Qor* saved = g_qor;
  // g_qor is global, so the old value has to be put back for the tests that run later in the same
  // process.
  g_qor = nullptr;
  EXPECT_FALSE(CResourceManager::LoadTextFile("strings.xml").has_value());
  g_qor = saved;
}

// Nesting within the limit parses; beyond it the document is refused before TinyXML recurses. Quoted
// values, comments and CDATA cannot hide nesting from the check.
TEST(ParseXml, DeepNestingIsRefusedBeforeParsing) {
  // Writes all the opening strings, then all the closing ones: depth 2 gives <a><a></a></a>. With
  // "<a/>" and an empty close it gives siblings instead.
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  const int limit = CResourceManager::kMaxXmlDepth;
  struct Case {
    std::string what, xml;
    bool parses;
  };
  // The siblings number 100000 but lie only two levels deep, so counting elements instead of depth
  // would refuse them. The last four cases are one level too deep; a check that took the marks
  // inside quotes, comments or CDATA for real ones would arrive at a smaller depth and let them
  // through.
  const Case cases[] = {
      {"at the limit", nested(limit, "<a>", "</a>"), true},
      {"beyond", nested(limit + 1, "<a>", "</a>"), false},
      {"very deep", nested(200000, "<a>", "</a>"), false},
      {"self-closing siblings", "<r>" + nested(100000, "<a/>", "") + "</r>", true},
      {"quoted close marks", nested(limit + 1, "<a b=\"/>\" c='/>'>", "</a>"), false},
      {"quoted end tags", nested(limit + 1, "<a b=\"</a></a>\">", "</a>"), false},
      {"comments", nested(limit + 1, "<a><!-- </a> -->", "</a>"), false},
      {"cdata", nested(limit + 1, "<a><![CDATA[</a>]]>", "</a>"), false},
  };
  for (const Case& c : cases) {
    TiXmlDocument doc;
    EXPECT_EQ(CResourceManager::ParseXml(c.xml, &doc), c.parses) << c.what;
  }
}

}  // namespace
}  // namespace mvtest

namespace mvtest {
namespace {

// A stand-in for scenes: holds one texture from the manager, as a real scene holds its pictures.
struct FakeScene {
  CTextureInfo* texture;
};
// A global because the readers are plain function pointers and cannot capture a counter; the test
// resets it before use.
int g_scenesDestroyed = 0;

// Returns null for a name containing "broken", which stands for a failed load. The returned
// pointer really leads to a FakeScene, so it has to be cast back before its texture can be
// reached.
CScene2D* LoadFakeScene(const char* name, CResourceManager& rm) {
  if (std::string(name).find("broken") != std::string::npos) return nullptr;
  return reinterpret_cast<CScene2D*>(new FakeScene{rm.GetTexture("scene_tex.png")});
}

void DestroyFakeScene(CScene2D* scene, CResourceManager& rm) {
  auto* s = reinterpret_cast<FakeScene*>(scene);
  // Fails if the manager frees its textures before its scenes, since a scene still uses its
  // texture while being destroyed.
  EXPECT_TRUE(g_qor->Texture_GetWidth(s->texture->texture, true) > 0);  // its texture is still there
  rm.UnloadTexture(s->texture);
  delete s;
  ++g_scenesDestroyed;
}

TEST_F(ResourceManagerTest, ScenesAreCountedAndReleaseTheirTexturesBeforeTexturesGo) {
  engine.AddPicture("scene_tex.png", 16, 16);
  g_scenesDestroyed = 0;
  {
    CResourceManager rm;
    EXPECT_EQ(rm.GetScene("graph\\spin.scn"), nullptr);  // no reader yet
    CacheReaders readers;
    readers.scenes = {&LoadFakeScene, &DestroyFakeScene};
    rm.SetReaders(readers);
    CScene2D* a = rm.GetScene("graph\\spin.scn");
    ASSERT_NE(a, nullptr);
    // The same scene under another case, counted as a second use: the first unload below destroys
    // nothing, the second destroys it.
    EXPECT_EQ(rm.GetScene("GRAPH\\SPIN.scn"), a);
    CScene2D* b = rm.GetScene("graph\\other.scn");
    EXPECT_EQ(rm.GetScene("graph\\broken.scn"), nullptr);
    rm.UnloadScene(a);
    EXPECT_EQ(g_scenesDestroyed, 0);
    rm.UnloadScene(a);
    EXPECT_EQ(g_scenesDestroyed, 1);
    EXPECT_EQ(engine.LiveTextures(), 1);  // b still holds the shared scene texture
    (void)b;
  }
  // The manager's destructor destroyed b, which was never unloaded. The broken scene never existed
  // and does not count.
  EXPECT_EQ(g_scenesDestroyed, 2);
  EXPECT_EQ(engine.LiveTextures(), 0);
}

}  // namespace
}  // namespace mvtest
