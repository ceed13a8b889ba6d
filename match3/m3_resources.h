/*
 * Plain structures of borrowed pointers through which the board, its cells and its pieces reach
 * pictures, effects and sounds without looking them up by name while playing. CM3::LoadGraphics
 * and CM3::LoadSounds reset M3Graphics and M3Sounds to their null defaults and then have the
 * loader functions fill them, so they must run before anything expects to draw or play. M3Graphics
 * nests its groups by value, which lets one assignment reset them all. Arrays are indexed from 0,
 * while the colours, button numbers, bonus types and bomb groups they serve count from 1.
 */
#pragma once
// What the match-3 board keeps of the resource manager and the sound manager for itself, its cells
// and its pieces: fetched once when the screen starts, not owned, null where a resource is missing
// (drawing or playing a null entry does nothing). One group per user.
#include "effects/lightning_params.h"
#include "match3/fragment_burst.h"
#include "match3/m3_grid.h"

// Forward declarations are enough for types held only by pointer. LightningParams and
// M3FragmentSet are held by value, so their full definitions have to be included above.
class CTextureInfo;
class CScene2D;
class CFont;
class CSoundSample;
struct ParticleDescription;
struct BeamParticleInfo;

struct M3HintGraphics {
  CTextureInfo* arrowBottom = nullptr;
  CScene2D* mouseRightLeft = nullptr;
  CScene2D* mouseRightLeftPressed = nullptr;
  CScene2D* mouseUpDown = nullptr;
  CScene2D* mouseUpDownPressed = nullptr;
  CTextureInfo* removableHint = nullptr;
  CFont* font = nullptr;
};

struct M3TileGraphics {
  ParticleDescription* tileGone = nullptr;
  // Colour 3 is at tile[2], the red picture, and its flight effect at tileFlight[2]. Colour 0 has
  // no entry and would index before the array, so check for it before subtracting.
  CTextureInfo* tile[kM3TileColours] = {};                // colour c at c - 1
  ParticleDescription* tileFlight[kM3TileColours] = {};  // colour c at c - 1
};

struct M3StumpBottleGraphics {
  // Each further name in such a declaration needs its own star. Without it the name would declare
  // an object of the type itself, which doesn't compile while the type is only forward declared.
  CTextureInfo* stumpBottom = nullptr, *stumpGlass = nullptr, *stumpTop = nullptr;
  CTextureInfo* bottle = nullptr, *bottleFront = nullptr, *bottleLiquid = nullptr;
  ParticleDescription* bottleIdle = nullptr;
  CTextureInfo* kapljaTexture = nullptr;
  ParticleDescription* bottleExplosion = nullptr;
  CTextureInfo* waterdrop = nullptr;
  CScene2D* dropIdle = nullptr;
  ParticleDescription* dropShining = nullptr, *dropShining1 = nullptr;
};

struct M3TrunkToggleGraphics {
  // Sizes the three toggle arrays and also bounds the loader's loop, so raising it makes the
  // loader ask for files with higher numbers.
  static constexpr int kButtons = 3;  // toggle button numbers 1..3 at n - 1
  CTextureInfo* trunk = nullptr;
  BeamParticleInfo* trunkActivated = nullptr;
  CTextureInfo* trunkCap = nullptr, *trunkHinge = nullptr, *trunkLock = nullptr;
  ParticleDescription* fromTrunk = nullptr;
  CTextureInfo* trunkTile = nullptr;
  CTextureInfo* toggleButton[kButtons] = {};
  CTextureInfo* toggleBlocker[kButtons] = {};
  CTextureInfo* toggleActivation[kButtons] = {};
  ParticleDescription* toggleIdle = nullptr;
  // Held by value, so the loader fills it through its address and a default M3Graphics already
  // contains a complete, usable object.
  LightningParams lightning;  // the star's bolts copy it; without a texture they draw nothing
};

