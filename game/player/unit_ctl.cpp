/*
 * Turns points and stick input into yaws and direction numbers. The geometry functions build on
 * GetTrgtRotY, whose arctangent of x over z sets the yaw convention that the sight checks and ring
 * positions follow. For input, ReadStick maps a stick kind and the control options to a pair of
 * values centred on 128, StickRot makes a yaw or UNIT_NO_ROT of them, and Dir8 cuts that yaw into
 * eight sectors. GetDirTrg does not use this path: it asks the mouse, the pad trigger or the
 * stick's hold count.
 */
#include "game/player/unit_ctl.h"

#include "game/effect/effect_geom.h"

#include <algorithm>
#include <cmath>

#include "game/common/utility.h"
#include "game/player/player_internal.h"
#include "game/graph3d/gra3d.h"
#include "game/outgame/option.h"
#include "game/system/mouse_action.h"
#include "game/system/pad_wrk.h"

using namespace PlayerInternal;

namespace {

// Measured in stick units from the centre, where a full push along one axis is about 127.
constexpr float kDeadZone = 50.0f;
constexpr float kViewDist = 300.0f;

// The d-pad pressure as one stick half: 0 below 2, 127 at 48 and above.
int PressureDeflection(int p) {
    if (p < 2) return 0;
    // The two ends meet the limits exactly: 2 gives (254 - 254) / 46 = 0 and 48 gives (6096 - 254)
    // / 46 = 127.
    return (std::min(p, 48) * 127 - 254) / 46;
}

// Pressure indices of the pad layer: 0 right, 1 left, 2 up, 3 down.
int Pressure(int i) { return PadGetPressure(i, 0); }

uint8_t Axis(int i) { return uint8_t(PadGetAnalogRaw(i, 0)); }

// Reads the stick of a kind; false when the kind reads nothing. For kinds 0
// and 1 y reads 0.
bool ReadStick(int kind, int* x, int* y) {
    const OPTION_WRK* opt = GetOptionWrk();
    switch (kind) {
    case STICK_FILM_L:
    case STICK_FILM_R:
        if (opt->change_film != 0) *x = Axis(opt->analog_stick == 0 ? 2 : 0);
        else *x = uint8_t(Pressure(1) / 2 + Pressure(0) / 2 - 128);
        *y = 0;
        return true;
    case STICK_WALK:
        *x = Axis(2);
        *y = Axis(3);
        return true;
    case STICK_LOOK:
        *x = Axis(0);
        *y = Axis(1);
        return true;
    case STICK_AIM:
        if (opt->change_film == 1) {
            *x = 128 - PressureDeflection(Pressure(1)) + PressureDeflection(Pressure(0));
            *y = 128 - PressureDeflection(Pressure(2)) + PressureDeflection(Pressure(3));
        } else {
            // Aiming and finder walking test analog_stick the opposite way round, so the two kinds
            // read different axis pairs under either setting.
            const int first = opt->analog_stick == 0 ? 2 : 0;
            *x = Axis(first);
            *y = Axis(first + 1);
        }
        // The flip turns the resting value 128 into 127, one step off centre, which the dead zone
        // absorbs.
        if (opt->point_of_view == 1) *y = 255 - *y;
        return true;
    case STICK_FINDER_WALK: {
        const int first = opt->analog_stick == 0 ? 0 : 2;
        *x = Axis(first);
        *y = Axis(first + 1);
        return true;
    }
    default: return false;
    }
}

// The stick's yaw, or UNIT_NO_ROT inside the dead zone or for a kind that
// reads nothing.
float StickRot(int kind) {
    int x = 128, y = 128;
    if (!ReadStick(kind, &x, &y)) return UNIT_NO_ROT;
    const float u = float(x - 128);
    // Film kinds have no vertical part, so v is fixed at 127. Their length therefore stays above
    // the dead zone and their yaw within about a quarter pi of 0. For the other kinds, y falls as
    // the stick goes up, and 127 - y makes up yaw 0.
    const float v = (kind == STICK_FILM_L || kind == STICK_FILM_R) ? 127.0f : float(127 - y);
    if (std::sqrt(u * u + v * v) < kDeadZone) return UNIT_NO_ROT;
    return Wrap(g3dAtan2f(u, v));
}

// Adding pi keeps the value positive for truncation, and pi / 8 centres the sectors on their
// directions. Yaw pi / 2 gives 6.5, cut to 6, then (6 + 4) % 8 = 2; both -pi and pi end up as 4.
int Dir8(float rot) { return (int(std::trunc((rot + kPi + kPi / 8.0f) / (kPi / 4.0f))) % 8 + 4) % 8; }

// The stick's direction code with a hold count of exactly 1.
bool StickDirFresh(int stick, int code) {
    return PadGetStickByte(stick, 0, 0) == code && PadGetStickWord(stick, 0, 0) == 1;
}

}  // namespace

