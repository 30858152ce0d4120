// A model's texture-frame effect: short timed envelopes of the texture
// frame level (0-255) of a model, a sine-shaped rise, a hold and a linear
// fade, or a pulse that holds while it lasts. The player's model owns one and
// each ghost slot owns one; both are stepped once per frame.
#pragma once

#include <cstdint>

class GameModel;

struct PLYR_MDL_FX {
    enum : uint8_t {
        IDLE = 0,
        REQ = 1,
        RISE = 2,
        HOLD = 3,
        FADE = 4,
        PULSE = 5,
        PULSE_RISE = 6,
        PULSE_HOLD = 7,
        PULSE_FADE = 8,
    };

    // A request (states 1-4) is ignored while another request runs, and a
    // request below 5 while a pulse runs.
    void Req(int rise_frames, int hold_frames, int fade_frames, int peak_level, int new_state);
    void ReqPulse(int rise_frames, int peak_level);
    // The running level fades out to 0.
    void ReqOut(int fade_frames);
    // One frame of the envelope; the model (none: skipped) takes the level.
    void Main(GameModel* model, float step);
    // The player's pulse while a glowing ghost is near.
    void GhostCtrl();

    float rise = 0.0f;
    float hold = 0.0f;  // -1 holds for ever
    float fade = 0.0f;
    uint8_t peak = 0;
    uint8_t level = 0;
    uint8_t state = IDLE;
    float timer = 0.0f;
};
