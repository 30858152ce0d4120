// The over-the-shoulder camera's state, shared by its frame start and
// take-over, its control and view steps and its movement answers.
// Game thread only.
#pragma once

#include "game/graph3d/gra3d.h"
#include "vantor/vantor_over_shoulder.h"

struct MAP_CAM_OTS_PLAYER;

namespace PortOverShoulder {

struct State {
    float yaw = 0.0f;
    float pitch = 0.0f;  // positive looks up
    float boom = 0.0f;
    float boom_wanted = 0.0f;
    int boom_hold = 0;
    float shoulder_scale = 1.0f;
    float pivot[4] = {};
    const void* pivot_owner = nullptr;
    int pivot_valid = 0;
    int guide_frames = 0;
    float guide_yaw = 0.0f;
    float guide_pitch = 0.0f;
    int guide_pending = 0;
    int recentre = 0;
    int look_idle = 0;
    int walk_free = 0;
    int prev_event = 0;
    float event_pos[4] = {};
    int blend = 0;
    float blend_pos[4] = {};
    float blend_tgt[4] = {};
    int hide_model = 0;
    int hide_blend = 0;
    int resume_valid = 0;
    const void* resume_owner = nullptr;
    float resume_pos[4] = {};
    float resume_facing = 0.0f;
    int latched = 0;
    float latch_yaw = 0.0f;
    int source = -1;
    GRA3DCAMERA stock = {};
    int stock_valid = 0;
    int overridden = 0;
    int override_frame = 0;
    float game_pos[4] = {};
    float game_tgt[4] = {};
    int game_known = 0;
    int active = 0;
    int was_active = 0;
    const void* active_player = nullptr;
    int kind = 0;
    int logged_kind = -1;
    int ctrl_frame = 0;
    Vantor_OverShoulderDebug debug = {};
};
State& Get();

// Angles: wrapped into -pi..pi, pitch clamped into -40..35 degrees.
float Wrap(float a);
float ClampPitch(float p);
float Dist3(const float* a, const float* b);
constexpr float kDeg = 0.0174532925f;

// 1 when the player can act: mode 0 or 11, none of the flag bits
// 0x1DC00000, neither peeping bit.
bool CanAct(const MAP_CAM_OTS_PLAYER* pl);
// Steps 7-16 of a frame the camera drives: guide, input, pivot, pull-in,
// boom, hide and output.
void Drive(const MAP_CAM_OTS_PLAYER* pl, const Vantor_OverShoulderSettings& s, int taking_event);

// The hooks the port installs.
const Vantor_OverShoulderCamera* Camera();

}  // namespace PortOverShoulder
