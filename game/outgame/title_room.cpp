/*
 * Shows a game room behind the title, with a camera gliding between two points, and looks after
 * the title music. pre_TitleRoom_Mode measures the time and hands it to TitleRoomFrame, which
 * takes the room through loading, starting and shown, releases it for another scene, a movie or a
 * reload, and moves the camera; TitleRoomDrawBackdrop draws only a shown room. The functions share
 * title_room and the shot list, while the scenes live in the configuration, so framing a view
 * writes there. end_TitleRoom_Mode has to be called until it returns 1.
 */
#include "game/outgame/title_room.h"

#include "game/2d/g2d_draw.h"
#include "game/effect/effect.h"
#include "game/effect/effect_pass.h"
#include "game/effect/effect_scr.h"
#include "game/effect/effect_sora.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_movie.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapDraw.h"
#include "game/map/MapFog.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/map/MapRoomFile.h"
#include "game/map/RegDat.h"
#include "game/outgame/title_menu.h"
#include "game/player/player.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_rand.h"
#include "vantor/vantor_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kAttractPhase = 16;
// Seconds. A longer frame counts as this much, so after a stall the fade and the camera carry on
// smoothly instead of jumping.
constexpr double kMaxStep = 0.1;
constexpr float kDefaultRoomSize = 300.0f;
constexpr float kDefaultShotFov = 51.5662f;
constexpr float kFloorFov = 50.0f;
constexpr float kCaptureDistance = 300.0f;
constexpr int kMusicFadeFrames = 10;
constexpr int kMusicSwitchFrames = 30;
constexpr int kFloorGrid = 12;
constexpr float kPi = 3.14159265358979f;
// The section word counts of the room cameras read here: a fixed camera
// {type, eye, target, field of view} and a special camera of four views.
constexpr uint32_t kFixedCameraBytes = 10 * 4;
constexpr uint32_t kSpecialCameraBytes = 40 * 4;
constexpr int kFixedCameraKind = 1;
constexpr int kSpecialCameraKind = 9;

enum : int { kMotionPingpong = 0, kMotionLoop = 1, kMotionOnce = 2 };
enum : int { kRoomNone = 0, kRoomLoading = 1, kRoomStarting = 2, kRoomShown = 3 };

// Lives on between visits to the title: init_TitleRoom_Mode resets most of it but leaves the
// generator, hold and pause as they were.
struct TITLE_ROOM {
    int32_t active;
    int32_t leaving;
    int32_t state;
    int32_t scene;
    // Set once a scene has been chosen: the first visit may take any candidate, later ones avoid
    // the scene shown last.
    int32_t picked;
    // 1 while the shown room fades to black on its way to the next scene.
    int32_t change;
    // Stops the automatic change of scene; TitleRoomShowScene still switches.
    int32_t hold;
    uint64_t rng;
    int32_t area;
    int32_t night;
    int32_t floor;
    int32_t reload;
    // The area whose loading ended without a usable room, or -1. It is not tried again until a
    // reload or the next visit, which prevents an endless cycle of loading and failing.
    int32_t failed;
    int32_t movie;
    // 0 is black, 1 is the room at its configured dimming; it moves by 1 per second.
    float fade;
    // Seconds along the camera path, counted on through all passes; it stands still while paused,
    // flying or previewing.
    double clock;
    int32_t paused;
    // 0 or 1 pins the camera to the path's first or second point; -1 lets the path run.
    int32_t preview;
    int32_t fly;
    float fly_eye[3];
    float fly_yaw;
    float fly_pitch;
    float room_size;
    uint64_t last_counter;  // 0: none yet
    // The track last found on the player or started here; 0 until one has been seen during this
    // visit.
    int32_t music_file;
    int32_t music_volume;
};

TITLE_ROOM title_room = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0.0f, 0.0, 0, -1, 0,
                         {0, 0, 0}, 0.0f, 0.0f, kDefaultRoomSize, 0, 0, 0};

TITLE_ROOM_SHOT title_room_shot[TITLE_ROOM_SHOTS_MAX];
int title_room_shot_num = 0;
int title_room_shot_cur = -1;

uint64_t (*title_room_counter)() = nullptr;

Vantor_ConfigTitle& Cfg() { return vantor_config.title; }

// The count comes from the configuration, so it is clamped to keep every index inside the scenes
// array.
int SceneCount() { return std::clamp(Cfg().scene_count, 0, int(VANTOR_TITLE_SCENES_MAX)); }

Vantor_ConfigTitleScene* Scene(int i) { return i >= 0 && i < SceneCount() ? &Cfg().scenes[i] : nullptr; }

Vantor_ConfigTitleScene* CurScene() { return Scene(title_room.scene); }

// A night setting on a room without a night counts as day. StartLoading and the later comparisons
// both go through here, so such a scene still matches its loaded room and is not released again.
int SceneNight(const Vantor_ConfigTitleScene& s) { return TitleRoomHasNight(s.room) && s.night ? 1 : 0; }

bool Candidate(const Vantor_ConfigTitleScene& s) { return s.enabled && TitleRoomIsOnDisc(s.room); }

int CandidateCount() {
    int n = 0;
    for (int i = 0; i < SceneCount(); ++i) n += Candidate(Cfg().scenes[i]) ? 1 : 0;
    return n;
}

// A true result also proves that CurScene is not null; TitleRoomFrame and TitleRoomHidesTitleArt
// use the scene on the strength of that.
bool BackdropOn() {
    const Vantor_ConfigTitleScene* s = CurScene();
    return Cfg().backdrop == 1 && s && TitleRoomIsOnDisc(s->room);
}

bool Shown() { return title_room.active && title_room.state == kRoomShown; }

// Whether the scene's room is the one shown now.
bool RoomShownFor(const Vantor_ConfigTitleScene& s) {
    return Shown() && s.room == title_room.area && SceneNight(s) == title_room.night;
}

bool PhaseOnPath(int phase) {
    // Goes from the deepest phase up to the root, so a phase also counts while one of its children
    // is the leaf.
    for (const GPHASE_NODE* n = GetGPhaseCtrl()->leaf; n; n = n->parent)
        if (n->phase == phase) return true;
    return false;
}

