/*
 * Hooks Make into the ghost slots as their model maker while a GhostModels object exists, so that
 * each model made takes over the load settings that object holds at that moment. Models enter the
 * shared live list in Make and leave it in their destructor; the list does not own them.
 */
#include "support/ghost_model.h"

#include <algorithm>

#include "game/enemy/ene_model.h"

namespace TestEne {

namespace {

GhostModels* current = nullptr;
std::vector<GhostModel*> live;

CharModel* Make(ENE_WRK* wrk) {
    auto* m = new GhostModel(wrk);
    if (current != nullptr) {
        m->loadResult = current->loadResult;
        m->loaded = current->loaded;
    }
    live.push_back(m);
    return m;
}

}  // namespace

GhostModel::~GhostModel() { live.erase(std::remove(live.begin(), live.end(), this), live.end()); }

int GhostModel::Load(int kind, int scriptTable, short model, short motion, short third) {
    const int args[5] = {kind, scriptTable, model, motion, third};
    std::copy(args, args + 5, loadArgs);
    return loadResult;
}

int GhostModel::GetJointCoord(int slot) { return joints.count(slot) != 0 ? slot : -1; }

// A slot found in joints serves as its own bone number; for an unknown one, out stays untouched.
void GhostModel::GetCoordPos(float* out, int bone, float* point) {
    auto it = joints.find(bone);
    if (it == joints.end()) return;
    for (int k = 0; k < 3; ++k) out[k] = it->second[k] + point[k];
    out[3] = 1.0f;
}

void GhostModel::StartAnime(int anime, int, int, int, float, float) { animes.push_back(anime); }

GhostModels::GhostModels() {
    current = this;
    EneModelMakerSet(Make);
}

GhostModels::~GhostModels() {
    EneModelMakerSet(nullptr);
    current = nullptr;
}

std::vector<GhostModel*>& GhostModels::Live() { return live; }

}  // namespace TestEne
