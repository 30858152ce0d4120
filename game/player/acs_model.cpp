/*
 * Loads a joint-carried model by its offset from a base file number, places it by the joint's
 * matrix with two columns negated, and steps its alpha.
 */
#include "game/player/acs_model.h"

#include "game/graph3d/gra3dSGDData.h"
#include "vantor/vantor_log.h"

namespace {
constexpr float kFlip[4] = {1.0f, -1.0f, -1.0f, 1.0f};
}  // namespace

int AcsModel::Load(int n) { return GameModel::Load(short(ACS_MODEL_FILE + n)); }

AcsModel* AcsModelNew(int n) {
    auto* m = new AcsModel;
    if (m->Load(n) != 0) return m;
    Vantor_LogPrintf("***ERR!! accessory model %d (file %d) could not be loaded; left out\n", n, ACS_MODEL_FILE + n);
    delete m;
    return nullptr;
}

void AcsModel::GetWorldMatrix(float (*m)[4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = coord_ != nullptr ? coord_->world[r][c] * kFlip[c] : (r == c ? 1.0f : 0.0f);
}

void AcsModel::FadeStep() {
    if (fade_step == 0.0f) return;
    alpha += fade_step;
    // The clamps come before the cast to uint8_t; the step stays set at either end until its owner
    // clears it.
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 128.0f) alpha = 128.0f;
    SetAlpha(uint8_t(alpha));
}
