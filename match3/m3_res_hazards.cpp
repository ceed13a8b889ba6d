// Resource tables of chains, fire, ice, coins, keys, boxes, stones, leaves and fog.
#include "match3/m3_res_groups.h"

// The cell drawing reads chain, ice and disableFire from this group and tests each for null, so a
// failed load costs only that picture.
void LoadM3ChainFireIceGraphics(M3ChainFireIceGraphics& g, M3ResourceLoader& l) {
  g.chain = l.Texture("graph\\m3\\Chain.png");
  g.torch = l.Texture("graph\\m3\\fig_spec_TORCH.png");
  g.onFire1 = l.Particle("particles\\cells_on_fire_1.psi");
  g.onFire2 = l.Particle("particles\\cells_on_fire_2.psi");
  g.fireSmall = l.Particle("particles\\cells_fire_small.psi");
  g.disableFire = l.Texture("graph\\m3\\DisableFire.png");
  g.disableFire1 = l.Particle("particles\\disable_fire1.psi");
  g.disableFire2 = l.Particle("particles\\disable_fire2.psi");
  g.ice = l.Texture("graph\\m3\\fig_spec_ICE.png");
  g.freezeSpawn = l.Particle("particles\\freeze_spawn.psi");
  g.freezeBreak = l.Particle("particles\\freeze_single_break.psi");
}

void LoadM3CoinKeyGraphics(M3CoinKeyGraphics& g, M3ResourceLoader& l) {
  // Coin frames count from 0 in the files as well, unlike the numbered pictures of the other
  // groups, so no 1 is added. The number is padded to two digits: frame 7 is 07.png.
  for (int f = 0; f < M3CoinKeyGraphics::kCoinFrames; ++f)
    g.coinFrame[f] = l.Texture(M3ResourceLoader::Numbered("graph\\m3\\Coin\\%02d.png", f).c_str());
  g.trunkBlockingCoin = l.Texture("graph\\m3\\Coin\\TrunkBlockingCoin.png");
  g.coinDusty = l.Texture("graph\\m3\\FIG_spec_CoinDusty.png");
  g.coinFromDusty = l.Particle("particles\\coin_from_dusty.psi");
  g.coinLock = l.Texture("graph\\m3\\FIG_spec_COIN_LOCK.png");
  g.coinShape = l.Texture("graph\\m3\\FIG_spec_COINSHAPE.png");
  g.coinFromShape1 = l.Particle("particles\\coin_from_shape1.psi");
  g.coinFromShape2 = l.Particle("particles\\coin_from_shape2.psi");
  g.coinGlow = l.Particle("particles\\coin_glow.psi");
  g.coinShine = l.Particle("particles\\coin_shine.psi");
  g.amuletTrail = l.Particle("particles\\amulet_trail.psi");
  g.amuletTrail2 = l.Particle("particles\\amulet_trail2.psi");
  g.coinStoned = l.Texture("graph\\m3\\Coin\\Stoned.png");
  g.coinFrozen = l.Texture("graph\\m3\\Coin\\Frozen.png");
  g.coinWithBug = l.Texture("graph\\m3\\Coin\\WithBug.png");
  // This particle description lies among the coin pictures and not in the particles folder. The
  // loader method decides what kind of resource is fetched, the folder does not.
  g.frozenCoinIdle = l.Particle("graph\\m3\\Coin\\FrozenCoinIdleParticle.psi");
  g.coinLeft = l.Texture("graph\\m3\\Coin\\Left.png");
  g.coinRight = l.Texture("graph\\m3\\Coin\\Right.png");
  g.key = l.Texture("graph\\m3\\FIG_spec_KEY_01.png");
  // A beam description, so it needs Beam and a field of the beam type.
  g.keyBeam = l.Beam("particles\\key.psb");
}

void LoadM3BoxStoneLeafGraphics(M3BoxStoneLeafGraphics& g, M3ResourceLoader& l) {
  // Barrels, stones, stone bombs and leaves all have kLooks pictures, numbered from 01 in the
  // files: index 0 is _01. Raising kLooks makes all four loops ask for one more file, and each one
  // that is not there becomes a null entry and counts as missing.
  for (int i = 0; i < M3BoxStoneLeafGraphics::kLooks; ++i)
    g.barrel[i] = l.Texture(M3ResourceLoader::Numbered("graph\\m3\\fig_spec_BARREL_%02d.png", i + 1).c_str());
  g.shieldTop = l.Texture("graph\\m3\\shield\\top.png");
  g.shieldHub = l.Texture("graph\\m3\\shield\\hub.png");
  g.boxExplosion = l.Particle("particles\\box_mech_explosion.psi");
  for (int i = 0; i < M3BoxStoneLeafGraphics::kLooks; ++i)
    g.stone[i] = l.Texture(M3ResourceLoader::Numbered("graph\\m3\\Stone\\FIG_spec_WALL_%02d.png", i + 1).c_str());
  // Kept in the same order as the stones, so one look index picks the matching file number in both
  // arrays.
  for (int i = 0; i < M3BoxStoneLeafGraphics::kLooks; ++i)
    g.stoneBomb[i] =
        l.Texture(M3ResourceLoader::Numbered("graph\\m3\\Stone\\FIG_spec_WALL_bomb_%02d.png", i + 1).c_str());
  g.stoneExplosion = l.Particle("particles\\stone_explosion.psi");
  g.stoneShadow = l.Texture("graph\\m3\\Stone\\Shadow.png");
  for (int i = 0; i < M3BoxStoneLeafGraphics::kLooks; ++i)
    g.leaf[i] = l.Texture(M3ResourceLoader::Numbered("graph\\m3\\FIG_spec_TREE_BLOCK_%02d.png", i + 1).c_str());
}

void LoadM3FogGraphics(M3FogGraphics& g, M3ResourceLoader& l) {
  // Here the number is not padded, so index 0 asks for item_fog1.psi. Black fog is a single
  // description outside the array.
  for (int i = 0; i < 3; ++i)
    g.fog[i] = l.Particle(M3ResourceLoader::Numbered("particles\\item_fog%d.psi", i + 1).c_str());
  g.blackFog = l.Particle("particles\\black_fog.psi");
}
