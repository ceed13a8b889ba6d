// The one list of the piece kinds on the board: a new kind adds its Register call here.
#include "match3/pieces/m3_beetle.h"
#include "match3/pieces/m3_bomb_item.h"
#include "match3/pieces/m3_bottle_item.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_cannon_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_fire_source_item.h"
#include "match3/pieces/m3_kaplja_item.h"
#include "match3/pieces/m3_key_item.h"
#include "match3/pieces/m3_leaf_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "match3/pieces/m3_stone_item.h"
#include "match3/pieces/m3_stump_item.h"
#include "match3/pieces/m3_toggle_button_item.h"
#include "match3/pieces/m3_trunk_item.h"

// Runs while the table's first-use static is being initialised, so a Register function called here
// must fill its slots through M3EditPieceKind or M3EditBoardSteps; asking through M3PieceKindOf or
// M3RunReaction would enter that initialisation again. Slots are plain assignments, so if two
// functions fill the same one, the later call wins.
void M3RegisterPieceKinds() {
  M3RegisterStandartItem();
  M3RegisterBoxItem();
  M3RegisterStoneItem();
  M3RegisterLeafItem();
  M3RegisterStumpItem();
  M3RegisterToggleButtonItem();
  M3RegisterTrunkItem();
  M3RegisterCannonItem();
  M3RegisterBombItems();
  M3RegisterCoinItem();
  M3RegisterBeetles();
  M3RegisterKeyItem();
  M3RegisterKapljaItem();
  M3RegisterBottleItem();
  M3RegisterFireSourceItem();
  M3RegisterBonusItem();
}
