/*
 * Computes from + (to - from) * elapsed / frames, so 0 to 10 over 4 frames gives 2.5, 5, 7.5, 10;
 * a frame count of zero or less jumps to the end.
 */
#include "game/2d/lerp_f.h"

void LERP_F::Set(float from_value, float to_value, float frame_count) {
    from = from_value;
    to = to_value;
    value = from_value;
    frames = frame_count;
    elapsed = 0.0f;
}

void LERP_F::Start(float to_value, float frame_count) { Set(value, to_value, frame_count); }

int LERP_F::Update() {
    if (!(elapsed < frames)) {
        value = to;
        return 1;
    }
    elapsed += 1.0f;
    value = to == from ? from : from + (to - from) * elapsed / frames;
    return 0;
}
