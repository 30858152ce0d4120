// Room model animations and the map-particle settings table.
#include "game/effect/effect_obj.h"

#include "game/effect/effect_pdeform.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "game/common/single_link_list.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_pdeform.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/system/heap.h"
#include "ps2/libvu0.h"

// The registration functions build each struct on the stack and hand it to a list whose body size
// was set in EffectObjInit. The model pointers inside are borrowed: nothing here frees a model, so
// a registration has to be deleted before its model goes away.
SINGLE_LINK_LIST LightComeInList, WaterFlowList, ModelAlphaChangeList, TourouFreaList, TourouBaseList;

// The first six columns decode as (value - 10000) / 10000 per frame, so the 9970 in row 0 is a v
// step of -0.003 and 10000 stands still. Rows 8 to 11 have no motion, no pulse and alpha 0. Row 0
// also serves every row number outside the table.
const int32_t water_flow_move_dat[12][WF_COLS] = {
    {10000, 9970, 10000, 9965, 10000, 9969, 128, 63, 118, 2, 363, 90, 279},
    {10000, 9975, 10000, 10000, 9980, 10000, 170, 150, 64, 2, 363, 90, 279},
    {9994, 10000, 10004, 10000, 10003, 10000, 128, 0, 0, 1, 363, 90, 279},
    {9984, 10000, 9983, 10000, 9984, 10000, 105, 69, 63, 2, 363, 90, 279},
    {10004, 10000, 10003, 10000, 10003, 10000, 70, 30, 72, 2, 363, 90, 279},
    {9994, 10000, 10004, 10000, 10003, 10000, 128, 0, 0, 1, 363, 90, 279},
    {10004, 10000, 9998, 9997, 9996, 10000, 70, 50, 65, 2, 363, 90, 279},
    {10003, 9998, 10000, 10004, 9997, 10004, 80, 62, 51, 2, 363, 90, 279},
    {10000, 10000, 10000, 10000, 10000, 10000, 0, 0, 0, 1, 363, 90, 279},
    {10000, 10000, 10000, 10000, 10000, 10000, 0, 0, 0, 1, 363, 90, 279},
    {10000, 10000, 10000, 10000, 10000, 10000, 0, 0, 0, 1, 363, 90, 279},
    {10000, 10000, 10000, 10000, 10000, 10000, 0, 0, 0, 1, 363, 90, 279},
};

EFF_OBJ_BUF_TBL eff_obj_buf_tbl[EFF_OBJ_BUF_ROWS];
int eff_obj_buf_cur = -1;