struct M3CannonGraphics {
  // The four directions are separate members, not an array, so code choosing one has to map the
  // direction to a name itself; the same goes for the shots below.
  ParticleDescription* multipleBombDown = nullptr, *multipleBombUp = nullptr;
  ParticleDescription* multipleBombRight = nullptr, *multipleBombLeft = nullptr;
  // The cannon texture's hot spot is moved off centre when it is loaded. That setting belongs to
  // the texture object, so it affects everyone who draws through this pointer.
  CTextureInfo* cannon = nullptr, *ball = nullptr, *cannonTile = nullptr, *whiteSquare = nullptr;
  ParticleDescription* fuse1 = nullptr, *fuse2 = nullptr;
  ParticleDescription* shotLeft = nullptr, *shotRight = nullptr, *shotDown = nullptr, *shotUp = nullptr;
  ParticleDescription* ballExplosion = nullptr, *ballExplosion2 = nullptr;
};

struct M3ZhukGraphics {
  CScene2D* go = nullptr, *idle1 = nullptr, *idle2 = nullptr, *fly = nullptr;
  CTextureInfo* darkBackground = nullptr;
  ParticleDescription* fromZhuk = nullptr;
};

struct M3ChainFireIceGraphics {
  CTextureInfo* chain = nullptr, *torch = nullptr;
  ParticleDescription* onFire1 = nullptr, *onFire2 = nullptr, *fireSmall = nullptr;
  CTextureInfo* disableFire = nullptr;
  ParticleDescription* disableFire1 = nullptr, *disableFire2 = nullptr;
  CTextureInfo* ice = nullptr;
  ParticleDescription* freezeSpawn = nullptr, *freezeBreak = nullptr;
};

struct M3CoinKeyGraphics {
  // Valid frame indices are 0 to 11, so a running animation counter has to be wrapped or clamped
  // before it is used here.
  static constexpr int kCoinFrames = 12;
  CTextureInfo* coinFrame[kCoinFrames] = {};
  CTextureInfo* trunkBlockingCoin = nullptr, *coinDusty = nullptr;
  ParticleDescription* coinFromDusty = nullptr;
  CTextureInfo* coinLock = nullptr, *coinShape = nullptr;
  ParticleDescription* coinFromShape1 = nullptr, *coinFromShape2 = nullptr;
  ParticleDescription* coinGlow = nullptr, *coinShine = nullptr;
  ParticleDescription* amuletTrail = nullptr, *amuletTrail2 = nullptr;
  CTextureInfo* coinStoned = nullptr, *coinFrozen = nullptr, *coinWithBug = nullptr;
  ParticleDescription* frozenCoinIdle = nullptr;
  CTextureInfo* coinLeft = nullptr, *coinRight = nullptr;
  CTextureInfo* key = nullptr;
  BeamParticleInfo* keyBeam = nullptr;
};

struct M3BoxStoneLeafGraphics {
  // Shared size of the barrel, stone, stone bomb and leaf arrays; changing it for one kind of
  // piece changes it for all four.
  static constexpr int kLooks = 3;
  CTextureInfo* barrel[kLooks] = {};
  CTextureInfo* shieldTop = nullptr, *shieldHub = nullptr;
  ParticleDescription* boxExplosion = nullptr;
  CTextureInfo* stone[kLooks] = {};
  CTextureInfo* stoneBomb[kLooks] = {};
  ParticleDescription* stoneExplosion = nullptr;
  CTextureInfo* stoneShadow = nullptr;
  CTextureInfo* leaf[kLooks] = {};
};

struct M3FogGraphics {
  ParticleDescription* fog[3] = {};
  ParticleDescription* blackFog = nullptr;
};