bool MovieRuns() { return PhaseOnPath(kAttractPhase) || IsMoviePhase(); }

// Loads still running that a release must wait for; steps the room loader
// while one is pending.
bool LoadsRunning() {
    file_cache.PollAll();
    if (MapLoadCheckLoadNow()) {
        MapLoadWaitMain();
        return true;
    }
    return !IsLoadEndAll();
}

void Copy3(float* out, const float* in) { std::memcpy(out, in, 3 * sizeof(float)); }

// Compares exactly, without a tolerance: only shots that repeat the same numbers are the same.
bool SameShot(const TITLE_ROOM_SHOT& a, const TITLE_ROOM_SHOT& b) {
    return std::memcmp(a.eye, b.eye, sizeof a.eye) == 0 && std::memcmp(a.target, b.target, sizeof a.target) == 0 &&
           a.fov == b.fov;
}

void AddShot(const float* words, const float* offset) {
    // Shots beyond the table's size are dropped silently.
    if (title_room_shot_num >= TITLE_ROOM_SHOTS_MAX) return;
    TITLE_ROOM_SHOT s;
    for (int k = 0; k < 3; ++k) {
        s.eye[k] = words[k] + offset[k];
        s.target[k] = words[3 + k] + offset[k];
    }
    const float fov = words[6];
    // The record holds radians and the scenes hold degrees: 0.9 becomes about 51.6. Values outside
    // 0.05 to 3, which cannot be a sensible view, take the default.
    s.fov = fov >= 0.05f && fov <= 3.0f ? fov * 180.0f / kPi : kDefaultShotFov;
    for (int i = 0; i < title_room_shot_num; ++i)
        if (SameShot(title_room_shot[i], s)) return;
    title_room_shot[title_room_shot_num++] = s;
}

// The section of a rectangle when it holds at least `bytes`; else logged.
const REG_DAT_ST* CameraSection(int slot, const REG_DAT_VEC* v, uint32_t bytes) {
    // A negative index means no section. The size is checked before callers read words at fixed
    // places, so a short record is skipped rather than read past its end.
    const REG_DAT_ST* st = v->st >= 0 ? RegDatGetStPtr(slot, v->st) : nullptr;
    if (st == nullptr || st->size < bytes) {
        Vantor_LogPrintf("[title] room: camera record %d of region %d skipped (%u bytes)\n", v->st, slot,
                         st ? unsigned(st->size) : 0u);
        return nullptr;
    }
    return st;
}

int32_t Word(const REG_DAT_ST* st, int i) {
    int32_t w;
    // Copied bytewise, so neither alignment nor the real type of the record matters.
    std::memcpy(&w, reinterpret_cast<const uint8_t*>(st) + 4 * i, sizeof w);
    return w;
}

void Words(float* out, const REG_DAT_ST* st, int first, int count) {
    std::memcpy(out, reinterpret_cast<const uint8_t*>(st) + 4 * first, 4 * size_t(count));
}

void SetBothPoints(Vantor_ConfigTitleScene& s, const float* eye, const float* a_target, const float* b_target,
                   float fov) {
    Copy3(s.a_eye, eye);
    Copy3(s.b_eye, eye);
    Copy3(s.a_target, a_target);
    Copy3(s.b_target, b_target);
    s.a_fov = s.b_fov = fov;
    s.camera_set = 1;
}

// Prefers the first shot found in the room's own records and samples the floor only when there is
// none. The room must be up and TitleRoomCollectShots must have run for it.
void FrameAuto(int scene) {
    if (title_room_shot_num > 0) TitleRoomFrameFromShot(scene, 0);
    else TitleRoomFrameFromFloor(scene);
}

void LogScene(int scene) {
    const Vantor_ConfigTitleScene* s = Scene(scene);
    Vantor_LogPrintf("[title] room: scene %d, %s\n", scene, s ? s->name : "");
}

// Switches to a scene: change, clock and preview cleared, framed at once
// when its room is already up and it has no camera.
void SwitchScene(int scene) {
    // Only the scene number changes here. If the new scene wants another room, the next
    // TitleRoomFrame sees the mismatch, releases the old room and loads the new one; with the same
    // room the picture simply fades back in.
    title_room.scene = scene;
    title_room.change = 0;
    title_room.clock = 0.0;
    title_room.preview = -1;
    LogScene(scene);
    Vantor_ConfigTitleScene* s = Scene(scene);
    if (s && RoomShownFor(*s) && !s->camera_set) FrameAuto(scene);
}

// Centres the stick on 128 and cuts a dead zone of 0.2, then stretches the rest so that movement
// starts from 0 instead of jumping: 192 gives 0.504 and then 0.38, while 150 gives 0.
float Axis(uint8_t raw) {
    const float d = (float(raw) - 128.0f) / 127.0f;
    const float a = std::fabs(d);
    if (a <= 0.2f) return 0.0f;
    return std::copysign((a - 0.2f) / 0.8f, d);
}

// Unit view direction. Yaw 0 looks along +z, and since y grows downwards a positive pitch gives a
// negative y.
void FlyDirection(float* d) {
    d[0] = std::sin(title_room.fly_yaw) * std::cos(title_room.fly_pitch);
    d[1] = -std::sin(title_room.fly_pitch);
    d[2] = std::cos(title_room.fly_yaw) * std::cos(title_room.fly_pitch);
}