namespace {

constexpr float ObjkPi = std::numbers::pi_v<float>;
// Parallel arrays, one entry per table row: area 6 loads file 11, area 9 loads file 12. The -1
// pair must stay last, because the lookup skips the final row and EffObjBufTblGet falls back to
// it. A new area needs an entry in both arrays and a larger row count, and takes the default
// settings unless ObjFillPrm gets cases for it.
constexpr int ObjkBufAreas[EFF_OBJ_BUF_ROWS] = {6, 9, 10, 34, 35, -1};
constexpr int ObjkBufFiles[EFF_OBJ_BUF_ROWS] = {11, 12, 13, 14, 15, -1};

float ObjRand01() { return GetRandValF(1.0f); }

template <class T>
T* ObjBody(SLL_CELL* c) {
    return static_cast<T*>(SingleLinkListCellBodyPtr(c));
}

// Removes every cell whose element the predicate picks.
template <class T, class Pred>
void ObjRemoveIf(SINGLE_LINK_LIST& list, Pred pick) {
    SLL_CELL* c = list.head;
    while (c != nullptr) {
        // The successor is read first, since the cell cannot be relied on once it has been
        // removed.
        SLL_CELL* next = c->next;
        if (pick(*ObjBody<T>(c))) SingleLinkListRemove(&list, c);
        c = next;
    }
}

// Gives the first match in list order, so of two registrations of one model only the earlier is
// reachable this way. The pointer leads into the list's own cell and holds until that cell is
// removed. A null model finds nothing, as the registration functions refuse null.
template <class T>
T* ObjFindModel(SINGLE_LINK_LIST& list, SGDFILEHEADER* model) {
    for (SLL_CELL* c = list.head; c != nullptr; c = c->next)
        if (ObjBody<T>(c)->model == model) return ObjBody<T>(c);
    return nullptr;
}

// The next pointer is read after the callback returns, so a callback must not remove the cell it
// is given.
template <class T, class Fn>
void ObjForEach(SINGLE_LINK_LIST& list, Fn fn) {
    for (SLL_CELL* c = list.head; c != nullptr; c = c->next) fn(*ObjBody<T>(c));
}

// Adds the step to the stored offset, keeping it within -1..1, and shifts
// the model's texture by the step taken.
void ObjScrollWrap(SGDFILEHEADER* model, float* su, float* sv, float du, float dv) {
    // The wrap is folded into the step itself, so the model shifts by exactly what the stored
    // offset does. With 0.9995 stored and a step of 0.0014 the sum is 1.0009, so the step becomes
    // -0.9986 and the new offset 0.0009. A single correction is enough only for steps no larger
    // than 1 either way.
    if (*su + du > 1.0f) du -= 1.0f;
    else if (*su + du < -1.0f) du += 1.0f;
    if (*sv + dv > 1.0f) dv -= 1.0f;
    else if (*sv + dv < -1.0f) dv += 1.0f;
    *su += du;
    *sv += dv;
    if (model != nullptr) gra3dChangeST(model, du, dv);
}

// The model's world matrix (its first coordinate), or none.
const float (*ObjModelWorld(SGDFILEHEADER* model))[4] {
    if (model == nullptr) return nullptr;
    SGDCOORDINATE* c = sgdGetCoordinates(model);
    return c != nullptr ? c->world : nullptr;
}

// Light shaft vertex colours: black rows 0 and 2, row 1 in the kind's four
// colours.
constexpr int ObjkShaftPresets[3][4][6] = {
    {{0, 22, -1}, {2, 23, 33, -1}, {4, 10, 34, 35, -1}, {8, 37, -1}},
    {{1, 15, 24, -1}, {3, 12, 17, 25, 32, -1}, {5, 11, 19, 29, -1}, {6, 9, 27, 36, -1}},
    {{14, 16, 26, -1}, {13, 18, 31, -1}, {20, 30, -1}, {7, 21, 28, -1}},
};
// Picked first by kind (entry 0 for kind 1, entry 1 for kind 2, entry 2 for the rest), then by the
// column of the middle preset row. Each set is darkest in its outer two columns and brightest in
// the inner two.
constexpr float ObjkShaftColours[3][4][3] = {
    {{0, 0, 0}, {55, 55, 56}, {50, 53, 56}, {0, 0, 0}},
    {{0, 0, 0}, {30, 35, 37}, {30, 35, 37}, {0, 0, 0}},
    {{12, 11, 10}, {56, 52, 50}, {56, 52, 50}, {12, 11, 10}},
};

// A preset list ends at -1, and the limit of 6 fits the longest list with its terminator. Between
// them the lists name each index from 0 to 37 exactly once, so a call recolours all of those
// presets and leaves none with the colour of another kind.
void EffectLightComeInSetVertexColorRows(SGDFILEHEADER* model, const float (*colours)[3]) {
    static const float kBlack[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 6 && ObjkShaftPresets[i][j][k] >= 0; ++k)
                gra3dSetVertexColorPreset(model, ObjkShaftPresets[i][j][k], i == 1 ? colours[j] : kBlack);
}

void EffectLightComeInSetVertexColorF607(SGDFILEHEADER* m) { EffectLightComeInSetVertexColorRows(m, ObjkShaftColours[0]); }
void EffectLightComeInSetVertexColorF609(SGDFILEHEADER* m) { EffectLightComeInSetVertexColorRows(m, ObjkShaftColours[1]); }
void EffectLightComeInSetVertexColorNormal(SGDFILEHEADER* m) {
    EffectLightComeInSetVertexColorRows(m, ObjkShaftColours[2]);
}

void ObjShaftColours(const LIGHT_COME_IN_DATA& s) {
    if (s.kind == 1) EffectLightComeInSetVertexColorF607(s.model);
    else if (s.kind == 2) EffectLightComeInSetVertexColorF609(s.model);
    else EffectLightComeInSetVertexColorNormal(s.model);
}

// A yaw brought into 0..2pi.
float ObjPositive(float a) {
    while (a < 0.0f) a += 2.0f * ObjkPi;
    return a;
}

// The water flow's alpha; with `advance` its pulse angle moves on.
int ObjWaterFlowAlpha(WATER_FLOW_DATA& w, bool advance) {
    const int32_t* d = EffectWaterFlowGetMoveDat(w.row);
    if (d[WF_PULSE] == 0) return d[WF_A0];
    // The angle moves half a turn in WF_PULSE frames, so row 0 with 118 needs 236 frames for a
    // full pulse. Without advance the moved angle is used but not stored, which lets the
    // registration show the same alpha that the first step will then compute.
    float ang = w.ang + ObjkPi / static_cast<float>(d[WF_PULSE]);
    RotLimitChk(&ang);
    if (advance) w.ang = ang;
    const float a0 = static_cast<float>(d[WF_A0]), a1 = static_cast<float>(d[WF_A1]);
    // A sine around the midpoint: row 0 has alphas 128 and 63, which gives 95.5 - 32.5 x sine, so
    // 128 at sine -1 and 63 at sine 1.
    return static_cast<int>((a0 + a1) / 2.0f + (a1 - a0) / 2.0f * Vu0Sinf(ang));
}

void ObjWaterFlowStep(WATER_FLOW_DATA& w) {
    const int32_t* d = EffectWaterFlowGetMoveDat(w.row);
    const auto speed = [&](int pair, int axis) { return (static_cast<float>(d[2 * pair + axis]) - 10000.0f) / 10000.0f; };
    const float t = static_cast<float>(w.cnt) / 60.0f;
    float du = 0.0f, dv = 0.0f;
    for (int axis = 0; axis < 2; ++axis) {
        float v = 0.0f;
        // Even phases hold one speed pair, odd phases blend to the next pair, and phase 5 blends
        // back to the first so that the cycle closes without a jump. In phase 1 of row 0 the v
        // step goes from -0.003 to -0.0035 and is -0.00325 at count 30.
        switch (w.phase) {
        case 0: v = speed(0, axis); break;
        case 1: v = speed(0, axis) + (speed(1, axis) - speed(0, axis)) * t; break;
        case 2: v = speed(1, axis); break;
        case 3: v = speed(1, axis) + (speed(2, axis) - speed(1, axis)) * t; break;
        case 4: v = speed(2, axis); break;
        case 5: v = speed(2, axis) + (speed(0, axis) - speed(2, axis)) * t; break;
        default: break;
        }
        (axis == 0 ? du : dv) = v;
    }
    ObjScrollWrap(w.model, &w.scroll_u, &w.scroll_v, du, dv);
    if (w.phase > 5) {
        w.phase = 0;
        w.cnt = 0;
    } else {
        // The count runs from 0 up to and including the length, so a phase lasts one frame longer
        // than its number, and a blend reaches t = 1 on its 61st frame. Row 0 takes 364 + 61 + 91
        // + 61 + 280 + 61 = 918 frames per cycle.
        const int len = w.phase == 0 ? d[WF_D0] : w.phase == 2 ? d[WF_D2] : w.phase == 4 ? d[WF_D4] : 60;
        if (w.cnt < len) {
            ++w.cnt;
        } else {
            w.cnt = 0;
            w.phase = w.phase == 5 ? 0 : w.phase + 1;
        }
    }
    const int alpha = ObjWaterFlowAlpha(w, true);
    if (w.model != nullptr) gra3dSetSGDMaterialAlpha(w.model, static_cast<uint8_t>(alpha));
}

// A triangle wave over 68 counts: scale_x falls from 0.95 to 0.61 while scale_y rises from 1.16 to
// 1.27 and alpha from 68 to 86, then all three run back. At count 17 they are 0.78, 1.215 and 77.
// The branch tests half but the slopes use 34, so the two parts join up only while half is 34, the
// value set at registration.
void ObjFlareValues(TOUROU_FREA_DATA& f) {
    if (f.cnt < f.half) {
        const float x = static_cast<float>(f.cnt) / 34.0f;
        f.scale_x = 0.95f - 0.34f * x;
        f.scale_y = 1.16f + 0.11f * x;
        f.alpha = static_cast<int>(68.0f + 18.0f * x);
    } else {
        const float x = static_cast<float>(f.cnt - 34) / 34.0f;
        f.scale_x = 0.61f + 0.34f * x;
        f.scale_y = 1.27f - 0.11f * x;
        f.alpha = static_cast<int>(86.0f - 18.0f * x);
    }
}

void ObjBaseColour(TOUROU_BASE_DATA& b) {
    // Keeps a zero half out of the divisions below; the colour then stays as it was.
    if (b.half <= 0) return;
    // The colour climbs from (70, 23, 28) to (97, 43, 40) in the first half and returns in the
    // second. With half 10 and count 5 it is (83, 33, 34), the fractions being cut off.
    if (b.cnt < b.half) {
        const float x = static_cast<float>(b.cnt) / static_cast<float>(b.half);
        b.rgb[0] = static_cast<int>(70.0f + 27.0f * x);
        b.rgb[1] = static_cast<int>(23.0f + 20.0f * x);
        b.rgb[2] = static_cast<int>(28.0f + 12.0f * x);
    } else {
        const float x = static_cast<float>(b.cnt - b.half) / static_cast<float>(b.half);
        b.rgb[0] = static_cast<int>(97.0f - 27.0f * x);
        b.rgb[1] = static_cast<int>(43.0f - 20.0f * x);
        b.rgb[2] = static_cast<int>(40.0f - 12.0f * x);
    }
}

// The map-particle settings of one area row: kind 0 and kind 1.
void ObjFillPrm(EFF_OBJ_BUF_TBL& row) {
    // The settings follow from the area alone, so row.area has to be set before the call. Clearing
    // both records also zeroes the pad fields, which nothing below assigns.
    const int a = row.area;
    EFF_MAP_PART_PRM& p0 = row.prm[0];
    EFF_MAP_PART_PRM& p1 = row.prm[1];
    p0 = EFF_MAP_PART_PRM{};
    p1 = EFF_MAP_PART_PRM{};
    const auto set3 = [](float* out, float x, float y, float z) { out[0] = x, out[1] = y, out[2] = z; };
    switch (a) {
    case 6: set3(p0.size, 300, 30, 300); p0.land = 1; p0.count = 600; break;
    case 9: set3(p0.size, 170, 40, 110); p0.land = 10; p0.count = 600; break;
    case 10: set3(p0.size, 4, 10, 10); p0.land = 31; p0.count = 120; break;
    case 34: set3(p0.size, 100, 4, 35); p0.land = 45; p0.count = 400; break;
    case 35: set3(p0.size, 40, 4, 55); p0.land = 31; p0.count = 400; break;
    default: set3(p0.size, 88, 4, 8); p0.land = 52; p0.count = 400; break;
    }
    if (a == 10) set3(p0.wander, 0.2f, 0.1f, 0.2f);
    else set3(p0.wander, 0.28f, 0.1f, 0.28f);
    p0.wander_rate = 0.8f;
    p0.speed_rate = a == -1 ? 0.95f : 0.97f;
    if (a == 10) {
        set3(p0.vel_base, 0.35f, 0.65f, -0.2f);
        set3(p0.vel_range, 0.5f, 0.85f, 0.2f);
    } else if (a == 34) {
        set3(p0.vel_base, 0.098903f, 0.099934f, 0.5f);
        set3(p0.vel_range, 0.299999f, 0.1f, 0.499999f);
    } else {
        set3(p0.vel_base, 0.498903f, 0.099934f, -0.1f);
        set3(p0.vel_range, 0.499999f, 0.1f, 0.099999f);
    }
    if (a == 6) p0.size_base = 0.35f, p0.size_range = 0.150001f;
    else if (a == 10) p0.size_base = 0.22f, p0.size_range = 0.1f;
    else p0.size_base = 0.3f, p0.size_range = 0.200001f;
    p0.shrink = 1.0f;
    p0.fall_base = 0.1f;
    p0.fall_range = 0.02f;
    p0.rgb[0] = p0.rgb[1] = p0.rgb[2] = 255;
    if (a == 6) p0.alpha_base = 40, p0.alpha_range = 20;
    else if (a == 10) p0.alpha_base = 30, p0.alpha_range = 40;
    else p0.alpha_base = 32, p0.alpha_range = 32;

    // In kind 1 areas 34 and 35 and the fallback row end up with identical settings, as nothing
    // below tells them apart. In kind 0 they differ in box size and land height.
    const bool near_set = a == 6 || a == 9 || a == 10;  // the rest share the far values
    switch (a) {
    case 6: set3(p1.size, 190, 20, 190); p1.count = 240; break;
    case 9: set3(p1.size, 140, 10, 80); p1.count = 250; break;
    case 10: set3(p1.size, 35, 10, 200); p1.count = 150; break;
    default: set3(p1.size, 63, 10, 230); p1.count = 100; break;
    }
    p1.land = near_set ? 10.0f : 19.0f;
    set3(p1.wander, 0.2f, 0.04f, 0.2f);
    p1.wander_rate = 0.6f;
    p1.speed_rate = 0.97f;
    if (near_set) {
        set3(p1.vel_base, -0.02f, 0.4f, -0.02f);
        set3(p1.vel_range, 0.02f, 0.5f, 0.02f);
    } else {
        set3(p1.vel_base, -0.2f, -0.2f, -0.2f);
        set3(p1.vel_range, 0.2f, 0.2f, 0.2f);
    }
    p1.size_base = 9.99941f;
    p1.size_range = 4.49994f;
    p1.shrink = 0.999999f;
    p1.fall_base = near_set ? 0.1f : 0.12f;
    p1.fall_range = 0.02f;
    p1.rgb[0] = near_set ? 128 : 255;
    p1.rgb[1] = p1.rgb[2] = 128;
    if (a == 10) p1.alpha_base = 50, p1.alpha_range = 16;
    else p1.alpha_base = 18, p1.alpha_range = 18;
}

}  // namespace