struct M3BonusGraphics {
  // Slot 6 is kept for type 7 even though it has no picture, so that type 8 is still found at slot
  // 7. Code that reads bonus[t - 1] has to accept null.
  static constexpr int kTypes = 8;       // bonus type t at t - 1; type 7 has no picture
  // Must equal the number of pictures in the list above effect, whose order gives the indices:
  // candle fire is 0, cup rear 9 and lightning glow 14.
  static constexpr int kEffectPictures = 15;
  CTextureInfo* bonus[kTypes] = {};
  ParticleDescription* trails = nullptr, *appears = nullptr, *staticBombLightnings = nullptr;
  BeamParticleInfo* appearsBeam = nullptr;
  ParticleDescription* explosion1a = nullptr, *explosion1b = nullptr;
  ParticleDescription* explosion2a = nullptr, *explosion2b = nullptr;
  BeamParticleInfo* starAppears = nullptr;
  CTextureInfo* dynamite = nullptr;
  ParticleDescription* dynamiteParticle = nullptr;
  // The bonus effect pictures in this order: candle fire, amulet, arrow, mice, skull, skull jaw, vial
  // liquid, rune glow, book pages, cup rear, cup front, cup liquid, cup liquid glow, lightning base,
  // lightning glow.
  CTextureInfo* effect[kEffectPictures] = {};
};

struct M3BombGraphics {
  // CM3::Update uses group 0 for a cell without a bomb button, so test for 0 before subtracting.
  // Group 2 then reads index 1.
  static constexpr int kGroups = 2;  // groups 1, 2 at g - 1
  CTextureInfo* bombButton[kGroups] = {};
  ParticleDescription* activatorBlue = nullptr, *activatorRed = nullptr;
  CTextureInfo* floorButton[kGroups] = {};
  // The first index is the group and the second one of its two effects, so buttonIdle[1][0] is the
  // first idle effect of group 2.
  ParticleDescription* buttonIdle[kGroups][2] = {};
  ParticleDescription* iceBomb = nullptr;
  ParticleDescription* buttonClear[kGroups][2] = {};
  ParticleDescription* bombFlight[kGroups] = {};
  CTextureInfo* iceBombCentre = nullptr;
  CTextureInfo* snowTop = nullptr, *snowLeft = nullptr, *snowRight = nullptr, *snowBottom = nullptr;
  CTextureInfo* bomb[kGroups][2] = {};
  CTextureInfo* bombShadow = nullptr;
  ParticleDescription* bombParticle[kGroups] = {};
  ParticleDescription* mechExplosion = nullptr, *mechExplosion2 = nullptr;
  CTextureInfo* bombButtonTile = nullptr;
};

// The sets are stored by value and handed on by address, as CM3::BreakChain does with the chain
// set when it creates a FragmentBurst.
struct M3FragmentSets {
  M3FragmentSet boardsHor, boardsVer, stonesHor, stonesVer;
  M3FragmentSet ice, box, bottle, stoneGround, stoneDropping, tree, coinLock, stonedCoin, chain;
  M3FragmentSet coinLeaf[3];
  M3FragmentSet orangeBomb, blueBomb;
};

struct M3LevelEndGraphics {
  ParticleDescription* salute[3] = {};
};

// Every group is a value with null defaults, so a fresh M3Graphics{} is a valid state in which
// nothing is loaded yet. Copying one copies the pointers, not the resources behind them.
struct M3Graphics {
  M3HintGraphics hints;
  M3TileGraphics tiles;
  M3StumpBottleGraphics stumpBottle;
  M3TrunkToggleGraphics trunkToggle;
  M3CannonGraphics cannons;
  M3ZhukGraphics zhuk;
  M3ChainFireIceGraphics chainFireIce;
  M3CoinKeyGraphics coinKey;
  M3BoxStoneLeafGraphics boxStoneLeaf;
  M3FogGraphics fog;
  M3BonusGraphics bonus;
  M3BombGraphics bombs;
  M3FragmentSets fragments;
  M3LevelEndGraphics levelEnd;
};

