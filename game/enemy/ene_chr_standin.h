// Stand-ins for what the character models and their draw registry read and
// call of the ghosts until those are built: the ghost and flying-part works
// carry only the fields the models read; draws are counted.
#pragma once

#include <cstdint>

class CharEnemyModel;
class GameModel;

struct ENE_WRK {
    float pos[4];
    float rot[3];        // the three angles the world matrix is built from
    float light_col[4];  // the colour of its camera-facing light
    CharEnemyModel* model;
    uint8_t state;  // 2-4 while its model is in use
    int32_t id;     // the ghost id
    // What the player reads: the kind (0, 1 ghosts, 2 object-like), the
    // present word, the second flag byte (bit 4 invisible) and the frame
    // step the ghost animates with.
    uint8_t kind;
    uint32_t present;
    uint8_t flag_byte1;
    float frame_step;
};

// A flying ghost part.
struct FLY_MDL_WRK {
    float pos[4];
    GameModel* model;
};

void EnemyDrawOne(ENE_WRK* work, int flags);
void FlyDraw(FLY_MDL_WRK* work);

namespace EneChrStandin {

struct State {
    int enemyDraws = 0;
    int flyDraws = 0;
};
State& Get();

}  // namespace EneChrStandin