// Has to run before the first registration, because the lists learn here how large their bodies
// are.
void EffectObjInit() {
    PartsDeformInit();
    SingleLinkListInit(&LightComeInList, sizeof(LIGHT_COME_IN_DATA));
    SingleLinkListInit(&WaterFlowList, sizeof(WATER_FLOW_DATA));
    SingleLinkListInit(&ModelAlphaChangeList, sizeof(MODEL_ALPHA_CHANGE_DATA));
    SingleLinkListInit(&TourouFreaList, sizeof(TOUROU_FREA_DATA));
    SingleLinkListInit(&TourouBaseList, sizeof(TOUROU_BASE_DATA));
}

// Every pointer obtained from the GetDataPtr functions is invalid afterwards. The models keep the
// last alpha, colours and texture shift that were written to them.
void EffectObjReleaseAll() {
    for (SINGLE_LINK_LIST* l : {&LightComeInList, &WaterFlowList, &ModelAlphaChangeList, &TourouFreaList, &TourouBaseList})
        SingleLinkListAllCellFree(l);
}

// Light shafts.

void EffectLightComeInRegist(SGDFILEHEADER* model, int buf_id, int kind) {
    if (model == nullptr) return;
    LIGHT_COME_IN_DATA s{};
    s.model = model;
    s.buf_id = buf_id;
    s.kind = kind;
    s.alpha_max = kind == 1 ? 160 : kind == 2 ? 100 : 105;
    // The colours are written only once the shaft is in the list, so a failed add leaves the model
    // as it was.
    if (SingleLinkListAddEnd(&LightComeInList, &s) != nullptr) ObjShaftColours(s);
}

