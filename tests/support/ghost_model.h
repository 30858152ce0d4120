// A ghost model that tests steer: whether its load succeeds and when it
// reports loaded, the joints it has (with their world points) and the
// motions started on it. Installed as the ghost slots' model maker while a
// GhostModels object lives; the models it makes are listed there.
#pragma once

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

    int loadResult = 1;  // what Load answers
    int loaded = 1;      // what IsLoaded answers
    int loadArgs[5] = {};
    // Joint slot -> world point (the offset is added).
    std::map<int, std::vector<float>> joints;
    std::vector<int> animes;  // motions started, in order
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
