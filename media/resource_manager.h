#pragma once
// The one cache through which the game gets its media by name: scenes, raw file bytes, textures and
// texture-pack regions, bitmap fonts and the three kinds of particle description. Names match without
// regard to ASCII case, except fonts, which match exactly; of two entries with one name the older is found.
//
// Textures and scenes are reference-counted: every Get adds a reference, every Unload releases one and
// the record is freed at zero. Entries made by a texture pack also belong to the pack and stay until the
// manager is destroyed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/qor_types.h"

class CFont;
class CTextureInfo;
class CScene2D;
class CResourceManager;
class TiXmlDocument;
struct ParticleDescription;
struct ParticleInfo;
struct BeamParticleInfo;

// Bytes of a cached raw file, as the engine's Resource_Load returned them; not terminated.
struct FileData {
  uint8_t* data = nullptr;
  uint32_t size = 0;
};

// How the manager makes and destroys a kind whose reader lives elsewhere (scenes; the particle
// descriptions, whose readers sit above this layer). load returns null when the object cannot be made
// (for scenes also when it has no frame); destroy releases what the object took from the manager.
template <class T>
struct CacheReader {
  T* (*load)(const char* name, CResourceManager& manager) = nullptr;
  void (*destroy)(T* object, CResourceManager& manager) = nullptr;
};

struct CacheReaders {
  CacheReader<CScene2D> scenes;
  CacheReader<ParticleDescription> particleDescriptions;
  CacheReader<ParticleInfo> particleInfos;
  CacheReader<BeamParticleInfo> beamParticleInfos;
};

class CResourceManager {
 public:
  CResourceManager();
  // Unloads every list, the holders of textures (scenes, particle kinds) before the textures.
  ~CResourceManager();
  CResourceManager(const CResourceManager&) = delete;
  CResourceManager& operator=(const CResourceManager&) = delete;

  // Installs the readers of the kinds built elsewhere; until then their getters give null.
  void SetReaders(const CacheReaders& readers) { readers_ = readers; }
  // The installed readers, so that each kind's installer can change its own fields only.
  const CacheReaders& Readers() const { return readers_; }

  // The cached record (the flag is then ignored) or a texture loaded with Texture_Load; null when it does
  // not load (nothing is cached, so the next request tries again).
  CTextureInfo* GetTexture(const char* name, bool mipmap = false);
  CScene2D* GetScene(const char* name);
  // Cached bytes; when absent, null with onlyCached, else the file read through the resource road.
  FileData* GetFileData(const char* name, bool onlyCached = false);
  // The font of exactly this name; never loads.
  CFont* GetFont(const char* name) const;
  ParticleDescription* GetParticleDescription(const char* name);
  ParticleInfo* GetParticleInfo(const char* name);
  BeamParticleInfo* GetBeamParticleInfo(const char* name);

  // Reads "fonts\fonts.xml" and registers its fonts in order; false at the first that fails (the fonts
  // before it stay).
  bool LoadFonts();
  // Loads "fonts\" + fnt with the texture "fonts\" + tex and registers it under name; null on failure.
  CFont* LoadFont(const char* name, const char* tex, const char* fnt, double scaleX, double scaleY);
  // Both scales of every font to the current screen scale.
  bool RescaleFonts();
  // Registers a texture-pack atlas and its regions; false when the file, its root or its atlas fails, or
  // when a region was skipped (the good ones stay registered).
  bool LoadTexPack(const char* packFile);

  // Releases one reference; at zero the record (and, unless a region, its texture) is freed. Records
  // that the manager does not know are ignored.
  void UnloadTexture(CTextureInfo* info);
  void UnloadScene(CScene2D* scene);

  // The whole file with a terminating zero (std::string keeps one), read through the resource road;
  // nothing when it cannot be read. Needs the engine only, not a manager.
  static std::optional<std::string> LoadTextFile(const char* name);
  // Parses 8-bit XML text (TinyXML's legacy encoding); false when it does not parse or nests deeper than
  // kMaxXmlDepth elements.
  static bool ParseXml(const std::string& text, TiXmlDocument* doc);
  // LoadTextFile, then ParseXml.
  static bool LoadXml(const char* name, TiXmlDocument* doc);
  static constexpr int kMaxXmlDepth = 256;

  // The screen's scale against the logical 1366 x 768 screen (states 17 and 18).
  static void ScreenScale(double* sx, double* sy);

 private:
  struct TextureEntry {
    bool isRegion = false;
    bool isAtlas = false;
    std::string name;
    std::string packFile;  // for an atlas: the pack that registered it
    std::unique_ptr<CTextureInfo> info;
    bool mipmap = false;
    int refs = 0;         // users' references
    bool pinned = false;  // made by a texture pack: kept until the manager goes
  };
  struct FontEntry {
    std::string name;
    std::unique_ptr<CFont> font;
    std::string texturePath;
    std::string fontPath;
  };
  struct FileEntry {
    std::string name;
    std::unique_ptr<FileData> file;
  };
  template <class T>
  struct ObjectEntry {
    std::string name;
    T* object = nullptr;
    void (*destroy)(T*, CResourceManager&) = nullptr;
    int refs = 0;
  };
  template <class T>
  T* GetObject(std::vector<ObjectEntry<T>>& list, const CacheReader<T>& reader, const char* name);
  template <class T>
  void UnloadObjects(std::vector<ObjectEntry<T>>& list);

  TextureEntry* FindTexture(const char* name);
  void UnloadTextures();
  void UnloadFiles();

  CacheReaders readers_;
  std::vector<ObjectEntry<CScene2D>> scenes_;
  std::vector<FileEntry> files_;
  std::vector<TextureEntry> textures_;
  std::vector<FontEntry> fonts_;
  std::vector<ObjectEntry<ParticleDescription>> particleDescriptions_;
  std::vector<ObjectEntry<ParticleInfo>> particleInfos_;
  std::vector<ObjectEntry<BeamParticleInfo>> beamParticleInfos_;
};

// ASCII case-blind equality, as the C library's case-insensitive comparison in the C locale.
bool SameNameNoCase(const std::string& a, const char* b);

// The process-wide manager; null until the program's entry creates it.
extern CResourceManager* g_resourceManager;