void FlyStep(double dt) {
    PAD_WRK& pad = pad_wrk[0];
    // A quarter of the room's largest side per second, so small and large rooms feel alike; R2
    // makes it four times faster and L2 four times slower.
    float speed = title_room.room_size * 0.25f;
    if (pad.held & PAD_R2) speed *= 4.0f;
    if (pad.held & PAD_L2) speed *= 0.25f;
    const float t = float(dt);
    title_room.fly_yaw += Axis(pad.analog[0]) * 1.8f * t;
    // The limit of 1.5 radians stays just short of straight up or down, where yaw would lose its
    // meaning.
    title_room.fly_pitch = std::clamp(title_room.fly_pitch - Axis(pad.analog[1]) * 1.4f * t, -1.5f, 1.5f);
    const float f = -Axis(pad.analog[3]), s = Axis(pad.analog[2]);
    float d[3];
    FlyDirection(d);
    // The sideways direction ignores pitch, so strafing stays level even when the view is tilted.
    const float r[3] = {std::cos(title_room.fly_yaw), 0.0f, -std::sin(title_room.fly_yaw)};
    for (int k = 0; k < 3; ++k) title_room.fly_eye[k] += (d[k] * f + r[k] * s) * speed * t;
    if (pad.held & PAD_R1) title_room.fly_eye[1] -= speed * t;
    if (pad.held & PAD_L1) title_room.fly_eye[1] += speed * t;
    // The buttons are used up here, so whatever reads this pad later in the frame does not react
    // to the flight controls. The sticks are left as they are.
    pad.held = 0;
    pad.pressed = 0;
}

void CameraStep(double dt) {
    const Vantor_ConfigTitleScene* s = CurScene();
    if (s == nullptr) return;
    float eye[4] = {0, 0, 0, 1}, target[4] = {0, 0, 0, 1}, fov;
    if (title_room.fly) {
        FlyStep(dt);
        float d[3];
        FlyDirection(d);
        for (int k = 0; k < 3; ++k) {
            eye[k] = title_room.fly_eye[k];
            target[k] = eye[k] + kCaptureDistance * d[k];
        }
        // Flying has no place on the path, so it takes the mean of the two fields of view.
        fov = (s->a_fov + s->b_fov) * 0.5f;
    } else {
        // A preview pins the path to one end and overrides the clock; 0 is point a and 1 is point
        // b. Eye, target and field of view are then all blended with the same t.
        const float t = title_room.preview == 0   ? 0.0f
                        : title_room.preview == 1 ? 1.0f
                                                  : TitleRoomPathPosition(*s, title_room.clock);
        for (int k = 0; k < 3; ++k) {
            eye[k] = s->a_eye[k] + (s->b_eye[k] - s->a_eye[k]) * t;
            target[k] = s->a_target[k] + (s->b_target[k] - s->a_target[k]) * t;
        }
        fov = s->a_fov + (s->b_fov - s->a_fov) * t;
    }
    // Scenes keep degrees, the camera takes radians.
    gra3dcamSetFov(fov * kPi / 180.0f);
    gra3dcamSetRoll(0.0f);
    gra3dcamSetPosition(eye);
    gra3dcamSetTarget(target, 1);
    gra3dApplyCamera(nullptr, 1, 1);
    IngameSndListenerSet(0);
}

void StartLoading(const Vantor_ConfigTitleScene& s) {
    // These record what is being loaded. TitleRoomFrame compares them with the current scene to
    // decide whether the room must go, so they must be set before the state leaves kRoomNone.
    title_room.area = s.room;
    title_room.night = SceneNight(s);
    title_room.floor = 0;
    title_room.fade = 0.0f;
    title_room.state = kRoomLoading;
    Vantor_LogPrintf("[title] room: loading area %d (%s%s)\n", s.room, title_room_code[s.room],
                     title_room.night ? ", night" : "");
    IngameInit();
    if (PlyrGetCurWrk() == nullptr) PlyrSetCurrent(0);
}

ModelObject* RoomModel(const MAP_ROOM_DAT* r) {
    return r && r->model.manager ? r->model.manager->GetObject() : nullptr;
}

// The room model's bounding box in the world: minimum and maximum.
bool RoomBox(float* lo, float* hi) {
    MAP_ROOM_DAT* r = MapLoadGetFreeMemAddr(0);
    ModelObject* model = RoomModel(r);
    if (model == nullptr) return false;
    float corners[8][4] = {};
    model->GetBoundingBox(corners);
    float offset[4];
    MapLoadGetOffsetVector(offset, 0);
    for (int k = 0; k < 3; ++k) {
        // Starts from the first corner rather than from zero, so a room far from the origin does
        // not get a box stretched to it. The offset is added last because the corners are in the
        // room's own coordinates.
        lo[k] = hi[k] = corners[0][k];
        for (const auto& c : corners) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
        lo[k] += offset[k];
        hi[k] += offset[k];
    }
    return true;
}

void RoomUp() {
    MAP_ROOM_DAT* r = MapLoadGetFreeMemAddr(0);
    title_room.floor = 0;
    // The first slot in use decides the floor; if it has no header the floor stays 0.
    for (int8_t slot : r->reg_list) {
        if (slot < 0) continue;
        if (const REG_DAT_HEAD* head = RegDatGetTopAddr(slot)) title_room.floor = head->floor;
        break;
    }
    DoorStatApply();
    float lo[3], hi[3];
    title_room.room_size = kDefaultRoomSize;
    if (RoomBox(lo, hi)) {
        const float extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
        // A missing or nearly flat box keeps the default size, so that the flying speed never
        // falls to almost nothing.
        if (extent > 1.0f) title_room.room_size = extent;
    }
    // Has to come before the framing below, which looks at the shot list.
    TitleRoomCollectShots();
    Vantor_LogPrintf("[title] room: area %d has %d shots of its own\n", title_room.area, title_room_shot_num);
    Vantor_ConfigTitleScene* s = CurScene();
    // A scene that already has a camera keeps it; only an unframed one gets an automatic view.
    if (s && !s->camera_set) FrameAuto(title_room.scene);
    Vantor_LogPrintf("[title] room: area %d up, floor %d\n", title_room.area, title_room.floor);
    title_room.state = kRoomShown;
    title_room.clock = 0.0;
    title_room.fade = 0.0f;
}

