/*
 * Creates the model a slot will own; EneWrkRelease deletes it, so a maker must return an object
 * made with new.
 */
#include "game/enemy/ene_model.h"

#include "game/graph3d/char_model.h"

namespace {

EneModelMaker maker = nullptr;

}  // namespace

void EneModelMakerSet(EneModelMaker m) { maker = m; }

CharModel* EneModelMake(ENE_WRK* wrk) { return maker != nullptr ? maker(wrk) : new CharEnemyModel(wrk); }