void UnitGetTrgtRot(const float* pos, const float* target, float* rot_out, int flags) {
    // The output is cleared before the points are read, so rot_out must not overlap pos or target.
    rot_out[0] = rot_out[1] = rot_out[2] = 0.0f;
    const float dx = target[0] - pos[0], dy = target[1] - pos[1], dz = target[2] - pos[2];
    // A target with a larger y gives a negative pitch: 10 higher and 10 away is -pi / 4.
    if (flags & 1) rot_out[0] = Wrap(g3dAtan2f(-dy, std::sqrt(dx * dx + dz * dz)));
    if (flags & 2) rot_out[1] = Wrap(g3dAtan2f(dx, dz));
}

float GetTrgtRotY(const float* pos, const float* target) {
    return g3dAtan2f(target[0] - pos[0], target[2] - pos[2]);
}

int RotRngChk(const float* pos, const float* target, float rot, float range) {
    return std::fabs(Wrap(GetTrgtRotY(pos, target) - rot)) <= range ? 1 : 0;
}

int OutSightChk(const float* pos, const float* viewer, float rot, float fov, float dist) {
    // A dist of 0 switches the range test off. Height is ignored, and a point exactly at dist
    // still counts as within range.
    if (dist != 0.0f && GetLength2D(pos[0] - viewer[0], pos[2] - viewer[2]) > dist) return 1;
    const float d = Wrap(GetTrgtRotY(viewer, pos) - rot);
    return fov / 2.0f < std::fabs(d) ? 1 : 0;
}

void GetMidPos(float* out, const float* a, const float* b) {
    for (int i = 0; i < 3; ++i) out[i] = (a[i] + b[i]) * 0.5f;
    out[3] = 1.0f;
}

float GetLength2D(float a, float b) { return std::sqrt(a * a + b * b); }

int ConvertRot2Dir(float rot, int kind) {
    switch (kind) {
    // The same scheme as Dir8 with quarter turns: yaw pi / 2 gives 3.5, cut to 3, then (3 + 2) % 4
    // = 1.
    case 0: return (int(std::trunc((rot + kPi + kPi / 4.0f) / (kPi / 2.0f))) % 4 + 2) % 4;
    case 1: return Dir8(rot);
    case 2: return int(std::trunc((rot + kPi + kPi / 2.0f) / kPi)) % 2 == 1 ? 0 : 1;
    default: return rot < 0.0f ? 1 : 0;
    }
}

void GetRndRingPos(float* out, const float* centre, float outer, float inner) {
    // The radius is drawn directly, not weighted by area. Height and the fourth component come
    // from centre, which must therefore hold four floats.
    const float radius = inner + GetRandValF(outer - inner);
    const float angle = GetRandValF(2.0f * kPi) - kPi;
    out[0] = centre[0] + std::sin(angle) * radius;
    out[1] = centre[1];
    out[2] = centre[2] + std::cos(angle) * radius;
    out[3] = centre[3];
}

int IsPosInView(const float* pos) {
    const float* cam = gra3dcamGetPosition();
    const float* target = gra3dcamGetTarget();
    if (GetLength2D(pos[0] - cam[0], pos[2] - cam[2]) > kViewDist) return 0;
    // Points more than a quarter turn off the camera's yaw are dropped before projection, because
    // a point behind the camera can still project to coordinates inside the screen.
    if (std::fabs(Wrap(GetTrgtRotY(cam, pos) - GetTrgtRotY(cam, target))) > kPi / 2.0f) return 0;
    float x = 0.0f, y = 0.0f;
    WorldToScreenPos(pos, &x, &y);
    return x >= 0.0f && x <= 640.0f && y >= 0.0f && y <= 448.0f ? 1 : 0;
}

void GetStickRaw(int kind, uint8_t* x, uint8_t* y) {
    int sx = 128, sy = 128;
    if (!ReadStick(kind, &sx, &sy)) return;
    *x = uint8_t(sx);
    *y = uint8_t(sy);
}

float GetStickRot(int kind) { return StickRot(kind); }

int GetStickDir8(int kind) {
    const float rot = StickRot(kind);
    // The exact float comparison works because StickRot returns the constant itself, and 10 lies
    // outside the range of a wrapped angle.
    return rot == UNIT_NO_ROT ? UNIT_NO_DIR : Dir8(rot);
}

int GetDirTrg(int kind) {
    const OPTION_WRK* opt = GetOptionWrk();
    switch (kind) {
    case STICK_FILM_L:
    case STICK_FILM_R:
        // The mouse is asked first, so its press counts whichever way change_film is set.
        if (Vantor_MouseActionFilmTrg(kind)) return 1;
        if (opt->change_film == 0) return CheckPadTrgPlaySe(kind == 0 ? PAD_LEFT : PAD_RIGHT, -1, 0) ? 1 : 0;
        // Codes 6 and 2 are left and right in the numbering of Dir8.
        return StickDirFresh(opt->analog_stick != 0 ? 1 : 0, kind == 0 ? 6 : 2) ? 1 : 0;
    case STICK_NONE: return StickDirFresh(0, 4) ? 1 : 0;
    default: return 0;
    }
}
