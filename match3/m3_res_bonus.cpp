// Resource tables of bonuses, bomb buttons and bombs, and the level's end.
#include "match3/m3_res_groups.h"

// Fills the table from fixed names. A name that fails to load leaves a null entry and raises the
// loader's missing count, and loading goes on with the next one.
void LoadM3BonusGraphics(M3BonusGraphics& g, M3ResourceLoader& l) {
  // Types 1 to 8; type 7 has no picture.
  static const char* const kBonus[M3BonusGraphics::kTypes] = {
      "graph\\m3\\Bonus\\powerup_dynamite.png", "graph\\m3\\Bonus\\powerup_rocket.png",
      "graph\\m3\\Bonus\\powerup_star.png",     "graph\\m3\\Bonus\\powerup_dyna_box.png",
      "graph\\m3\\Bonus\\FIG_bonus_DICE.png",   "graph\\m3\\Bonus\\powerup_staticbomb.png",
      nullptr,                                  "graph\\m3\\Bonus\\powerup_recoverable.png"};
  // The position in this list is the index in g.effect, so reordering it changes which picture an
  // index gives. The list must fill the whole array: a name left out at the end would be null, and
  // the loop below passes each entry on without a test.
  static const char* const kEffects[M3BonusGraphics::kEffectPictures] = {
      "graph\\m3\\sfx\\sfx1_candle_fire.png",    "graph\\m3\\sfx\\sfx_amulet.png",
      "graph\\m3\\sfx\\sfx_arrow.png",           "graph\\m3\\sfx\\sfx_mice.png",
      "graph\\m3\\sfx\\sfx_skull.png",           "graph\\m3\\sfx\\sfx_skulljaw.png",
      "graph\\m3\\sfx\\sfx_vial_liquid.png",     "graph\\m3\\sfx\\sfx_rune_glow.png",
      "graph\\m3\\sfx\\sfx_book_pages.png",      "graph\\m3\\sfx\\sfx_cup_rear.png",
      "graph\\m3\\sfx\\sfx_cup_front.png",       "graph\\m3\\sfx\\sfx_cup_liquid.png",
      "graph\\m3\\sfx\\sfx_cup_liquidglow.png",  "graph\\m3\\sfx\\sfx_lightning_base.png",
      "graph\\m3\\sfx\\sfx_lightning_glow.png"};
  // The index is the type minus 1, so the empty slot of type 7 is t = 6. It is skipped here since
  // the loader makes a string of each name, which a null pointer does not allow, and would also
  // count it as missing.
  for (int t = 0; t < M3BonusGraphics::kTypes; ++t) g.bonus[t] = kBonus[t] ? l.Texture(kBonus[t]) : nullptr;
  g.trails = l.Particle("particles\\bonus_trails.psi");
  g.appears = l.Particle("particles\\bonus_appears.psi");
  g.staticBombLightnings = l.Particle("particles\\staticbomb_background_lightnings.psi");
  // The .psb descriptions are of another type than the .psi ones and have to go through Beam, not
  // Particle.
  g.appearsBeam = l.Beam("particles\\bonus_appears.psb");
  g.explosion1a = l.Particle("particles\\bonus_explosion1-1.psi");
  g.explosion1b = l.Particle("particles\\bonus_explosion1-2.psi");
  g.explosion2a = l.Particle("particles\\bonus_explosion2-1.psi");
  g.explosion2b = l.Particle("particles\\bonus_explosion2-2.psi");
  g.starAppears = l.Beam("particles\\star_appears.psb");
  g.dynamite = l.Texture("graph\\m3\\fig_dynamite.png");
  g.dynamiteParticle = l.Particle("particles\\dynamite_particle.psi");
  for (int i = 0; i < M3BonusGraphics::kEffectPictures; ++i) g.effect[i] = l.Texture(kEffects[i]);
}

// In the arrays the first index is the number in the file name minus 1. Drawing relies on this:
// the floor button of group 2 is read from floorButton[1], which is Button2.png.
void LoadM3BombGraphics(M3BombGraphics& g, M3ResourceLoader& l) {
  g.bombButton[0] = l.Texture("graph\\m3\\BombButton1.png");
  g.bombButton[1] = l.Texture("graph\\m3\\BombButton2.png");
  g.activatorBlue = l.Particle("particles\\activator_blue.psi");
  g.activatorRed = l.Particle("particles\\activator_red.psi");
  g.floorButton[0] = l.Texture("graph\\m3\\Button1.png");
  g.floorButton[1] = l.Texture("graph\\m3\\Button2.png");
  // Two effects for each button, indexed by button and then by part: button2-1.psi is at [1][0].
  g.buttonIdle[0][0] = l.Particle("particles\\button1-1.psi");
  g.buttonIdle[0][1] = l.Particle("particles\\button1-2.psi");
  g.buttonIdle[1][0] = l.Particle("particles\\button2-1.psi");
  g.buttonIdle[1][1] = l.Particle("particles\\button2-2.psi");
  g.iceBomb = l.Particle("particles\\ice_bomb.psi");
  g.buttonClear[0][0] = l.Particle("particles\\button1-clear-1.psi");
  g.buttonClear[0][1] = l.Particle("particles\\button1-clear-2.psi");
  g.buttonClear[1][0] = l.Particle("particles\\button2-clear-1.psi");
  g.buttonClear[1][1] = l.Particle("particles\\button2-clear-2.psi");
  g.bombFlight[0] = l.Particle("particles\\bomb1-flight.psi");
  g.bombFlight[1] = l.Particle("particles\\bomb2-flight.psi");
  // The ice button has its own fields, as floorButton holds only groups 1 and 2. FloorButtonTop
  // draws the centre on the button's cell and a snow picture towards each neighbour cell that
  // exists.
  g.iceBombCentre = l.Texture("graph\\m3\\IceBomb\\IceBombCenter.png");
  g.snowTop = l.Texture("graph\\m3\\IceBomb\\SnowTop.png");
  g.snowLeft = l.Texture("graph\\m3\\IceBomb\\SnowLeft.png");
  g.snowRight = l.Texture("graph\\m3\\IceBomb\\SnowRight.png");
  g.snowBottom = l.Texture("graph\\m3\\IceBomb\\SnowBottom.png");
  // The same scheme as for the buttons: bomb first, picture second, so Bomb2-1.png is at [1][0].
  g.bomb[0][0] = l.Texture("graph\\m3\\Bomb1-1.png");
  g.bomb[0][1] = l.Texture("graph\\m3\\Bomb1-2.png");
  g.bombShadow = l.Texture("graph\\m3\\BombShadow.png");
  g.bombParticle[0] = l.Particle("particles\\bomb1.psi");
  g.bomb[1][0] = l.Texture("graph\\m3\\Bomb2-1.png");
  g.bomb[1][1] = l.Texture("graph\\m3\\Bomb2-2.png");
  g.bombParticle[1] = l.Particle("particles\\bomb2.psi");
  g.mechExplosion = l.Particle("particles\\bomb_mech_explosion.psi");
  g.mechExplosion2 = l.Particle("particles\\bomb_mech_explosion2.psi");
  g.bombButtonTile = l.Texture("graph\\m3\\bomb_button_tile.png");
}

void LoadM3LevelEndGraphics(M3LevelEndGraphics& g, M3ResourceLoader& l) {
  // Files count from 1 and slots from 0, so slot 2 holds salut3. The string from Numbered is a
  // temporary that lives until the end of the statement, long enough for the call.
  for (int i = 0; i < 3; ++i)
    g.salute[i] = l.Particle(M3ResourceLoader::Numbered("particles\\level_complete_salut%d.psi", i + 1).c_str());
}
