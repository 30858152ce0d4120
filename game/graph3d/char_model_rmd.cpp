// Root motion: the move of each motion frame, from the keys of the
// root-motion pack or from the fixed walk moves.
#include <cstring>

#include "game/graph3d/char_model_sub.h"
#include "game/graph3d/model_object.h"

// Each row covers four motions from its first number on, with the moves along axes 1 and 2. Motion
// 63 falls in the row of 62 and gives -0.256 and 0.256.
const CHAR_RMD_FIXED char_rmd_fixed[8] = {
    {56, 0.2191489f, 0.2191489f},  {62, -0.256f, 0.256f},       {68, 0.2191489f, 0.2191489f},
    {74, -0.256f, 0.256f},         {80, 0.4291666f, 0.4291666f}, {86, -0.4681818f, 0.4681818f},
    {92, 0.4291666f, 0.4291666f},  {98, -0.4681818f, 0.4681818f},
};

float CharRmdData::CalcMove(const CHAR_RMD_KEY* keys, int count, int axis, float frame) {
    if (keys == nullptr || count < 1 || axis < 0 || axis > 2) return 0.0f;
    // Past the end the last key holds, and fractions are cut off without interpolation: with 30
    // keys, frame 12.7 reads key 12 and frame 30.5 reads key 29.
    if (frame >= static_cast<float>(count)) frame = static_cast<float>(count - 1);
    int key = static_cast<int>(frame);
    if (key < 0) key = 0;
    float move;
    std::memcpy(&move, reinterpret_cast<const uint8_t*>(&keys[key]) + 4 + 4 * axis, sizeof(move));
    return move;
}

float CharRmdData::GetFixedMove(int, int) { return 1.0f; }

float CharRmdData::GetMove(int motion, int axis, float frame, float scale) {
    if (axis < 0 || axis > 2) return 0.0f;
    float move = GetFixedMove(motion, axis);
    // Exactly 1.0 means that there is no fixed move and the file is to be asked, so a fixed move
    // can't itself be 1.0. A missing or too short entry gives 0.
    if (move == 1.0f) {
        move = 0.0f;
        uint32_t size = 0;
        const uint8_t* entry =
            file_ != nullptr ? static_cast<const uint8_t*>(MdlPk4Entry(file_, motion, size_, &size)) : nullptr;
        if (entry != nullptr && size >= 16) {
            int32_t count;
            std::memcpy(&count, entry + 4, sizeof(count));
            // Only the keys that lie inside the entry are read.
            const int32_t fit = static_cast<int32_t>((size - 16) / sizeof(CHAR_RMD_KEY));
            if (count > fit) count = fit;
            move = CalcMove(reinterpret_cast<const CHAR_RMD_KEY*>(entry + 16), count, axis, frame);
        }
    }
    // The move is kept before scaling, so that GetBlendMove can repeat it with a scale of its own.
    last_[axis] = move;
    return move * scale;
}

float CharRmdData::GetBlendMove(int axis, float scale) {
    if (axis < 0 || axis > 2) return 0.0f;
    return last_[axis] * scale;
}

float CharPlayerRmdData::GetFixedMove(int motion, int axis) {
    // Axis 0 has no fixed moves and is read from the file.
    if (axis == 0) return 1.0f;
    for (const CHAR_RMD_FIXED& row : char_rmd_fixed)
        if (motion >= row.first && motion <= row.first + 3) return axis == 1 ? row.axis1 : row.axis2;
    return 1.0f;
}
