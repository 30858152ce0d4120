// A ghost model that tests steer: whether its load succeeds and when it
// reports loaded, the joints it has (with their world points), the motions
// started on it and the running motion's time, length, flags and root move. Installed as the ghost slots' model maker while a
// GhostModels object lives; the models it makes are listed there.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/graph3d/char_model.h"

namespace TestEne {

class GhostModel : public CharEnemyModel {
public:
    explicit GhostModel(ENE_WRK* owner) : CharEnemyModel(owner) {}
    ~GhostModel() override;

    int Load(int kind, int scriptTable, short model, short motion, short third) override;
    int IsLoaded() override { return loaded; }
    int GetJointCoord(int slot) override;
    void GetCoordPos(float* out, int bone, float* point) override;
    void StartAnime(int anime, int frameOffset, int skip, int blendFrames, float time, float speed) override;
    uint32_t GetAnimeFlag(int n) override { return n == 1 ? animeFlag1 : 0; }
    int IsAnimeEnd() override { return animeEnd; }
    float GetAnimeTime() override { return animeTime; }
    int GetAnimeLength(int) override { return animeLength; }
    float GetRootMove(int axis, uint16_t) override { return axis >= 0 && axis < 3 ? rootMove[axis] : 0.0f; }

    int loadResult = 1;  // what Load answers
    int loaded = 1;      // what IsLoaded answers
    int loadArgs[5] = {};
    // Joint slot -> world point (the offset is added).
    std::map<int, std::vector<float>> joints;
    std::vector<int> animes;  // motions started, in order
    // The running motion: its flag word 1, end, time, length and the root
    // move it hands out each frame.
    uint32_t animeFlag1 = 0;
    int animeEnd = 0;
    float animeTime = 0.0f;
    int animeLength = 0;
    float rootMove[3] = {};
};

class GhostModels {
public:
    GhostModels();
    ~GhostModels();
    GhostModels(const GhostModels&) = delete;
    GhostModels& operator=(const GhostModels&) = delete;

    // Settings of the next models made.
    int loadResult = 1;
    int loaded = 1;
    // Models alive, in the order they were made.
    std::vector<GhostModel*>& Live();
};

}  // namespace TestEne
