// Resource tables of the hints, tiles, stumps, bottles, drops, trunks, toggle buttons, cannons and
// beetles.
#include "match3/m3_res_groups.h"
#include "media/texture_info.h"

// Fills the hint group through the loader and stores whatever it returns, including null for a
// missing resource, so a missing file doesn't stop the rest of the group from loading. The mouse
// arrows come as two pairs of scenes, plain and pressed, one pair for each swap axis. A user
// switching between the two states has to stay within one pair.
void LoadM3HintGraphics(M3HintGraphics& g, M3ResourceLoader& l) {
  g.arrowBottom = l.Texture("graph\\i\\iFace_arrow_bottom.png");
  g.mouseRightLeft = l.Scene("Hints\\arrow_mouse_RIGHT_LEFT.scn");
  g.mouseRightLeftPressed = l.Scene("Hints\\arrow_mouse_RIGHT_LEFT_PRESSED.scn");
  g.mouseUpDown = l.Scene("Hints\\arrow_mouse_UP_DOWN.scn");
  g.mouseUpDownPressed = l.Scene("Hints\\arrow_mouse_UP_DOWN_PRESSED.scn");
  g.removableHint = l.Texture("graph\\m3\\powerup_removeable_hin_lightningt.png");
  g.font = l.Font("FONT_text");
}

// Pictures come from a name table and flight effects from numbered files, but both arrays use the
// same index, colour minus one. The two sources therefore have to agree on the order of the
// colours.
void LoadM3TileGraphics(M3TileGraphics& g, M3ResourceLoader& l) {
  // The position in this table decides the colour: yellow is colour 1, green 2, red 3 and blue 4.
  // Reordering the names would recolour the tiles without any compile error. Raising
  // kM3TileColours above four would also compile, but the added entries would be null names passed
  // to the loader.
  static const char* const kTiles[kM3TileColours] = {
      "graph\\m3\\border\\tile_yellow.png", "graph\\m3\\border\\tile_green.png",
      "graph\\m3\\border\\tile_red.png", "graph\\m3\\border\\tile_blue.png"};
  g.tileGone = l.Particle("particles\\golden_tile_gone.psi");
  for (int c = 0; c < kM3TileColours; ++c) g.tile[c] = l.Texture(kTiles[c]);
  // File numbers start at 1 while the array starts at 0, hence c + 1: c = 2 loads
  // tiles_flight_3.psi into tileFlight[2]. The formatted name is a temporary that lives until the
  // end of the statement, long enough for the loader call that reads it.
  for (int c = 0; c < kM3TileColours; ++c)
    g.tileFlight[c] = l.Particle(M3ResourceLoader::Numbered("particles\\tiles_flight_%d.psi", c + 1).c_str());
}

void LoadM3StumpBottleGraphics(M3StumpBottleGraphics& g, M3ResourceLoader& l) {
  g.stumpBottom = l.Texture("graph\\m3\\stump\\stump_bottom.png");
  g.stumpGlass = l.Texture("graph\\m3\\stump\\stump_glass.png");
  g.stumpTop = l.Texture("graph\\m3\\stump\\stump_top.png");
  g.bottle = l.Texture("graph\\m3\\bottle\\bottle.png");
  g.bottleFront = l.Texture("graph\\m3\\bottle\\front.png");
  g.bottleLiquid = l.Texture("graph\\m3\\bottle\\liquid.png");
  g.bottleIdle = l.Particle("particles\\bottle.psi");
  g.kapljaTexture = l.Texture("graph\\m3\\bottle\\kaplja_texture.png");
  g.bottleExplosion = l.Particle("particles\\bottle_explosion.psi");
  g.waterdrop = l.Texture("graph\\scene_tex\\waterdrop_texture.png");
  g.dropIdle = l.Scene("graph\\m3\\drop_idle.scn");
  g.dropShining = l.Particle("particles\\drop_shining.psi");
  g.dropShining1 = l.Particle("particles\\drop_shining1.psi");
}

