// A float moved linearly from a start to an end value over a number of
// frames, one step per Update.
#pragma once

struct LERP_F {
    float from = 0.0f;
    float to = 0.0f;
    float value = 0.0f;
    float frames = 0.0f;
    float elapsed = 0.0f;

    // At rest at 0: Update returns 1 at once.
    LERP_F() = default;
    void Set(float from, float to, float frames);
    // Runs from the current value.
    void Start(float to, float frames);
    // One frame: 0 while running (the last running call already reaches
    // `to`), 1 from then on.
    int Update();
};