void EffectLightComeInDeleteMapBuffId(int buf_id) {
    ObjRemoveIf<LIGHT_COME_IN_DATA>(LightComeInList,
                                 [&](const LIGHT_COME_IN_DATA& s) { return buf_id < 0 || s.buf_id == buf_id; });
}

LIGHT_COME_IN_DATA* EffectLightComeInGetDataPtr(SGDFILEHEADER* model) {
    return ObjFindModel<LIGHT_COME_IN_DATA>(LightComeInList, model);
}

float EffectLightComeInCalcAlphaRateCamDir(SGDFILEHEADER* model) {
    const float (*world)[4] = ObjModelWorld(model);
    // A rate of 0 for a model without a world matrix turns the shaft's alpha to 0.
    if (world == nullptr) return 0.0f;
    float pitch = 0.0f, cam_yaw = 0.0f, mdl_yaw = 0.0f;
    Vector2Rot(gra3dcamGetDirection(), &pitch, &cam_yaw);
    // With w at 0 the translation row of the matrix drops out, so the model's position cannot
    // affect its facing.
    const float ahead[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    float facing[4];
    sceVu0ApplyMatrix(facing, world, ahead);
    Vector2Rot(facing, &pitch, &mdl_yaw);
    float h = std::fabs(ObjPositive(cam_yaw) - ObjPositive(mdl_yaw));
    // Looking along and looking against the facing count the same, so a half turn can be dropped.
    // Yaws of 350 and 10 degrees differ by 340, which becomes 160 and rates |160 - 90| / 90 =
    // 0.78, just as their real difference of 20 degrees would.
    if (h > ObjkPi) h -= ObjkPi;
    return std::fabs(h - ObjkPi / 2.0f) / (ObjkPi / 2.0f);
}

float EffectLightComeInCalcAlphaRateCamDist(SGDFILEHEADER* model) {
    const float (*world)[4] = ObjModelWorld(model);
    if (world == nullptr) return 0.0f;
    const float* cam = gra3dcamGetPosition();
    const float dx = world[3][0] - cam[0], dy = world[3][1] - cam[1], dz = world[3][2] - cam[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d < 20.0f) return 0.0f;
    if (d < 100.0f) return (d - 20.0f) / 80.0f;
    return 1.0f;
}

// Nothing here walks the shaft list, so a shaft scrolls and fades only when a caller passes it in,
// and its scroll speed is per call.
void EffectLightComeInExecOne(LIGHT_COME_IN_DATA* shaft, int near_fade) {
    if (shaft == nullptr) return;
    float du = 0.0014f, dv = -0.0006f;
    if (shaft->kind == 1) du = -0.0004f, dv = -0.0003f;
    else if (shaft->kind == 2) du = -0.0005f, dv = -0.0008f;
    ObjScrollWrap(shaft->model, &shaft->scroll_u, &shaft->scroll_v, du, dv);
    float rate = EffectLightComeInCalcAlphaRateCamDir(shaft->model);
    // The smaller rate wins and the two are not multiplied: a kind 1 shaft with 0.8 by angle and
    // 0.5 by distance gets 160 x 0.5 = 80.
    if (near_fade == 1) rate = std::fmin(rate, EffectLightComeInCalcAlphaRateCamDist(shaft->model));
    if (shaft->model == nullptr) return;
    gra3dSetSGDMaterialAlpha(shaft->model, static_cast<uint8_t>(static_cast<int>(shaft->alpha_max * rate)));
    ObjShaftColours(*shaft);
}

// Water flows.

void EffectWaterFlowRegist(SGDFILEHEADER* model, int buf_id, int row) {
    if (model == nullptr) return;
    WATER_FLOW_DATA w{};
    w.model = model;
    w.buf_id = buf_id;
    // Stored unchecked; EffectWaterFlowGetMoveDat replaces a row outside the table at each use.
    w.row = row;
    // A random start angle between -pi and pi keeps flows that are registered together from
    // pulsing in step.
    w.ang = (ObjRand01() - 0.5f) * 2.0f * ObjkPi;
    if (SingleLinkListAddEnd(&WaterFlowList, &w) != nullptr)
        gra3dSetSGDMaterialAlpha(model, static_cast<uint8_t>(ObjWaterFlowAlpha(w, false)));
}

void EffectWaterFlowDelete(int buf_id) {
    ObjRemoveIf<WATER_FLOW_DATA>(WaterFlowList, [&](const WATER_FLOW_DATA& w) { return buf_id < 0 || w.buf_id == buf_id; });
}

const int32_t* EffectWaterFlowGetMoveDat(int row) {
    return water_flow_move_dat[row >= 0 && row < 12 ? row : 0];
}

void EffectWaterFlowExec() { ObjForEach<WATER_FLOW_DATA>(WaterFlowList, ObjWaterFlowStep); }

// Model alpha ramps.

void EffectModelAlphaChangeRegist(SGDFILEHEADER* model, int id) {
    if (model == nullptr) return;
    // The frame count starts at 0, so the entry is idle and the model keeps its own alpha until
    // EffectModelAlphaChangeReq names its id.
    MODEL_ALPHA_CHANGE_DATA m{};
    m.model = model;
    m.id = id;
    SingleLinkListAddEnd(&ModelAlphaChangeList, &m);
}

// Restarts every registration that has the id, even in the middle of a ramp, and shows the from
// alpha at once. With frames at 0 or below nothing more happens, as such a ramp counts as idle.
void EffectModelAlphaChangeReq(int id, int from, int to, int frames) {
    ObjForEach<MODEL_ALPHA_CHANGE_DATA>(ModelAlphaChangeList, [&](MODEL_ALPHA_CHANGE_DATA& m) {
        if (m.id != id) return;
        m.from = from;
        m.to = to;
        m.frames = frames;
        m.cnt = 0;
        if (m.model != nullptr) gra3dSetSGDMaterialAlpha(m.model, static_cast<uint8_t>(from));
    });
}

void EffectModelAlphaChangeDelete(int id) {
    ObjRemoveIf<MODEL_ALPHA_CHANGE_DATA>(ModelAlphaChangeList,
                                      [&](const MODEL_ALPHA_CHANGE_DATA& m) { return id < 0 || m.id == id; });
}

void EffectModelAlphaChangeDeleteGroup(int group) {
    // Ids are grouped by thousands, so 3000 to 3999 form group 3. A negative group does not clear
    // the whole list, unlike a negative id in the other deletes.
    ObjRemoveIf<MODEL_ALPHA_CHANGE_DATA>(ModelAlphaChangeList,
                                      [&](const MODEL_ALPHA_CHANGE_DATA& m) { return m.id / 1000 == group; });
}

void EffectModelAlphaChangeExec() {
    ObjForEach<MODEL_ALPHA_CHANGE_DATA>(ModelAlphaChangeList, [](MODEL_ALPHA_CHANGE_DATA& m) {
        if (m.frames <= 0) return;
        // Evaluated before the count moves, so a ramp takes frames + 1 steps and ends exactly on
        // its target. From 0 to 128 in 4 frames the alphas are 0, 32, 64, 96 and 128; then frames
        // returns to 0 and the model holds the last one.
        const int alpha = static_cast<int>(static_cast<float>(m.cnt) / static_cast<float>(m.frames) *
                                               static_cast<float>(m.to - m.from) +
                                           static_cast<float>(m.from));
        if (m.model != nullptr) gra3dSetSGDMaterialAlpha(m.model, static_cast<uint8_t>(alpha));
        if (m.cnt < m.frames) {
            ++m.cnt;
        } else {
            m.frames = 0;
            m.cnt = 0;
        }
    });
}

// Stone lanterns.

void EffectTourouFreaRegist(SGDFILEHEADER* model, int id) {
    if (model == nullptr) return;
    TOUROU_FREA_DATA f{};
    f.model = model;
    f.id = id;
    f.half = 34;
    // Random starting counts keep lanterns that are registered together from flickering in step.
    f.cnt = static_cast<int>(34.0f * ObjRand01());
    f.flame_cnt = static_cast<int>(149.0f * ObjRand01());
    ObjFlareValues(f);
    SingleLinkListAddEnd(&TourouFreaList, &f);
}

void EffectTourouFreaDelete(int id) {
    ObjRemoveIf<TOUROU_FREA_DATA>(TourouFreaList, [&](const TOUROU_FREA_DATA& f) { return id < 0 || f.id == id; });
}

TOUROU_FREA_DATA* EffectTourouFreaGetDataPtr(SGDFILEHEADER* model) {
    return ObjFindModel<TOUROU_FREA_DATA>(TourouFreaList, model);
}

// Only the struct changes, not the model; the scales and alpha are there for whoever reads them
// through EffectTourouFreaGetDataPtr. The flare repeats every 68 calls and flame_cnt every 150,
// independently of each other.
void EffectTourouFreaExecOne(TOUROU_FREA_DATA* f) {
    if (f == nullptr) return;
    if (++f->cnt >= 68) f->cnt = 0;
    ObjFlareValues(*f);
    if (++f->flame_cnt > 149) f->flame_cnt = 0;
}

void EffectTourouBaseRegist(SGDFILEHEADER* model, int id) {
    if (model == nullptr) return;
    TOUROU_BASE_DATA b{};
    b.model = model;
    b.id = id;
    // The added 3 keeps the half above zero, which ObjBaseColour needs for its division.
    b.half = 3 + static_cast<int>(34.0f * ObjRand01());
    b.cnt = static_cast<int>(static_cast<float>(b.half) * ObjRand01());
    b.alpha = 186;
    ObjBaseColour(b);
    SingleLinkListAddEnd(&TourouBaseList, &b);
}

void EffectTourouBaseDelete(int id) {
    ObjRemoveIf<TOUROU_BASE_DATA>(TourouBaseList, [&](const TOUROU_BASE_DATA& b) { return id < 0 || b.id == id; });
}

TOUROU_BASE_DATA* EffectTourouBaseGetDataPtr(SGDFILEHEADER* model) {
    return ObjFindModel<TOUROU_BASE_DATA>(TourouBaseList, model);
}

void EffectTourouBaseExecOne(TOUROU_BASE_DATA* b) {
    if (b == nullptr) return;
    // A new length is drawn only at the end of a cycle, where the count is 0 and the colour is
    // (70, 23, 28) whatever the half, so the change of tempo causes no jump. With half 10 the
    // count runs from 0 to 19.
    if (++b->cnt >= 2 * b->half) {
        b->cnt = 0;
        b->half = 3 + static_cast<int>(34.0f * ObjRand01());
    }
    ObjBaseColour(*b);
}

// The buffer table.

void EffObjBufTblInit() {
    eff_obj_buf_cur = -1;
    for (int i = 0; i < EFF_OBJ_BUF_ROWS; ++i) {
        EFF_OBJ_BUF_TBL& row = eff_obj_buf_tbl[i];
        row.area = ObjkBufAreas[i];
        row.file = ObjkBufFiles[i];
        // Cleared without being freed, so a second Init has to come after EffObjBufTblRelease or
        // the earlier buffers are lost.
        row.scl = nullptr;
        row.scl_size = 0;
        ObjFillPrm(row);
        // The settings are complete by now, so a row whose file is absent, empty or gets no memory
        // still supplies them, with scl left null.
        if (row.file < 0) continue;
        const int size = GetFileSize(row.file);
        if (size <= 0) continue;
        void* buf = heapCtrlMalloc(GetSystemHeapWrkP(), size, 0, 0, 0);
        if (buf == nullptr) continue;
        row.scl = static_cast<EFF_MAP_SCL*>(buf);
        row.scl_size = size;
        // This queues the read, so the box data must not be used before EffObjIsLoadEnd returns 1.
        LoadReq(row.file, buf);
    }
}

// The box files go but the particle settings stay in their rows. As scl is nulled, a repeated call
// frees nothing twice.
void EffObjBufTblRelease() {
    for (EFF_OBJ_BUF_TBL& row : eff_obj_buf_tbl) {
        if (row.scl != nullptr) heapCtrlFree(GetSystemHeapWrkP(), row.scl, 0, 0, 0);
        row.scl = nullptr;
        row.scl_size = 0;
    }
    eff_obj_buf_cur = -1;
}

// The loader is asked without naming a file, so the answer is not tied to the box files alone.
int EffObjIsLoadEnd() { return IsLoadEndAll() ? 1 : 0; }

int EffObjBufTblFind(int area) {
    // The last row is left out, so a search for -1 fails and does not return the fallback row.
    for (int i = 0; i < EFF_OBJ_BUF_ROWS - 1; ++i)
        if (ObjkBufAreas[i] == area) return i;
    return -1;
}

void EffObjBufTblSelect(int area) { eff_obj_buf_cur = EffObjBufTblFind(area); }

EFF_OBJ_BUF_TBL* EffObjBufTblGet() {
    // The index is a global that other code can write, so it is checked before use; anything
    // outside 0 to 4 gives the fallback row and the result is never null.
    const bool listed = eff_obj_buf_cur >= 0 && eff_obj_buf_cur < EFF_OBJ_BUF_ROWS - 1;
    return &eff_obj_buf_tbl[listed ? eff_obj_buf_cur : EFF_OBJ_BUF_ROWS - 1];
}