void ShownStep(double dt) {
    file_cache.PollAll();
    MapFrameUpdate();
    // Also guards the automatic change below: while the view is paused, flown or previewed the
    // scene does not switch away.
    const bool advanced = !title_room.paused && !title_room.fly && title_room.preview < 0 && dt > 0.0;
    if (advanced) title_room.clock += dt;
    const float step = float(dt);
    // Leaving comes first, so a pending change or a fade-in cannot keep the picture lit while
    // end_TitleRoom_Mode waits for black.
    if (title_room.leaving) {
        title_room.fade = std::max(0.0f, title_room.fade - step);
    } else if (title_room.change) {
        title_room.fade -= step;
        if (title_room.fade <= 0.0f) {
            title_room.fade = 0.0f;
            // The switch happens only at black, which hides the jump of the camera or the loss of
            // the room.
            SwitchScene(TitleRoomPickScene(title_room.scene));
        }
    } else {
        title_room.fade = std::min(1.0f, title_room.fade + step);
    }
    const Vantor_ConfigTitleScene* s = CurScene();
    // With fewer than two candidates there is nothing to change to, and fading out would only
    // bring back the same scene.
    if (s && Cfg().change == 0 && !title_room.hold && !title_room.change && advanced && CandidateCount() >= 2) {
        const int passes = std::max(Cfg().passes, 1);
        // Starts one second early because the fade takes one second, so black falls on the end of
        // the last pass: a path of 20 seconds and 2 passes begins to fade at 39.
        if (title_room.clock >= TitleRoomPathLength(*s) * passes - 1.0) title_room.change = 1;
    }
    CameraStep(dt);
}

