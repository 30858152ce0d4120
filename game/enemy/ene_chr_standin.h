// Stand-ins for what the character models and their draw registry call of
// the flying ghost parts until those are built: the part work carries only
// the fields the models read; draws are counted.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

class CharEnemyModel;
class GameModel;


// A flying ghost part.
struct FLY_MDL_WRK {
    float pos[4];
    GameModel* model;
};

void FlyDraw(FLY_MDL_WRK* work);

namespace EneChrStandin {

struct State {
    int flyDraws = 0;
};
State& Get();

}  // namespace EneChrStandin