// The board layout's pictures: up to five tile sets (cells use sets 1 and 2 in a checkerboard) and the
// fixed border pictures.
struct M3BoardPictures {
  static constexpr int kTileSets = 5;
  // The four pictures of a set belong together. A cell that takes its tile from one set should
  // take the glow, selection and highlight from the same one to keep the checkerboard consistent.
  struct TileSet {
    CTextureInfo* tile = nullptr, *glow = nullptr, *selected = nullptr, *mouseHighlight = nullptr;
  };
  // Sets 1 and 2, which the cells alternate between, are sets[0] and sets[1].
  TileSet sets[kTileSets];  // set n at n - 1
  CTextureInfo* tilesBack = nullptr, *straightBorder = nullptr;
  CTextureInfo* straightShortL = nullptr, *straightShortLR = nullptr, *straightShortR = nullptr;
  CTextureInfo* borderCorner = nullptr;
  CTextureInfo* wall = nullptr, *wallShadow = nullptr;
  CTextureInfo* boards = nullptr, *boardsShadow = nullptr;
  CTextureInfo* stones = nullptr, *stonesShadow = nullptr;
};

// Sounds in the order the board lists them.
struct M3Sounds {
  // A new sound needs a field here and a row in the table of LoadM3Sounds; with the field alone it
  // stays null and silent.
  CSoundSample* qrActivated = nullptr, *tileCollected = nullptr, *bottleDrop = nullptr;
  CSoundSample* zhukMoving = nullptr, *itemFromTrunk = nullptr, *bonusAppears = nullptr;
  CSoundSample* trunkActivated = nullptr, *trunkActive = nullptr, *shieldHit = nullptr;
  CSoundSample* rocketStart = nullptr, *bonusM6 = nullptr, *bonusM7 = nullptr;
  CSoundSample* bonusShuffle = nullptr, *bonusStar = nullptr, *boxExplosion = nullptr;
  // CM3::ResolveMatches plays one sound per resolution, however many lines it finds.
  // collapseToStump comes first if a matched piece passes the stump test, then collapse3a if a
  // piece from the player's last move was removed, and secondCollapse otherwise.
  CSoundSample* coinTaken = nullptr, *collapse3a = nullptr, *secondCollapse = nullptr;
  CSoundSample* fogDisabled = nullptr, *breakIce = nullptr, *spawnIce = nullptr;
  CSoundSample* itemDrop = nullptr;  // a piece lands
  CSoundSample* keyMoving = nullptr, *breakLeaf = nullptr;
  // dropFigures plays once at a level's start, when the start progress passes 0.5. dropFigures2
  // plays when the pieces scatter at the end.
  CSoundSample* dropFigures = nullptr, *dropFigures2 = nullptr, *lockUnlocked = nullptr;
  // CM3::ScatterItems calls methods of clickTimed directly to stop it, so it checks for null
  // first; PlaySample isn't involved there.
  CSoundSample* clickTimed = nullptr, *levelCompleteFanfares = nullptr, *goldToShape = nullptr;
  CSoundSample* buttonBombStart = nullptr, *buttonBombExplode = nullptr, *buttonBombFrozen = nullptr;
  // chainClear is started for each chained piece in a match, so several chains breaking in one
  // frame request it several times.
  CSoundSample* chainClear = nullptr, *dirtyClear = nullptr;
  CSoundSample* cannonShot = nullptr, *cannonExplosion = nullptr;
  CSoundSample* fireAppears = nullptr, *groundClear = nullptr, *levelCompleteTransfer = nullptr;
  CSoundSample* zhukFly = nullptr, *starAppears = nullptr, *removeAurora = nullptr;
  CSoundSample* coinHalvesJoins = nullptr, *bugCoinUnlocked = nullptr, *lockedAreaClear = nullptr;
  CSoundSample* levelCompleteFirework = nullptr, *stumpDisappears = nullptr, *collapseToStump = nullptr;
};
