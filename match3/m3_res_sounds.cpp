// The board's sound table and the loading of every graphics group.
#include "match3/m3.h"
#include "match3/m3_res_groups.h"

// Walks a table of file names and destinations, so loading a sound takes one row and no code. Each
// row is independent: a sound that comes back null leaves its own slot null and the loop goes on
// with the next one.
void LoadM3Sounds(M3Sounds& s, M3ResourceLoader& l) {
  struct Entry {
    const char* name;
    // A pointer to member names a field of M3Sounds without being tied to an instance. That lets
    // the table be static and constant while still filling whichever M3Sounds the caller passes.
    CSoundSample* M3Sounds::*slot;
  };
  // Rows are matched to fields by the member pointer, not by position, so their order here has no
  // effect on which field gets which sound. A field without a row keeps the value it had before
  // the call.
  static const Entry kSounds[] = {
      {"QR_activated.ogg", &M3Sounds::qrActivated},
      {"tile_collected.ogg", &M3Sounds::tileCollected},
      {"bottle_drop.ogg", &M3Sounds::bottleDrop},
      {"zhuk_moving.ogg", &M3Sounds::zhukMoving},
      {"item_from_trunk.ogg", &M3Sounds::itemFromTrunk},
      {"bonus_appears.ogg", &M3Sounds::bonusAppears},
      {"trunk_activated.ogg", &M3Sounds::trunkActivated},
      {"trunk_active.ogg", &M3Sounds::trunkActive},
      {"shield_hit.ogg", &M3Sounds::shieldHit},
      {"rocket_start.ogg", &M3Sounds::rocketStart},
      {"bonus_m6.ogg", &M3Sounds::bonusM6},
      {"bonus_m7.ogg", &M3Sounds::bonusM7},
      {"bonus_shuffle.ogg", &M3Sounds::bonusShuffle},
      {"bonus_star.ogg", &M3Sounds::bonusStar},
      {"box_explosion.ogg", &M3Sounds::boxExplosion},
      {"coin_taken.ogg", &M3Sounds::coinTaken},
      {"collapse3a.ogg", &M3Sounds::collapse3a},
      {"second_collapse.ogg", &M3Sounds::secondCollapse},
      {"fog_disabled.ogg", &M3Sounds::fogDisabled},
      {"break_ice.ogg", &M3Sounds::breakIce},
      {"spawn_ice.ogg", &M3Sounds::spawnIce},
      {"item_drop.ogg", &M3Sounds::itemDrop},
      {"key_moving.ogg", &M3Sounds::keyMoving},
      {"break_leaf.ogg", &M3Sounds::breakLeaf},
      {"drop_figures.ogg", &M3Sounds::dropFigures},
      {"drop_figures2.ogg", &M3Sounds::dropFigures2},
      {"lock_unlocked.ogg", &M3Sounds::lockUnlocked},
      {"click_timed.ogg", &M3Sounds::clickTimed},
      {"LevelCompleteFanfares.ogg", &M3Sounds::levelCompleteFanfares},
      {"gold_to_shape.ogg", &M3Sounds::goldToShape},
      {"button_bomb_start.ogg", &M3Sounds::buttonBombStart},
      {"button_bomb_explode.ogg", &M3Sounds::buttonBombExplode},
      {"button_bomb_frozen.ogg", &M3Sounds::buttonBombFrozen},
      {"ChainClear.ogg", &M3Sounds::chainClear},
      {"DirtyClear.ogg", &M3Sounds::dirtyClear},
      {"CannonShot.ogg", &M3Sounds::cannonShot},
      {"CannonExplosion.ogg", &M3Sounds::cannonExplosion},
      {"FireAppears.ogg", &M3Sounds::fireAppears},
      {"GroundClear.ogg", &M3Sounds::groundClear},
      {"level_complete_transfer.ogg", &M3Sounds::levelCompleteTransfer},
      {"zhuk_fly.ogg", &M3Sounds::zhukFly},
      {"star_appears.ogg", &M3Sounds::starAppears},
      {"remove_aurora.ogg", &M3Sounds::removeAurora},
      {"coin_halves_joins.ogg", &M3Sounds::coinHalvesJoins},
      {"bug_coin_unlocked.ogg", &M3Sounds::bugCoinUnlocked},
      {"locked_area_clear.ogg", &M3Sounds::lockedAreaClear},
      {"level_complete_firework.ogg", &M3Sounds::levelCompleteFirework},
      {"stump_disappears.ogg", &M3Sounds::stumpDisappears},
      {"collapse_to_stump.ogg", &M3Sounds::collapseToStump},
  };
  // For the row "zhuk_fly.ogg" this amounts to s.zhukFly = l.Sound("zhuk_fly.ogg").
  for (const Entry& e : kSounds) s.*e.slot = l.Sound(e.name);
}

// Hands one loader to the group functions in turn, each writing only to the member of M3Graphics
// it is given. A new group needs a call here as well as a member in M3Graphics, otherwise its
// pointers stay null.
void LoadM3Graphics(M3Graphics& g, M3ResourceLoader& l) {
  LoadM3HintGraphics(g.hints, l);
  LoadM3TileGraphics(g.tiles, l);
  LoadM3StumpBottleGraphics(g.stumpBottle, l);
  LoadM3TrunkToggleGraphics(g.trunkToggle, l);
  LoadM3CannonGraphics(g.cannons, l);
  LoadM3ZhukGraphics(g.zhuk, l);
  LoadM3ChainFireIceGraphics(g.chainFireIce, l);
  LoadM3CoinKeyGraphics(g.coinKey, l);
  LoadM3BoxStoneLeafGraphics(g.boxStoneLeaf, l);
  LoadM3FogGraphics(g.fog, l);
  LoadM3BonusGraphics(g.bonus, l);
  LoadM3BombGraphics(g.bombs, l);
  // The fragment sets are filled without the shared loader, so this is the one call that doesn't
  // take it.
  LoadM3FragmentSets(g.fragments);
  LoadM3LevelEndGraphics(g.levelEnd, l);
}

void CM3::LoadGraphics() {
  // Clears by assignment before loading, so a repeated call can't leave a pointer from the earlier
  // load in a member that isn't filled this time. The graphics object itself stays where it is, so
  // addresses of its members remain valid.
  graphics = M3Graphics{};
  M3ResourceLoader loader;
  LoadM3Graphics(graphics, loader);
}

// Works like LoadGraphics, with a loader of its own that lives only for this call. Sounds and
// pictures can therefore be loaded in either order, or one reloaded without the other.
void CM3::LoadSounds() {
  sounds = M3Sounds{};
  M3ResourceLoader loader;
  LoadM3Sounds(sounds, loader);
}
