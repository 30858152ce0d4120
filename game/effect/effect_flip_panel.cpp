// The page-turn panel.
#include "game/effect/effect_flip_panel.h"

#include <cstring>

#include "game/effect/effect_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"

namespace {

constexpr float kFlipPi = 3.14159265f;

void SaveCamera(EFF_FLIP_PANEL* p) {
    std::memcpy(p->cam_pos, gra3dcamGetPosition(), sizeof p->cam_pos);
    std::memcpy(p->cam_target, gra3dcamGetTarget(), sizeof p->cam_target);
    p->cam_roll = gra3dcamGetRoll();
    p->cam_fov = gra3dcamGetFov();
}

}  // namespace

// The only place where the camera is saved, so it has to run before the first EffFlipPanelStep,
// which replaces the camera. Running it again during a turn would save the panel's own camera, and
// the restore would then bring that back.
void EffFlipPanelInit(EFF_FLIP_PANEL* p) {
    if (p == nullptr) return;
    p->angle = p->angle_from = p->angle_to = 0.0f;
    p->count = p->turn_start = p->turn_end = p->stop = p->reserved = 0;
    p->ofs = 0.0f;
    p->scale_w = p->scale_h = 1.0f;
    p->active = 0;
    SaveCamera(p);
}

void EffFlipPanelInit2(EFF_FLIP_PANEL* p) { EffFlipPanelInit(p); }

// Does not touch the saved camera, offset or scales, so one init can serve several turns.
void EffFlipPanelStart(EFF_FLIP_PANEL* p, int dir, int start, int end, int stop) {
    if (p == nullptr) return;
    p->count = 0;
    p->active = 1;
    p->turn_start = start;
    p->turn_end = end;
    p->stop = stop;
    p->angle_from = dir == -1 ? 0.0f : kFlipPi;
    p->angle_to = dir == -1 ? kFlipPi : 0.0f;
    p->angle = p->angle_from;
}

int EffFlipPanelStep(EFF_FLIP_PANEL* p) {
    // The view looks down on the panel from above. The small z offset keeps the line of sight from
    // being exactly vertical, where it would have no defined heading.
    gra3dcamSetPosition(0.0f, 525.0f, -0.05f);
    gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
    gra3dcamSetRoll(0.0f);
    gra3dcamSetFov(11.68f);
    gra3dApplyCamera(nullptr, 1, 1);
    if (p == nullptr || !p->active) return 0;
    if (p->count < p->turn_start) {
        p->angle = p->angle_from;
    } else if (p->count <= p->turn_end) {
        // Equal start and end frames jump straight to the end angle.
        const int span = p->turn_end - p->turn_start;
        // With start 10 and end 20, count 15 gives half the turn, pi / 2, when the panel stands on
        // edge to the camera.
        p->angle = span <= 0 ? p->angle_to
                             : p->angle_from + (p->angle_to - p->angle_from) * float(p->count - p->turn_start) /
                                                   float(span);
    } else {
        p->angle = p->angle_to;
    }
    // The count is compared before it is raised: with stop 30, thirty steps return 1 and the 31st
    // returns 0, after which EffFlipPanelDraw shows nothing. A stop before turn_end cuts the turn
    // short.
    if (p->count++ >= p->stop) p->active = 0;
    return p->active;
}

// The panel lies flat at y 0 with its hinge on the z axis, and the angle turns it about that axis.
// Only the rectangle's size counts, not its place: 200 by 300 at scale 1 spans x 0 to 200 and z
// 150 either side of ofs. At pi it covers x 0 to -200.
void EffFlipPanelDraw(const EFF_FLIP_PANEL* p, uint64_t tex0, const int* rect, const int* colour) {
    if (p == nullptr || !p->active || rect == nullptr || colour == nullptr) return;
    const float w = float(rect[2] - rect[0]) * p->scale_w;
    const float h = float(rect[3] - rect[1]) * p->scale_h / 2.0f;
    const float corners[4][4] = {
        {0.0f, 0.0f, p->ofs + h, 1.0f}, {w, 0.0f, p->ofs + h, 1.0f}, {0.0f, 0.0f, p->ofs - h, 1.0f}, {w, 0.0f, p->ofs - h, 1.0f}};
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixZ(m, m, p->angle);
    // The picture is sampled from its texture's origin over the item's size.
    const int tex_rect[4] = {0, 0, rect[2] - rect[0], rect[3] - rect[1]};
    // Copied as values, since the calls below change the cached registers. They are put back after
    // the quad so that later drawing keeps its own blending and depth state.
    const uint64_t alpha = *GetGsRegCached(GS_REG_ALPHA_1), zbuf = *GetGsRegCached(GS_REG_ZBUF_1);
    SetGsRegCached(0x44, GS_REG_ALPHA_1, 1);
    SetGsRegCached(0x10A000118ull, GS_REG_ZBUF_1, 1);
    EffMatTexQuad(tex0, m, corners, tex_rect, colour);
    SetGsRegCached(alpha, GS_REG_ALPHA_1, 1);
    SetGsRegCached(zbuf, GS_REG_ZBUF_1, 1);
}

// Sets the saved values but does not call gra3dApplyCamera, as EffFlipPanelStep does after its own
// changes. Needs an earlier EffFlipPanelInit, or the fields hold no camera.
void EffFlipPanelCamRestore(const EFF_FLIP_PANEL* p) {
    if (p == nullptr) return;
    gra3dcamSetPosition(p->cam_pos);
    gra3dcamSetTarget(p->cam_target, 1);
    gra3dcamSetRoll(p->cam_roll);
    gra3dcamSetFov(p->cam_fov);
}

void EffFlipPanelCamRestore2(const EFF_FLIP_PANEL* p) { EffFlipPanelCamRestore(p); }
