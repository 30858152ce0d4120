// How a ghost slot gets its model: the game's ghost character model bound to
// the slot, unless a maker has been set in its place (tests steer models of
// their own this way).
#pragma once

struct ENE_WRK;
class CharModel;

using EneModelMaker = CharModel* (*)(ENE_WRK* wrk);

// null: back to the ghost character model.
void EneModelMakerSet(EneModelMaker maker);
CharModel* EneModelMake(ENE_WRK* wrk);
