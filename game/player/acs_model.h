// The small model of an accessory carried on a joint of a character (the
// player's, the companions' and the cat's), with an alpha fade.
#pragma once

#include "game/graph3d/game_model.h"

struct SGDCOORDINATE;

class AcsModel : public GameModel {
public:
    AcsModel() = default;
    // Loads accessory model n (file 3797 + n).
    int Load(int n);
    void SetCoord(SGDCOORDINATE* coord) { coord_ = coord; }
    // The joint's world matrix turned by diag(1, -1, -1, 1); the unit
    // matrix without a joint.
    void GetWorldMatrix(float (*m)[4]) override;
    // alpha += fade_step within 0..128, handed to the model; nothing while
    // the step is 0.
    void FadeStep();

    float fade_step = 0.0f;
    float alpha = 128.0f;

private:
    SGDCOORDINATE* coord_ = nullptr;
};

constexpr int ACS_MODEL_FILE = 3797;

// Accessory model n, or none when its file cannot be had (absent, or the
// file cache cannot hold it; logged): its owner goes on without it rather
// than wait for it for ever.
AcsModel* AcsModelNew(int n);
