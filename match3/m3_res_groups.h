/*
 * Each loader fills one group of the board's graphics or sounds by asking an M3ResourceLoader for
 * fixed names. Sharing one loader between the calls gathers all their requests and failures in one
 * list and one count.
 */
#pragma once
// The board's resource tables, one loader per group; CM3::LoadGraphics and CM3::LoadSounds run them.
#include "match3/m3_res_loader.h"
#include "match3/m3_resources.h"

void LoadM3HintGraphics(M3HintGraphics& g, M3ResourceLoader& l);
void LoadM3TileGraphics(M3TileGraphics& g, M3ResourceLoader& l);
void LoadM3StumpBottleGraphics(M3StumpBottleGraphics& g, M3ResourceLoader& l);
void LoadM3TrunkToggleGraphics(M3TrunkToggleGraphics& g, M3ResourceLoader& l);
void LoadM3CannonGraphics(M3CannonGraphics& g, M3ResourceLoader& l);
void LoadM3ZhukGraphics(M3ZhukGraphics& g, M3ResourceLoader& l);
void LoadM3ChainFireIceGraphics(M3ChainFireIceGraphics& g, M3ResourceLoader& l);
void LoadM3CoinKeyGraphics(M3CoinKeyGraphics& g, M3ResourceLoader& l);
void LoadM3BoxStoneLeafGraphics(M3BoxStoneLeafGraphics& g, M3ResourceLoader& l);
void LoadM3FogGraphics(M3FogGraphics& g, M3ResourceLoader& l);
void LoadM3BonusGraphics(M3BonusGraphics& g, M3ResourceLoader& l);
void LoadM3BombGraphics(M3BombGraphics& g, M3ResourceLoader& l);
void LoadM3LevelEndGraphics(M3LevelEndGraphics& g, M3ResourceLoader& l);
// Takes no M3ResourceLoader, unlike the others, so a check of the loader's list does not cover the
// fragments.
void LoadM3FragmentSets(M3FragmentSets& g);
void LoadM3Graphics(M3Graphics& g, M3ResourceLoader& l);
void LoadM3Sounds(M3Sounds& s, M3ResourceLoader& l);
