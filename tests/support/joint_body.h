// A stand-in body for the current character: a player model without files
// whose joints all stand at one point, so that the joint queries the cameras
// and ghosts aim with answer a chosen place. Install() hangs it on the
// current character for the object's lifetime.
#pragma once

#include "game/graph3d/char_model.h"
#include "game/player/player.h"

namespace TestData {

class JointBody : public CharPlayerModel {
public:
    explicit JointBody(PLYR_WRK* owner) : CharPlayerModel(owner) {}
    ~JointBody() override {
        if (owner_ != nullptr && owner_->mdl == this) owner_->mdl = nullptr;
    }
    void Install() {
        owner_ = PlyrGetCurWrk();
        if (owner_ != nullptr) owner_->mdl = this;
    }
    int GetJointCoord(int slot) override { return slot; }
    void GetCoordPos(float* out, int, float* point) override {
        for (int k = 0; k < 3; ++k) out[k] = at[k] + point[k];
        out[3] = 1.0f;
    }
    float at[4] = {0, 0, 0, 1};

private:
    PLYR_WRK* owner_ = nullptr;
};

}  // namespace TestData