// Mixes four kinds of resource: textures, particle effects, one beam and one lightning
// description. The kind has to match the loader method, since a .psb beam and a .psi particle
// effect have different description types.
void LoadM3TrunkToggleGraphics(M3TrunkToggleGraphics& g, M3ResourceLoader& l) {
  g.trunk = l.Texture("graph\\m3\\Trunk\\Trunk.png");
  g.trunkActivated = l.Beam("particles\\trunk_activated.psb");
  g.trunkCap = l.Texture("graph\\m3\\Trunk\\TrunkCap.png");
  g.trunkHinge = l.Texture("graph\\m3\\Trunk\\TrunkHing.png");
  g.trunkLock = l.Texture("graph\\m3\\Trunk\\TrunkLock.png");
  g.fromTrunk = l.Particle("particles\\from_trunk.psi");
  g.trunkTile = l.Texture("graph\\m3\\trunk_tile.png");
  // One pass fills three parallel arrays, so the button, its blocker and its activation cell share
  // an index. With n = 0 the files are ToggleButton1, ToggleButtonBlocker1 and
  // toggle_activation_cell1; the last pass, n = 2, loads number 3.
  for (int n = 0; n < M3TrunkToggleGraphics::kButtons; ++n) {
    g.toggleButton[n] = l.Texture(M3ResourceLoader::Numbered("graph\\m3\\ToggleButton%d.png", n + 1).c_str());
    g.toggleBlocker[n] =
        l.Texture(M3ResourceLoader::Numbered("graph\\m3\\ToggleButtonBlocker%d.png", n + 1).c_str());
    g.toggleActivation[n] =
        l.Texture(M3ResourceLoader::Numbered("graph\\m3\\border\\toggle_activation_cell%d.png", n + 1).c_str());
  }
  g.toggleIdle = l.Particle("particles\\toggle_button_ps1.psi");
  // Unlike the other calls, this one writes into a structure the group holds by value, so it takes
  // an address and returns nothing that is kept here.
  l.Lightning("particles\\red.lfx", &g.lightning);
}

void LoadM3CannonGraphics(M3CannonGraphics& g, M3ResourceLoader& l) {
  g.multipleBombDown = l.Particle("particles\\multiple_bomb_down.psi");
  g.multipleBombUp = l.Particle("particles\\multiple_bomb_up.psi");
  g.multipleBombRight = l.Particle("particles\\multiple_bomb_right.psi");
  g.multipleBombLeft = l.Particle("particles\\multiple_bomb_left.psi");
  g.cannon = l.Texture("graph\\m3\\Cannon.png");
  // The cannon turns about its carriage's axle, two thirds of the way back from the mouth.
  if (g.cannon) g.cannon->SetHotSpot(178.0 / 256.0, 0.5);
  g.ball = l.Texture("graph\\m3\\Ball.png");
  g.cannonTile = l.Texture("graph\\m3\\border\\iFace_mainTile_Cannon.png");
  g.whiteSquare = l.Texture("graph\\m3\\border\\white_square.png");
  g.fuse1 = l.Particle("particles\\cannon_fuse1.psi");
  g.fuse2 = l.Particle("particles\\cannon_fuse2.psi");
  g.shotLeft = l.Particle("particles\\cannon_shot_left.psi");
  g.shotRight = l.Particle("particles\\cannon_shot_right.psi");
  g.shotDown = l.Particle("particles\\cannon_shot_down.psi");
  g.shotUp = l.Particle("particles\\cannon_shot_up.psi");
  g.ballExplosion = l.Particle("particles\\ball_mech_explosion.psi");
  g.ballExplosion2 = l.Particle("particles\\ball_mech_explosion2.psi");
}

// The beetle's four movements are separate scenes, so changing from walking to idling or flying
// means using another pointer, not another frame range of one scene.
void LoadM3ZhukGraphics(M3ZhukGraphics& g, M3ResourceLoader& l) {
  g.go = l.Scene("graph\\m3\\zhuk\\fig_spec_BUG_anim_go.scn");
  g.idle1 = l.Scene("graph\\m3\\zhuk\\fig_spec_BUG_anim_idle_01.scn");
  g.idle2 = l.Scene("graph\\m3\\zhuk\\fig_spec_BUG_anim_idle_02.scn");
  g.fly = l.Scene("graph\\m3\\zhuk\\fig_spec_BUG_anim_fly.scn");
  g.darkBackground = l.Texture("graph\\m3\\zhuk\\monster_dark_bg.png");
  g.fromZhuk = l.Particle("particles\\from_zhuk.psi");
}
