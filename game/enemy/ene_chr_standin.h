// Stand-ins for what the character models and their draw registry read and
// call of the ghosts until those are built: the ghost and flying-part works
// carry only the fields the models and the cameras read; draws are counted.
#pragma once

#include <cstdint>

class CharEnemyModel;
class GameModel;

struct ENE_WRK {
    float pos[4];
    float rot[3];        // the three angles the world matrix is built from
    float light_col[4];  // the colour of its camera-facing light
    CharEnemyModel* model;
    uint8_t state;  // 2-4 while its model is in use, 3 active
    int32_t id;     // the ghost id
    float body[4];  // the body point the cameras frame
    float facing;   // radians
    uint16_t hp;    // hit points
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
// World position of a joint of the ghost's model: here the body point moved
// by the state's joint offset.
void EneGetJointPos(ENE_WRK* work, int joint, float* out, void* none);

namespace EneChrStandin {

struct State {
    int enemyDraws = 0;
    int flyDraws = 0;
    float jointOffset[3] = {0.0f, -10.0f, 0.0f};
};
State& Get();

}  // namespace EneChrStandin
