// The page-turn panel: a layout item's picture drawn as a 3D panel hinged
// at its left edge and turned about the hinge from one side to the other,
// seen through a fixed camera that the panel sets up while it is stepped.
// The document page of the in-game menus turns its picture with it.
#pragma once

#include <cstdint>

struct EFF_FLIP_PANEL {
    float angle;       // current turn, radians
    float angle_from;  // before the turn
    float angle_to;    // after the turn
    int32_t count;       // frames since the start
    int32_t turn_start;  // frame at which the turn begins
    int32_t turn_end;    // frame at which it reaches angle_to
    int32_t stop;        // last frame of the effect
    int32_t reserved;
    float ofs;  // the panel centre's offset along its height axis
    float scale_w, scale_h;
    int32_t active;
    float cam_pos[4];  // the camera saved by the init
    float cam_target[4];
    float cam_roll;
    float cam_fov;
};

// Idle panel (offset 0, scales 1), keeping the current camera.
void EffFlipPanelInit(EFF_FLIP_PANEL* panel);
void EffFlipPanelInit2(EFF_FLIP_PANEL* panel);
// Arms the turn: dir -1 turns from 0 to pi, any other from pi to 0; the
// turn runs from frame `start` to frame `end` and the effect ends after
// frame `stop`.
void EffFlipPanelStart(EFF_FLIP_PANEL* panel, int dir, int start, int end, int stop);
// Sets the panel camera (always) and steps the turn; 1 while running.
int EffFlipPanelStep(EFF_FLIP_PANEL* panel);
// Draws the picture `tex0` of the item at rect (x0, y0, x1, y1), colour
// (r, g, b, alpha); nothing while idle.
void EffFlipPanelDraw(const EFF_FLIP_PANEL* panel, uint64_t tex0, const int* rect, const int* colour);
// Puts the camera saved by the init back.
void EffFlipPanelCamRestore(const EFF_FLIP_PANEL* panel);
void EffFlipPanelCamRestore2(const EFF_FLIP_PANEL* panel);
