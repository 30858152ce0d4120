// The game camera made flat for the finder tests: at the origin, its screen
// the world's x and y moved to the frame centre (320, 224), plus an offset;
// the camera there was comes back when it goes.
#pragma once

#include "game/graph3d/gra3d.h"

namespace TestData {

class FlatCamera {
public:
    explicit FlatCamera(float dx = 0.0f, float dy = 0.0f);
    ~FlatCamera();
    FlatCamera(const FlatCamera&) = delete;
    FlatCamera& operator=(const FlatCamera&) = delete;
    // World point (x, y) shows at (320 + x + dx, 224 + y + dy).
    void Offset(float dx, float dy);

private:
    GRA3DCAMERA saved_;
};

}  // namespace TestData