int ChosenMusic() {
    const int file = Cfg().music;
    const int i = TitleRoomMusicIndex(file);
    // 0 means no choice of its own: an empty setting, an unknown track, row 0 or a track that is
    // not on the disc all fall back to the title's track.
    return file != 0 && i >= 1 && TitleRoomMusicIsOnDisc(i) ? file : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Scenes and paths

int TitleRoomPickScene(int previous) {
    int candidates[VANTOR_TITLE_SCENES_MAX];
    int n = 0;
    for (int i = 0; i < SceneCount(); ++i)
        if (Candidate(Cfg().scenes[i])) candidates[n++] = i;
    // Without a candidate scene 0 is named all the same; BackdropOn still decides whether its room
    // may be shown.
    if (n == 0) return 0;
    if (n > 1) {
        // Removes the previous scene so that it does not come twice running. A single candidate is
        // kept, since removing it would leave nothing to pick; a previous of -1 removes none.
        int* end = std::remove(candidates, candidates + n, previous);
        n = int(end - candidates);
    }
    uint64_t x = title_room.rng;
    // This xorshift generator would stay at zero for ever, so the seed gets its lowest bit set. A
    // state of zero means not seeded yet.
    if (x == 0) x = ((uint64_t(Vantor_Rand()) << 32) ^ uint64_t(Vantor_Rand())) | 1u;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    title_room.rng = x;
    // Takes the high half of the product, whose bits are better mixed than the low ones, and
    // reduces it to an index from 0 to n - 1.
    const uint32_t pick = uint32_t((x * 0x2545F4914F6CDD1Dull) >> 32) % uint32_t(n);
    return candidates[pick];
}

void TitleRoomResetGenerator() { title_room.rng = 0; }

// Seconds for one pass. With a hold of 2 and a travel of 8, pingpong takes 20 (hold, out, hold,
// back) and the other motions 12 (hold, out, hold). Travel is at least 0.5, so the result is never
// zero and callers can divide by it.
double TitleRoomPathLength(const Vantor_ConfigTitleScene& s) {
    const double travel = std::max(double(s.travel_seconds), 0.5);
    const double hold = std::max(double(s.hold_seconds), 0.0);
    return s.motion == kMotionPingpong ? 2.0 * (hold + travel) : 2.0 * hold + travel;
}

// Returns 0 at point a and 1 at point b. The clamping must match TitleRoomPathLength, or the
// phases would not add up to its length.
float TitleRoomPathPosition(const Vantor_ConfigTitleScene& s, double clock) {
    const double travel = std::max(double(s.travel_seconds), 0.5);
    const double hold = std::max(double(s.hold_seconds), 0.0);
    const double length = TitleRoomPathLength(s);
    // A single run stops at its end and stays on point b; the other motions wrap round.
    const double u = s.motion == kMotionOnce ? std::min(clock, length) : std::fmod(std::max(clock, 0.0), length);
    double t;
    bool ramp = false;
    if (u < hold) {
        t = 0.0;
    } else if (u - hold < travel) {
        t = (u - hold) / travel;
        ramp = true;
    } else {
        const double v = u - hold - travel;
        // Past the outward travel. Pingpong holds and then comes back: with hold 2, travel 8 and u
        // = 16, v is 6 and t is 1 - (6 - 2) / 8 = 0.5. The others rest at 1 until the wrap.
        if (v < hold || s.motion != kMotionPingpong) {
            t = 1.0;
        } else {
            t = 1.0 - (v - hold) / travel;
            ramp = true;
        }
    }
    t = std::clamp(t, 0.0, 1.0);
    // Easing 0 starts and stops softly: a quarter of the way becomes 0.156, half stays 0.5. The
    // holds need no easing, as they sit exactly on 0 or 1.
    if (ramp && s.easing == 0) t = t * t * (3.0 - 2.0 * t);
    return float(t);
}

// ---------------------------------------------------------------------------
// Shots and framing

int TitleRoomCollectShots() {
    // Emptied before the room is looked up, so a failed lookup cannot leave the shots of an
    // earlier room.
    title_room_shot_num = 0;
    title_room_shot_cur = -1;
    const MAP_ROOM_DAT* r = MapLoadGetFreeMemAddr(0);
    if (r == nullptr) return 0;
    float offset[4];
    MapLoadGetOffsetVector(offset, 0);
    for (int8_t slot : r->reg_list) {
        if (slot < 0 || slot >= REG_DAT_SLOTS || RegDatGetTopAddr(slot) == nullptr) continue;
        const REG_DAT_VEC* v = RegDatGetVecPtr(slot, kFixedCameraKind);
        for (int i = 0, n = RegDatGetVecNum(slot, kFixedCameraKind); i < n && v; ++i, v = RegDatNextVec(
                                                                                      const_cast<REG_DAT_VEC*>(v))) {
            const REG_DAT_ST* st = CameraSection(slot, v, kFixedCameraBytes);
            if (st == nullptr) continue;
            const int32_t type = Word(st, 2);
            if (type != 0 && type != 4) continue;
            float words[7];
            Words(words, st, 3, 7);
            AddShot(words, offset);
        }
        v = RegDatGetVecPtr(slot, kSpecialCameraKind);
        for (int i = 0, n = RegDatGetVecNum(slot, kSpecialCameraKind); i < n && v; ++i, v = RegDatNextVec(
                                                                                        const_cast<REG_DAT_VEC*>(v))) {
            const REG_DAT_ST* st = CameraSection(slot, v, kSpecialCameraBytes);
            if (st == nullptr) continue;
            const int32_t type = Word(st, 2);
            if (type != 0 && type != 1) continue;
            // Each view takes seven words (eye, target, field of view). The last one starts at
            // word 31 and ends with word 37, inside the 40 words that CameraSection has checked.
            for (int first : {4, 13, 22, 31}) {
                float words[7];
                Words(words, st, first, 7);
                AddShot(words, offset);
            }
        }
    }
    return title_room_shot_num;
}

const TITLE_ROOM_SHOT* TitleRoomShot(int k) {
    return k >= 0 && k < title_room_shot_num ? &title_room_shot[k] : nullptr;
}

void TitleRoomFrameFromShot(int scene, int k) {
    Vantor_ConfigTitleScene* s = Scene(scene);
    const TITLE_ROOM_SHOT* shot = TitleRoomShot(k);
    if (s == nullptr || shot == nullptr) return;
    // Cosine and sine of 4 degrees. The target is turned about the vertical axis through the eye,
    // 4 degrees to each side, so the camera stands still and pans by 8. A target 100 ahead along z
    // moves to x = 7.0 for a and -7.0 for b.
    constexpr float c = 0.9975641f, sn = 0.06975647f;
    const float dx = shot->target[0] - shot->eye[0];
    const float dy = shot->target[1] - shot->eye[1];
    const float dz = shot->target[2] - shot->eye[2];
    const float a[3] = {shot->eye[0] + dx * c + dz * sn, shot->eye[1] + dy, shot->eye[2] - dx * sn + dz * c};
    const float b[3] = {shot->eye[0] + dx * c - dz * sn, shot->eye[1] + dy, shot->eye[2] + dx * sn + dz * c};
    SetBothPoints(*s, shot->eye, a, b, shot->fov);
    title_room_shot_cur = k;
    Vantor_LogPrintf("[title] room: framed area %d from its shot %d: eye (%.1f %.1f %.1f) at (%.1f %.1f %.1f) fov %.1f\n",
                     s->room, k, shot->eye[0], shot->eye[1], shot->eye[2], shot->target[0], shot->target[1],
                     shot->target[2], shot->fov);
}

void TitleRoomFrameFromFloor(int scene) {
    Vantor_ConfigTitleScene* s = Scene(scene);
    if (s == nullptr) return;
    float lo[3] = {}, hi[3] = {};
    // Without a model the box stays at zero, and the framing falls back to the room's offset
    // height.
    RoomBox(lo, hi);
    float offset[4] = {};
    MapLoadGetOffsetVector(offset, 0);
    const float base = offset[1];
    const float width = hi[0] - lo[0], depth = hi[2] - lo[2];
    MAP_ROOM_DAT* r = MapLoadGetFreeMemAddr(0);
    const bool heights = r && MapLoadGetRoomData(r, ROOM_DATA_HEIGHT) != nullptr;
    const int area = r ? r->room : -1;
    int n = 0;
    double sum[3] = {0, 0, 0};
    float hit_lo[2] = {0, 0}, hit_hi[2] = {0, 0};
    // Probes the centres of 12 x 12 cells, 144 in all, to learn where the room really has a floor;
    // the bounding box alone may take in walls and empty corners.
    for (int j = 0; heights && j < kFloorGrid; ++j) {
        for (int k = 0; k < kFloorGrid; ++k) {
            // The probe starts 10 units above the room's base height, as smaller y is higher.
            const float p[4] = {lo[0] + (j + 0.5f) * width / kFloorGrid, base - 10.0f,
                                lo[2] + (k + 0.5f) * depth / kFloorGrid, 1.0f};
            float out[4] = {p[0], p[1], p[2], 1.0f};
            if (MapAreaGetHeight(out, p, area, 0) <= 0) continue;
            sum[0] += p[0];
            sum[1] += out[1];
            sum[2] += p[2];
            const float xz[2] = {p[0], p[2]};
            for (int a = 0; a < 2; ++a) {
                // The first hit sets both limits; starting from the zeros would pull the area
                // towards the world's origin.
                hit_lo[a] = n == 0 ? xz[a] : std::min(hit_lo[a], xz[a]);
                hit_hi[a] = n == 0 ? xz[a] : std::max(hit_hi[a], xz[a]);
            }
            ++n;
        }
    }
    float centre[3], eye_a[3], eye_b[3];
    // One hit has no extent to move along, so the box is used instead: the eyes stand a quarter of
    // its longer side in from each end, at the base height.
    if (n < 2) {
        centre[0] = (lo[0] + hi[0]) * 0.5f;
        centre[1] = base;
        centre[2] = (lo[2] + hi[2]) * 0.5f;
        const bool along_x = depth <= width;
        const int axis = along_x ? 0 : 2, other = along_x ? 2 : 0;
        const float extent = hi[axis] - lo[axis];
        eye_a[axis] = lo[axis] + 0.25f * extent;
        eye_b[axis] = hi[axis] - 0.25f * extent;
        eye_a[other] = eye_b[other] = centre[other];
        eye_a[1] = eye_b[1] = base;
    } else {
        for (int k = 0; k < 3; ++k) centre[k] = float(sum[k] / n);
        const bool along_x = hit_hi[1] - hit_lo[1] <= hit_hi[0] - hit_lo[0];
        const int a = along_x ? 0 : 1;
        const int axis = along_x ? 0 : 2, other = along_x ? 2 : 0;
        const float extent = hit_hi[a] - hit_lo[a];
        // The path runs along the longer side of the floor that was hit, a fifth in from each end:
        // hits from x = 0 to 100 put the eyes at 20 and 80.
        eye_a[axis] = hit_lo[a] + 0.2f * extent;
        eye_b[axis] = hit_hi[a] - 0.2f * extent;
        eye_a[other] = eye_b[other] = centre[other];
        // The eyes stand at places that were not sampled themselves, so the floor is probed again
        // there; a miss takes the mean height.
        for (float* eye : {eye_a, eye_b}) {
            const float p[4] = {eye[0], base - 10.0f, eye[2], 1.0f};
            float out[4] = {p[0], p[1], p[2], 1.0f};
            eye[1] = MapAreaGetHeight(out, p, area, 0) > 0 ? out[1] : centre[1];
        }
    }
    // Lifts the eyes 30 units off the floor. The target sits only 18 above it, so the view tilts
    // slightly down at the middle of the room.
    eye_a[1] -= 30.0f;
    eye_b[1] -= 30.0f;
    const float target[3] = {centre[0], centre[1] - 18.0f, centre[2]};
    Copy3(s->a_eye, eye_a);
    Copy3(s->b_eye, eye_b);
    Copy3(s->a_target, target);
    Copy3(s->b_target, target);
    s->a_fov = s->b_fov = kFloorFov;
    s->camera_set = 1;
    Vantor_LogPrintf("[title] room: framed area %d over %d floor samples, box (%.1f %.1f %.1f)..(%.1f %.1f %.1f)\n",
                     s->room, n, lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
}

// ---------------------------------------------------------------------------
// Music

void TitleRoomMusicMain() {
    // Leaves the sound alone while a movie runs or the title is being left, so that it does not
    // undo what those do with the music.
    if (title_room.leaving || MovieRuns()) return;
    const int chosen = ChosenMusic();
    // The configured volume applies only to a chosen track: 0.8 gives 80, while the title's own
    // track plays at 100.
    const int volume = chosen ? int(std::lround(100.0f * Cfg().music_volume)) : 100;
    const int file = chosen ? chosen : TITLE_ROOM_TITLE_BGM;
    // The wanted track is already on the player, perhaps put there by other code. It is only taken
    // note of, and its volume is faded when something differs, so repeated calls do not restart
    // the fade.
    if (SndBgmIsFileSet(file)) {
        if (file != title_room.music_file || volume != title_room.music_volume)
            SndBgmVolFade(volume, kMusicFadeFrames, 0);
        title_room.music_file = file;
        title_room.music_volume = volume;
        return;
    }
    // Switches only away from a track noted earlier and still set on the player. This function
    // therefore never starts music out of silence and does not replace a track it does not know.
    if (title_room.music_file == 0 || !SndBgmIsFileSet(title_room.music_file)) return;
    const int row = TitleRoomMusicIndex(file);
    Vantor_LogPrintf("[title] room: music %s (%#x)\n", row >= 0 ? title_room_track[row].name : "?", unsigned(file));
    SndBgmStop(kMusicSwitchFrames, 0);
    SndBgmPlay(file, volume, 4096, kMusicSwitchFrames, nullptr, 1, 0);
    title_room.music_file = file;
    title_room.music_volume = volume;
}

int TitleRoomTitleBgm() {
    const int chosen = ChosenMusic();
    return chosen ? chosen : TITLE_ROOM_TITLE_BGM;
}

// ---------------------------------------------------------------------------
// Release and drawing

void TitleRoomRelease() {
    // Makes a second call harmless. Loads must have ended before this point, which is why the
    // callers ask LoadsRunning or have already seen the loading finish.
    if (title_room.state == kRoomNone) return;
    Vantor_LogPrintf("[title] room: releasing area %d\n", title_room.area);
    IngameReleaseModules(1);
    file_cache.ReleaseAll();
    title_room_shot_num = 0;
    title_room_shot_cur = -1;
    title_room.state = kRoomNone;
    title_room.fade = 0.0f;
}

// The alpha of the black cover, where 128 hides everything. A dim of 0.25 gives 32 at full fade,
// 80 at a fade of 0.5, and any dim gives 128 at fade 0.
int TitleRoomDimAlpha(float dim, float fade) { return int((1.0f - (1.0f - dim) * fade) * 128.0f + 0.5f); }

void TitleRoomDrawBackdrop() {
    if (!Shown()) return;
    // Drawing switches for this pass only. They are shared with other drawing code, so all five
    // are set to 1 again once the room is drawn.
    draw_en_371300 = 1;
    draw_en_371304 = 1;
    draw_en_371308 = 0;
    draw_en_371348 = 1;
    draw_en_37126c = draw_en_37127c;
    MapLoadCheckLoadNow();
    MapPutDrawFlagClear();
    MapFogProc(title_room.area, title_room.floor);
    EffSoraDraw();
    MapDrawAll();
    MapPutDraw(0);
    EffectDrawMain(0);
    EffectOthBufCopy();
    draw_en_371300 = draw_en_371304 = draw_en_371308 = draw_en_371348 = draw_en_37126c = 1;
    const int alpha = TitleRoomDimAlpha(Cfg().dim, title_room.fade);
    if (alpha <= 0) return;
    float left = 0.0f, top = 0.0f, right = 640.0f, bottom = 448.0f;
    // The cover follows the renderer's view bounds, as a fixed 640 x 448 could leave uncovered
    // edges when the view is wider.
    Vantor_RendererGetViewBounds(&left, &top, &right, &bottom);
    DispSqrRect(left, top, right, bottom, 0, 0, 0, 0, uint8_t(std::min(alpha, 128)));
}

// ---------------------------------------------------------------------------
// Phase 5

int init_TitleRoom_Mode() {
    // The title's own start takes several calls; until it is done nothing here changes, so the
    // setup below runs once per visit.
    if (!init_Title_Mode()) return 0;
    title_room.active = 1;
    title_room.leaving = 0;
    title_room.state = kRoomNone;
    title_room.scene = TitleRoomPickScene(title_room.picked ? title_room.scene : -1);
    title_room.picked = 1;
    title_room.change = 0;
    title_room.preview = -1;
    title_room.reload = 0;
    title_room.failed = -1;
    title_room.movie = 0;
    title_room.fade = 0.0f;
    title_room.clock = 0.0;
    title_room.last_counter = 0;
    title_room.music_file = 0;
    title_room.music_volume = 0;
    // With no track noted yet this can only take over what is already playing; it starts nothing.
    TitleRoomMusicMain();
    return 1;
}

// Order matters: first the old room is let go, then a new one may be started, then the state is
// stepped. While leaving, the first part is skipped, so no new load can start and the release is
// left to end_TitleRoom_Mode.
void TitleRoomFrame(double dt) {
    if (!title_room.active) return;
    if (!title_room.leaving) {
        const Vantor_ConfigTitleScene* s = CurScene();
        const bool on = BackdropOn();
        title_room.movie = MovieRuns() ? 1 : 0;
        bool drop = title_room.movie || title_room.reload;
        // The loaded room no longer fits: the backdrop was switched off, or the scene now asks for
        // another room or time of day.
        if (title_room.state != kRoomNone &&
            (!on || s == nullptr || s->room != title_room.area || SceneNight(*s) != title_room.night))
            drop = true;
        if (drop && title_room.state != kRoomNone) {
            // The release waits for the loads to end. The reload request stays set meanwhile, so
            // the next frame tries again, and the music is kept in step.
            if (LoadsRunning()) {
                TitleRoomMusicMain();
                return;
            }
            TitleRoomRelease();
        }
        if (title_room.reload) {
            title_room.reload = 0;
            // A reload also gives an area that failed before another chance.
            title_room.failed = -1;
        }
        if (title_room.state == kRoomNone && on && !title_room.movie && s->room != title_room.failed)
            StartLoading(*s);
    }
    TitleRoomMusicMain();
    switch (title_room.state) {
        case kRoomLoading:
            file_cache.PollAll();
            // The start may only begin once the loads asked for by IngameInit have ended.
            if (!IsLoadEndAll()) return;
            MapAreaSideSet(title_room.night);
            MapAreaNoSet(title_room.area);
            MapStartNoSet(title_room.area);
            MapPlayStartReset();
            title_room.state = kRoomStarting;
            return;
        case kRoomStarting: {
            file_cache.PollAll();
            // Asked before the combined test, so that it is checked every frame even when
            // IsLoadEndAll already says no; a pending load is then stepped by MapLoadWaitMain.
            const bool pending = MapLoadCheckLoadNow() != 0;
            if (!IsLoadEndAll() || pending || !CheckSetEffectsOK() || !MapPlayStartIsReady()) {
                if (pending) MapLoadWaitMain();
                return;
            }
            const MAP_ROOM_DAT* r = MapLoadGetFreeMemAddr(0);
            // The end of loading does not prove that the right room arrived: its number must match
            // and it needs a model. Otherwise the area is noted as failed before the release.
            if (r && r->room == title_room.area && r->model.manager != nullptr) {
                RoomUp();
            } else {
                Vantor_LogPrintf("[title] room: area %d did not come up\n", title_room.area);
                title_room.failed = title_room.area;
                TitleRoomRelease();
            }
            return;
        }
        case kRoomShown:
            ShownStep(dt);
            return;
        default:
            return;
    }
}

// Null returns to the platform's counter. The replacement must count in the same unit, as the
// ticks are still divided by the platform's frequency.
void TitleRoomSetCounter(uint64_t (*counter)()) { title_room_counter = counter; }

void pre_TitleRoom_Mode() {
    if (title_room.active) {
        const uint64_t now = title_room_counter ? title_room_counter() : Vantor_GetPerformanceCounter();
        double dt = 0.0;
        // The first frame of a visit and a counter running backwards both give a step of 0.
        if (title_room.last_counter != 0 && now > title_room.last_counter)
            dt = double(now - title_room.last_counter) / double(Vantor_GetPerformanceFrequency());
        // 0 is reserved for no earlier reading, so a real reading of 0 is stored as 1.
        title_room.last_counter = now ? now : 1;
        TitleRoomFrame(std::min(dt, kMaxStep));
    }
    pre_Title_Mode();
}

int end_TitleRoom_Mode() {
    // Set on every call; ShownStep answers by fading out, which means TitleRoomFrame must keep
    // running between the calls.
    title_room.leaving = 1;
    if (title_room.state != kRoomNone) {
        // Waits for black first, then for the loads, and only then releases the room. A room still
        // loading has a fade of 0 and so waits for its loads alone.
        if (title_room.fade > 0.0f) return 0;
        if (LoadsRunning()) return 0;
        TitleRoomRelease();
    }
    // May take several calls too. The room is gone by then, but active and leaving stay set so
    // that the title art remains hidden.
    if (!end_Title_Mode()) return 0;
    title_room.music_file = 0;
    title_room.music_volume = 0;
    title_room.fly = 0;
    title_room.active = 0;
    title_room.leaving = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// The title's queries

bool TitleRoomHidesTitleArt() {
    if (!title_room.active) return false;
    if (title_room.state != kRoomNone) return true;
    const Vantor_ConfigTitleScene* s = CurScene();
    // Covers the time between the release and the end of the title, when the art would otherwise
    // flash up for a moment. A failed room never replaced the art, so there it stays visible.
    return title_room.leaving && BackdropOn() && s->room != title_room.failed;
}

bool TitleRoomHoldsAttract() {
    const Vantor_ConfigTitleScene* s = CurScene();
    return title_room.active && Cfg().backdrop == 1 && s && TitleRoomIsOnDisc(s->room) && Cfg().attract_movie == 0;
}

int TitleRoomRoomState() { return title_room.state; }

// ---------------------------------------------------------------------------
// The title editor's interface

int TitleRoomGetState() {
    const Vantor_ConfigTitleScene* s = CurScene();
    // The results are 0 for off, 1 for on its way, 2 for shown, 3 for a movie running and 4 for a
    // room that cannot be shown. The tests run in this order, so an unavailable room wins over a
    // movie.
    if (!title_room.active || Cfg().backdrop == 0) return 0;
    if (s == nullptr || !TitleRoomIsOnDisc(s->room) || s->room == title_room.failed) return 4;
    if (title_room.movie) return 3;
    return title_room.state == kRoomShown ? 2 : 1;
}

int TitleRoomShotCount() { return Shown() ? title_room_shot_num : 0; }

int TitleRoomShotCurrent() { return Shown() ? title_room_shot_cur : -1; }

int TitleRoomUseShot(int scene, int shot) {
    const Vantor_ConfigTitleScene* s = Scene(scene);
    // Shots belong to the room that is up, so they can only frame the current scene while its own
    // room is shown.
    if (s == nullptr || scene != title_room.scene || !RoomShownFor(*s)) return 0;
    if (shot < 0 || shot >= title_room_shot_num) return 0;
    TitleRoomFrameFromShot(scene, shot);
    title_room.clock = 0.0;
    return 1;
}

void TitleRoomMusicChanged() {
    if (title_room.active) TitleRoomMusicMain();
}

// Only a request: the next TitleRoomFrame that is not leaving releases the room and loads it
// again.
void TitleRoomReload() { title_room.reload = 1; }

int TitleRoomCurrentScene() { return title_room.scene; }

void TitleRoomShowScene(int scene) {
    if (Scene(scene) == nullptr) return;
    // Asking for the current scene does nothing, unless it is fading out for a change; then the
    // switch clears the change and the scene fades back in.
    if (scene == title_room.scene && !title_room.change) return;
    SwitchScene(scene);
}

void TitleRoomHoldScene(bool on) {
    title_room.hold = on ? 1 : 0;
    // A fade-out already under way is called off, and the picture brightens again.
    if (on) title_room.change = 0;
}

void TitleRoomFrameAutomatically(int scene) {
    Vantor_ConfigTitleScene* s = Scene(scene);
    if (s == nullptr) return;
    if (RoomShownFor(*s)) {
        FrameAuto(scene);
        title_room.clock = 0.0;
    } else {
        // Nothing can be measured without the room, so the scene is only marked as unframed and
        // RoomUp frames it once it has loaded.
        s->camera_set = 0;
    }
}

bool TitleRoomCaptureView(int scene, int which) {
    Vantor_ConfigTitleScene* s = Scene(scene);
    if (s == nullptr) return false;
    const float* eye = gra3dcamGetPosition();
    const float* target = gra3dcamGetTarget();
    float d[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Eye and target almost coincide, so the camera's own direction is used; if that is empty too,
    // the view looks along +z. This keeps the division by len below sound.
    if (len < 0.001f) {
        Copy3(d, gra3dcamGetDirection());
        len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (len < 0.001f) {
            d[0] = d[1] = 0.0f;
            d[2] = len = 1.0f;
        }
    }
    float stored[3];
    // The target is stored at a fixed 300 units from the eye, so that both ends blend evenly: an
    // eye at 0 looking at z = 50 stores z = 300.
    for (int k = 0; k < 3; ++k) stored[k] = eye[k] + d[k] / len * kCaptureDistance;
    const float fov = gra3dcamGetFov() * 180.0f / kPi;
    bool replaced = false;
    // During play, outside the title, the scene takes over the room the player stands in when it
    // differs from its own.
    if (!title_room.active && PlyrGetCurWrk() != nullptr && !IngameIsOutgame()) {
        const int area = GetPlyrAreaNo();
        if (TitleRoomIsOnDisc(area) && area != s->room) {
            s->room = area;
            s->night = TitleRoomHasNight(area) ? (MapAreaSideGet() ? 1 : 0) : 0;
            replaced = true;
        }
    }
    // A replaced room writes both ends whatever was asked for, because the other end would still
    // hold coordinates of the old room.
    if (replaced || which == 0) {
        Copy3(s->a_eye, eye);
        Copy3(s->a_target, stored);
        s->a_fov = fov;
    }
    if (replaced || which == 1) {
        Copy3(s->b_eye, eye);
        Copy3(s->b_target, stored);
        s->b_fov = fov;
    }
    s->camera_set = 1;
    return replaced;
}

float TitleRoomGetProgress() {
    const Vantor_ConfigTitleScene* s = CurScene();
    if (s == nullptr) return 0.0f;
    const double length = TitleRoomPathLength(*s);
    // The share of the current pass, not of all passes; a single run stays at 1 when it is over.
    const double u = s->motion == kMotionOnce ? std::min(title_room.clock, length) : std::fmod(title_room.clock, length);
    return float(u / length);
}

void TitleRoomSetProgress(float p) {
    const Vantor_ConfigTitleScene* s = CurScene();
    if (s == nullptr) return;
    // Goes back to the first pass. In a repeating motion a value of 1 lands on the wrap and reads
    // back as 0.
    title_room.clock = double(std::clamp(p, 0.0f, 1.0f)) * TitleRoomPathLength(*s);
}

bool TitleRoomGetPaused() { return title_room.paused != 0; }

void TitleRoomSetPaused(bool on) { title_room.paused = on ? 1 : 0; }

int TitleRoomGetPreview() { return title_room.preview; }

void TitleRoomSetPreview(int p) { title_room.preview = p == 0 || p == 1 ? p : -1; }

bool TitleRoomGetFly() { return title_room.fly != 0; }

void TitleRoomSetFly(bool on) {
    // Takes over the present view only when flying is switched on afresh, so repeated calls do not
    // move the eye.
    if (on && !title_room.fly) {
        const float* eye = gra3dcamGetPosition();
        const float* target = gra3dcamGetTarget();
        Copy3(title_room.fly_eye, eye);
        const float dx = target[0] - eye[0], dy = target[1] - eye[1], dz = target[2] - eye[2];
        // The inverse of FlyDirection: a target 100 ahead and 100 higher gives yaw 0 and a pitch
        // of 45 degrees. The tiny lower bound keeps the level distance above zero for a view
        // straight up or down.
        title_room.fly_yaw = std::atan2(dx, dz);
        title_room.fly_pitch = std::atan2(-dy, std::max(std::sqrt(dx * dx + dz * dz), 0.0001f));
    }
    title_room.fly = on ? 1 : 0;
}
