/*
 * Moves a running game to a chosen area, world and chapter, either through the title and a new
 * game or by loading the area in place. A request fills g_job, and RunJob then carries it through
 * numbered steps: leave play, start a new game from the title, write the wanted state while that
 * game loads, then place the player. Moves within the current world skip this and use g_tp, which
 * RunTeleport works through once no job is active. A finished warp can arm follow-ups in g_follow
 * and a teleport in g_tp. Both runners do a small step per call and must be called repeatedly, and
 * SetStatus keeps the text that reports their progress.
 */
#include "port/debug/vantor_warp.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/2d/fade.h"
#include "game/enemy/random_ghost.h"
#include "game/file/fileload.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/RegDat.h"
#include "game/map/map_rectangle.h"
#include "game/outgame/finder.h"
#include "game/outgame/title_menu.h"
#include "game/photo/photo_obj.h"
#include "game/player/cat_ctrl.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_mdl_life.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "port/debug/vantor_warp_internal.h"
#include "vantor/vantor_log.h"

namespace VantorWarp {

// Indexed by chapter, 0 to 14. Vantor_WarpChapter takes the area and the world from a row; the
// house rows use area 47 with world 1, in line with Vantor_WarpWorldOf.
const ChapterStart kChapterStart[15] = {
    {149, 1, 0, "the prologue, a normal new game (151: area 6, 153: the opening movie)"},
    {322, 1, 0, "the manor (330: the dream and the chapter title)"},
    {438, 47, 1, "the house: 438 wakes Ysa in her bedroom"},
    {91, 47, 1, "the house: 91, Ysa's bedroom"},
    {184, 47, 1, "the house (the bed leads to the dream)"},
    {245, 47, 1, "the house (245: the cat, the memo, fade in)"},
    {489, 47, 1, "the house: 489, then 493 to the dream (area 13)"},
    {566, 47, 1, "the house (587: the dream, area 16)"},
    {647, 47, 1, "the house (the bed leads to the dream)"},
    {708, 47, 1, "the house: 708, Ysa's bedroom"},
    {748, 47, 1, "the house (the bed leads to the dream)"},
    {821, 47, 1, "the house (the bed leads to the dream)"},
    {897, 47, 1, "the house (the bed leads to the dream)"},
    {961, 47, 1, "the house: 961, Ysa's bedroom"},
    {1033, 41, 0, "the manor: 1033 (area 41)"},
};

// Indexed by cat label, 0 to 5. The facing is in degrees, and PlacePlayer uses it both to find a
// place in front of the spot and to turn the player back towards it.
const CatLabelSpot kCatLabel[6] = {
    {48, 158.6f, -7.9f, 244.0f, 103.0f},   {48, 187.5f, 0.0f, 218.1f, 49.1f},
    {50, 89.6f, -58.4f, 111.47f, 0.0f},    {49, 94.4f, -7.95f, 92.75f, -137.0f},
    {48, 121.3f, -50.0f, 178.4f, 180.0f},  {49, 200.2f, -15.1f, 139.9f, 360.0f},
};

// The one job under way; kind kJobNone means idle. The steps test the kind before anything else is
// touched, so ending a job is just a matter of setting it.
Job g_job;
Teleport g_tp;
FollowUps g_follow;
// Set to 100 after a restored game or a teleport has placed the player.
int g_cat_log_frames = 0;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint64_t kLeavingCameraView = 1ull << 24;

std::string g_status = "Idle.";
// The difficulty to mark as cleared, or -1 when no marking is wanted.
int g_cleared = -1;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The first two words of this block are the current area and side, which ApplyWarp overwrites.
uint32_t* AreaSaveBlock() {
    void* block = nullptr;
    MapAreaGetSaveData(&block);
    return static_cast<uint32_t*>(block);
}

// The strictly largest rectangle of kind 6 of the room holding the current
// area, and its region's floor number.
bool LargestRect(float* x, float* z, int* floor_number) {
    // The registration data belongs to a loaded room, so an area that is in no buffer gives false
    // and leaves the outputs alone.
    const int buffer = MapLoadGetBuffID(MapAreaNoGet());
    const MAP_ROOM_DAT* room = buffer >= 0 ? MapLoadGetFreeMemAddr(buffer) : nullptr;
    if (!room) return false;
    // Starting below zero lets even a rectangle of no size win when there is nothing better. Of
    // equal ones the first is kept.
    float best = -1.0f;
    for (int8_t slot : room->reg_list) {
        // Entries outside the slot range are skipped because the slot is used directly as an index
        // below.
        if (slot < 0 || slot >= REG_DAT_SLOTS) continue;
        const REG_DAT_HEAD* head = RegDatGetTopAddr(slot);
        if (!head) continue;
        REG_DAT_VEC* vec = RegDatGetVecPtr(slot, 6);
        const int count = RegDatGetVecNum(slot, 6);
        for (int i = 0; i < count && vec; ++i, vec = RegDatNextVec(vec)) {
            const float size = RectArea(vec->v);
            if (size > best) {
                best = size;
                RectCentre(vec->v, x, z);
                *floor_number = head->floor;
            }
        }
    }
    // Still negative when no rectangle was seen, which tells the caller that x, z and the floor
    // number were not written.
    return best >= 0.0f;
}

// The first rectangle of a label, searched in the regions numbered
// label / 1000.
bool LabelRect(int label, float* x, float* z, int* floor_number) {
    for (int slot = 0; slot < REG_DAT_SLOTS; ++slot) {
        const REG_DAT_HEAD* head = RegDatGetTopAddr(slot);
        // The thousands of a label name the region file: label 12003 is looked for in regions
        // whose fileNo is 12.
        if (!head || head->fileNo != label / 1000) continue;
        if (RegDatVecFind4Label(slot, label) < 0) continue;
        // The find call above has to come first, since this one continues that search. A null here
        // moves on to the next slot.
        if (REG_DAT_VEC* vec = RegDatVecNextFind(slot)) {
            RectCentre(vec->v, x, z);
            *floor_number = head->floor;
            return true;
        }
    }
    return false;
}

// The first floor index 0..15 of the area's floor list with that floor
// number; -1 when none.
int FloorIndexOf(int area, int floor_number) {
    // Without a floor list the answer is -1, which PlacePlayer takes as leaving the floor
    // unchanged.
    void* floors = MapLoadGetAreaData(area, 3);
    if (!floors) return -1;
    for (int i = 0; i < 16; ++i)
        if (RcbGetFloor(floors, i) == floor_number) return i;
    return -1;
}

// Puts the player back to a starting animation after a move, so the motion from the old place does
// not carry on in the new one.
void RestartPlayerMotion() {
    SetPlyrAnime(0, 0, 255, 255, 0, 0.0f);
    PlyrMdlMotReset();
}

void FinishJob() {
    char text[160];
    std::snprintf(text, sizeof text, "Done: %s. Now area %d, side %d, world %d, chapter %d.",
                  g_job.description.c_str(), MapAreaNoGet(), MapAreaSideGet(), ingame_wrk.world, ingame_wrk.chapter);
    SetStatus(text);
    // The parameters are copied and the job is closed before the follow-ups are armed, because
    // RunTeleport refuses to move while a job is active.
    const WarpParams params = g_job.params;
    g_job.kind = kJobNone;
    ArmFollowUps(params);
}

// Step 2 of a warp: the new game's state before its loading ends.
void ApplyWarp() {
    const WarpParams& p = g_job.params;
    EventSetMode(2);
    uint32_t* area = AreaSaveBlock();
    area[0] = uint32_t(p.area);
    area[1] = uint32_t(p.side);
    ingame_wrk.world = uint8_t(p.world);
    ingame_wrk.chapter = uint8_t(p.chapter);
    // A number outside 0..2 keeps the player the new game chose.
    if (p.player >= 0 && p.player <= 2) PlyrSetCurrent(p.player);
    PLYR_WRK* player = &plyr_wrk[PlyrGetCurNo() <= 2 ? PlyrGetCurNo() : 0];
    // The dream has no day or night, so its side is stored as 2; the real world stores 0 or 1.
    player->world_side = uint8_t(p.world != 0 ? p.side : 2);
    player->dream = p.world == 0 ? 1 : 0;
    if (p.stop) EventSetStop(1);
    // Called last, so the callback sees the new area, world and player and may change them.
    if (p.callback) p.callback();
}

// Handles both ends of the way to a new game. In play it asks for the title and goes to step 1,
// which returns here once the story has left the phase chain; at the title it starts the game and
// goes to step 2.
void Step0() {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    GPHASE_NODE* leaf = ctrl->leaf;
    if (ChainHas(kPhaseStoryMain)) {
        // A menu or a scene delays the job rather than being cut off. The same text on each call
        // costs nothing, as SetStatus ignores repeats.
        if (!InPlay()) {
            SetStatus("Waiting for play to resume (close menus, let the scene end)...");
            return;
        }
        SndAllBufStop();
        GPhaseCtrlRequest(kPhaseTitleRoom, 0);
        g_job.step = 1;
        SetStatus("Leaving play for the title (" + g_job.description + ")...");
        return;
    }
    const int phase = leaf->phase;
    // The title phase must be running with no other phase change requested (-1), or the change
    // made below would collide with it.
    if ((phase == kPhaseTitleTop || phase == kPhaseTitleMenu || phase == kPhaseTitleNewGame) &&
        leaf->state == GPHASE_STATE_RUN && ctrl->request == -1) {
        TitleMenuDecide(0);
        TitleMenuFlagSet();
        SndSeBankRelease(7123, 0);
        // With db set the mode is made 2 before it is saved, so Step3 restores 2 and the game
        // stays in that mode. Otherwise the mode from before the warp comes back.
        if (g_job.kind == kJobWarp && g_job.params.db) EventSetMode(2);
        g_job.saved_mode = EventGetMode();
        // The next phase is named first, then the change is made, and the title leaf is told to
        // leave.
        ctrl->SetNext(kPhaseStoryMain, 0);
        ctrl->Change();
        leaf->SetState(GPHASE_STATE_LEAVE);
        g_job.step = 2;
        SetStatus("Starting the game (" + g_job.description + ")...");
        return;
    }
    SetStatus("Waiting for the title screen (" + g_job.description + ")...");
}

// Waits for the loading phase and writes the job's state between the end of the loads and the
// phase's later steps. A warp sets single fields; the other kinds restore a whole saved image.
void Step2() {
    GPHASE_NODE* leaf = Leaf();
    if (leaf->phase != kPhaseNowLoading || leaf->state != GPHASE_STATE_RUN) return;
    // Past step 1 the loading phase has already moved on with the new game's own values, so
    // writing now would be too late. The job is dropped and the new game goes on.
    if (leaf->step > 1) {
        g_job.kind = kJobNone;
        SetStatus("Missed Story_NowLoading's start; " + g_job.description + " not applied.");
        return;
    }
    if (!IsLoadEndAll()) return;
    if (g_job.kind == kJobWarp) {
        ApplyWarp();
        g_job.step = 3;
        return;
    }
    // A refused image leaves the freshly started game running, with nothing placed.
    if (!ApplyImage()) {
        g_job.kind = kJobNone;
        SetStatus(g_job.description + ": saved by a build with other save blocks; this is a new game instead.");
        return;
    }
    g_job.step = 3;
}

// Places the player when the loading phase reaches its step 3. Until then it waits; if the phase
// has gone from the chain altogether, the job is given up.
void Step3() {
    GPHASE_NODE* leaf = Leaf();
    if (leaf->phase != kPhaseNowLoading || leaf->step != 3) {
        if (leaf->phase == kPhaseNowLoading || ChainHas(kPhaseNowLoading)) return;
        g_job.kind = kJobNone;
        SetStatus("Story_NowLoading ended early; " + g_job.description + " is incomplete.");
        return;
    }
    if (g_job.kind == kJobWarp) {
        EnterArea(0);
        PlacePlayer(g_job.params);
        EventSetMode(g_job.saved_mode);
        if (g_job.params.stop || g_job.params.fade_in) FadeInReq(0, 0, 0, 30);
    } else if (g_job.kind == kJobWorldMove) {
        EnterArea(0);
        // A false result ends the job without FinishJob, so the message PlacePlayer set stays
        // visible and no follow-ups are armed.
        if (!PlacePlayer(g_job.params)) {
            g_job.kind = kJobNone;
            return;
        }
    } else {
        // A restored game returns to its exact saved position and rotation, so no rectangle or
        // ground search is needed.
        const SnapExtra& e = g_job.extra;
        EnterArea(e.floor);
        PlyrSetPos(e.pos);
        PlyrSetRot(e.rot);
        RestartPlayerMotion();
        g_cat_log_frames = 100;
    }
    FinishJob();
}

}  // namespace

GPHASE_NODE* Leaf() { return GetGPhaseCtrl()->leaf; }

// Walks from the root down through the children, so a phase counts as present even when a deeper
// one is the leaf.
bool ChainHas(int phase) {
    for (GPHASE_NODE* node = GetGPhaseCtrl()->root; node; node = node->child)
        if (node->phase == phase) return true;
    return false;
}

// True when normal play is the running leaf, no phase change is requested and the player exists.
// Code that moves the player or leaves the game waits for this.
bool InPlay() {
    const GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    return ctrl->leaf && ctrl->leaf->phase == kPhaseStoryNormal && ctrl->leaf->state == GPHASE_STATE_RUN &&
           ctrl->request == -1 && ingame_wrk.plyr != nullptr;
}

// Before play has set its pointer, the current player's record is used, with record 0 for a number
// above 2.
PLYR_WRK* Player() {
    if (ingame_wrk.plyr) return ingame_wrk.plyr;
    return &plyr_wrk[PlyrGetCurNo() <= 2 ? PlyrGetCurNo() : 0];
}

// Gives the world position of the current room's origin, which turns room coordinates into world
// ones. It is zero when the room is not loaded.
void RoomOffset(float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    const int buffer = MapLoadGetBuffID(MapAreaNoGet());
    if (buffer < 0) return;
    if (const float* offset = MapLoadGetOffset(buffer)) std::memcpy(out, offset, 3 * sizeof(float));
}

void NewJob(int kind) {
    g_job = Job{};
    g_job.kind = kind;
}

// Runs a single event command outside any script by building a one-command slot. Arguments after
// the first are zero, and an opcode without a handler does nothing. The slot and its arrays live
// on the stack, so they are valid only during the call.
void RunEventCommand(int opcode, int32_t argument) {
    EV_EXE_WRK* command = EvMacroGetWrk(opcode);
    if (!command || !command->func) return;
    int32_t args[8] = {argument};
    uint8_t bytes[8] = {uint8_t(opcode)};
    EV_EXE_CTRL slot{};
    slot.event = 0;
    slot.pos = reinterpret_cast<uintptr_t>(bytes);
    slot.args = args;
    command->func(&slot);
}

// Turns a warp's optional requests into countdowns. It works on a copy, so numbers that are too
// high can be set to -1, after which the tests below pass them over.
void ArmFollowUps(const WarpParams& params) {
    WarpParams p = params;
    if (p.phase > 119) {
        Vantor_LogPrintf("[warp] follow-up phase %d is outside 0..119; dropped\n", p.phase);
        p.phase = -1;
    }
    if (p.item > 68) {
        Vantor_LogPrintf("[warp] follow-up item %d is outside 0..68; dropped\n", p.item);
        p.item = -1;
    }
    if (p.snap) g_follow.save_after = 300;
    if (p.fill) g_follow.fill_after = 60;
    if (p.phase >= 0) {
        g_follow.phase_after = 150;
        g_follow.phase_id = p.phase;
    }
    if (p.puzzle >= 0) {
        g_follow.puzzle_after = 150;
        g_follow.puzzle = p;
    }
    if (p.clear >= 0) {
        g_follow.clear_after = 150;
        g_follow.clear_ending = p.clear;
    }
    if (p.sky != 0) {
        g_follow.sky_after = 150;
        g_follow.sky_mode = p.sky;
    }
    if (p.tp >= 0) {
        // Higher numbers use the last row: tp 2 takes row 2 in area 50, and tp 9 takes row 5 in
        // area 49. The warp's own area is replaced by the row's.
        const int row = p.tp < 5 ? p.tp : 5;
        g_tp = Teleport{};
        g_tp.pending = true;
        g_tp.state = 0;
        g_tp.delay = 150;
        g_tp.params = p;
        g_tp.params.area = kCatLabel[row].area;
        g_tp.params.spawn_mode = 2;
        g_tp.params.cat_label = row;
    }
}

// Returns an empty text when the warp is acceptable, otherwise the first value found out of range.
std::string WarpRefusal(const WarpParams& p) {
    char text[96] = "";
    if (p.area < 1 || p.area > 52) {
        std::snprintf(text, sizeof text, "area %d is outside 1..52", p.area);
    } else if (p.chapter < 0 || p.chapter > 14) {
        std::snprintf(text, sizeof text, "chapter %d is outside 0..14", p.chapter);
    } else if (p.world < 0 || p.world > 1) {
        std::snprintf(text, sizeof text, "world %d is outside 0..1", p.world);
    } else if (p.side < 0 || p.side > 1) {
        std::snprintf(text, sizeof text, "side %d is outside 0..1", p.side);
    }
    return text;
}

void RequestWarp(const WarpParams& params) {
    char text[96];
    std::snprintf(text, sizeof text, "warp to area %d (%s, %s), chapter %d", params.area,
                  params.world != 0 ? "real world" : "dream", params.side != 0 ? "night" : "day", params.chapter);
    // The game keeps these in bytes and words that nothing checks again:
    // a value outside them is refused here rather than written.
    const std::string refusal = WarpRefusal(params);
    if (!refusal.empty()) {
        SetStatus(std::string("Not requested: ") + text + ": " + refusal + ".");
        return;
    }
    // This clears whatever job was there, so callers that must not interrupt one check for idle
    // first, as Vantor_WarpJump does.
    NewJob(kJobWarp);
    g_job.params = params;
    g_job.description = text;
    SetStatus("Requested " + g_job.description + ".");
}

// At most one step is taken per call. Without a leaf phase nothing is done, because the steps read
// it unchecked.
void RunJob() {
    if (g_job.kind == kJobNone || !Leaf()) return;
    switch (g_job.step) {
        case 0: Step0(); break;
        case 1:
            if (!ChainHas(kPhaseStoryMain)) g_job.step = 0;
            break;
        case 2: Step2(); break;
        case 3: Step3(); break;
        default: break;
    }
}

// The shoelace sum over x and z without the final halving, so it gives twice the area: a 10 by 10
// square yields 200. That is enough for comparing sizes, and the absolute value makes the corner
// order's direction irrelevant.
float RectArea(const float corners[4][4]) {
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % 4];
        sum += a[0] * b[2] - b[0] * a[2];
    }
    return std::fabs(sum);
}

// Averages the mean of all four corners with the mean of the first three. For corners (0,0),
// (10,0), (10,10), (0,10) this gives x = (5 + 6.67) / 2 = 5.83 and z = (5 + 3.33) / 2 = 4.17. The
// point lies inside any convex shape.
void RectCentre(const float corners[4][4], float* x, float* z) {
    const float* c0 = corners[0];
    const float* c1 = corners[1];
    const float* c2 = corners[2];
    const float* c3 = corners[3];
    *x = ((c0[0] + c1[0] + c2[0] + c3[0]) * 0.25f + (c0[0] + c1[0] + c2[0]) / 3.0f) * 0.5f;
    *z = ((c0[2] + c1[2] + c2[2] + c3[2]) * 0.25f + (c0[2] + c1[2] + c2[2]) / 3.0f) * 0.5f;
}

// Stands the player in the current area by spawn mode: 0 leaves them alone, 1 uses room
// coordinates, 2 a cat label and 3 a labelled rectangle. False means there was nowhere to stand,
// or that the label was missing and the largest rectangle was used instead.
bool PlacePlayer(const WarpParams& p) {
    if (p.spawn_mode == 0) return true;
    PLYR_WRK* player = Player();
    const int area = MapAreaNoGet();
    float offset[3];
    RoomOffset(offset);
    float pos[4] = {player->pos[0], player->pos[1], player->pos[2], 1.0f};
    float facing = float(p.rot);
    int floor = p.floor;
    int floor_number = -1;
    bool result = true;
    bool centre_wanted = false;
    if (p.spawn_mode == 2) {
        const CatLabelSpot& row = kCatLabel[Clamp(p.cat_label, 0, 5)];
        const float f = row.facing * kPi / 180.0f;
        // Steps 25 units out along the spot's facing and turns round to look at it. Row 2 faces 0,
        // so the player stands at z 111.47 + 25 = 136.47, facing 180.
        pos[0] = row.x + 25.0f * std::sin(f);
        pos[1] = row.y;
        pos[2] = row.z + 25.0f * std::cos(f);
        facing = row.facing + 180.0f;
    } else if (p.spawn_mode == 1 && p.x != -32768) {
        pos[0] = float(p.x) + offset[0];
        pos[2] = float(p.z) + offset[2];
    } else if (p.spawn_mode == 3) {
        if (LabelRect(p.rect_label, &pos[0], &pos[2], &floor_number)) {
            floor = FloorIndexOf(area, floor_number);
        } else {
            centre_wanted = true;
        }
    } else {
        centre_wanted = true;
    }
    if (centre_wanted) {
        if (!LargestRect(&pos[0], &pos[2], &floor_number)) {
            SetStatus("Area " + std::to_string(area) + " has no registration data to stand on.");
            return false;
        }
        floor = FloorIndexOf(area, floor_number);
        if (p.spawn_mode == 3) {
            SetStatus("No rectangle " + std::to_string(p.rect_label) + " in area " + std::to_string(area) +
                      "; standing in the middle of the room.");
            result = false;
        }
    }
    if (p.face_point && p.spawn_mode != 2) {
        // Worked out after the position is chosen, since it depends on it. With x as the first
        // argument, 0 degrees looks along +z and a point straight along +x gives 90.
        facing = std::atan2(float(p.look_x) + offset[0] - pos[0], float(p.look_z) + offset[2] - pos[2]) * 180.0f / kPi;
    }
    // The floor is changed before the height is looked up, and -1 keeps the present one.
    if (floor >= 0) MapAreaFloorChange(floor);
    float probe[4] = {pos[0], pos[1], pos[2], 0.0f};
    float ground[4];
    // Drops the position onto the ground; when no height is found the chosen position is used as
    // it is.
    if (MapAreaGetHeight(ground, probe, area, player->mh_no) >= 0) {
        pos[0] = ground[0];
        pos[1] = ground[1];
        pos[2] = ground[2];
    }
    pos[3] = 1.0f;
    PlyrSetPos(pos);
    player = Player();
    // Clears the flag left by the old camera's view, which has no meaning at the new place.
    player->flags &= ~kLeavingCameraView;
    const int degrees = int(facing);
    float rot[4] = {player->rot[0], player->rot[1], player->rot[2], 1.0f};
    // A facing of -1000 keeps the present rotation. Fractions are cut off by the conversion to
    // whole degrees.
    if (degrees != -1000) rot[1] = EvGetRot360(int16_t(degrees));
    PlyrSetRot(rot);
    RestartPlayerMotion();
    if (p.spawn_mode == 3) {
        Vantor_LogPrintf("[warp] on rect %d: kai %d (mh %d, floor now %d) at (%.1f %.1f %.1f), facing %.0f\n",
                         p.rect_label, floor_number, floor, player->floor, player->pos[0], player->pos[1],
                         player->pos[2], double(rot[1] * 180.0f / kPi));
    }
    return result;
}

void EnterArea(int floor) {
    const int area = MapAreaNoGet();
    MapAreaMhSet(area, floor);
    if (const MAP_AREA_DAT* record = MapAreaDataGet(area)) MrecSetCameraSet(record->camera);
}

// Logs a text when it differs from the last one, so waiting steps may set theirs on each call
// without flooding the log.
void SetStatus(const std::string& text) {
    if (text == g_status) return;
    g_status = text;
    Vantor_LogPrintf("[warp] %s\n", g_status.c_str());
}

void LogCat(const char* what) {
    const CAT_DEV_VIEW c = CatDevView(0);
    const PLYR_WRK* player = ingame_wrk.plyr;
    const float zero[4] = {};
    const float* pos = player ? player->pos : zero;
    const GPHASE_NODE* leaf = Leaf();
    Vantor_LogPrintf(
        "[warp] cat %s: active %d loaded %d visible %d run_act %d act %d label %d area %d pos (%.1f %.1f %.1f) "
        "mot %d/%d stay %d pet %d door %d | Ysa area %d pos (%.1f %.1f %.1f) | phase %d fade %d/%d draw skip 0x%x\n",
        what, c.active, c.loaded, c.visible, c.run_act, c.act, c.label, c.area, c.pos[0], c.pos[1], c.pos[2],
        c.motion[0], c.motion[1], c.stay, c.pet, c.door, MapAreaNoGet(), pos[0], pos[1], pos[2],
        leaf ? leaf->phase : -1, fade_ctrl.mode, fade_ctrl.alpha, IngameGetDrawFlags());
}

// Moves the player within the running game: state 0 counts down the delay, 1 requests the area, 2
// waits for it to load and 3 places the player. Leaving the story cancels it, and an active job
// holds it back.
void RunTeleport() {
    if (!g_tp.pending) return;
    if (!ChainHas(kPhaseStoryMain)) {
        g_tp.pending = false;
        return;
    }
    if (g_job.kind != kJobNone) return;
    const int area = g_tp.params.area;
    switch (g_tp.state) {
        case 0:
            if (!InPlay()) return;
            // The delay counts down only during play, so menus and scenes lengthen it.
            if (--g_tp.delay <= 0) g_tp.state = 1;
            return;
        case 1:
            if (!InPlay()) return;
            // No loading is needed when the player is already in the area.
            if (area == MapAreaNoGet()) {
                g_tp.state = 3;
                return;
            }
            MapAreaMoveReq(area);
            g_tp.state = 2;
            SetStatus("Teleport: loading area " + std::to_string(area) + "...");
            return;
        case 2: {
            // Called again each time until it returns 0, which marks the change as complete; the
            // steps below must not run earlier.
            if (MapAreaChange(area, 0) != 0) return;
            PhotoObjAreaOn(area);
            const int buffer = MapLoadGetBuffID(area);
            if (buffer >= 0) {
                // Rooms sit in a pair of buffers, and the exclusive or picks the other one: 0
                // gives 1 and 1 gives 0. The photo objects of the room left there are switched
                // off.
                const int other = MapLoadGetRoomArea(buffer ^ 1);
                if (other >= 0) PhotoObjAreaOff(other);
            }
            RandGhostAreaChange(int16_t(area));
            MapLoadSetDrawFlg(2, 2);
            MapAreaFloorChange(0);
            g_tp.state = 3;
            return;
        }
        default: {
            g_tp.pending = false;
            if (PlacePlayer(g_tp.params)) SetStatus("Teleported to area " + std::to_string(MapAreaNoGet()) + ".");
            LogCat("at the teleport");
            g_cat_log_frames = 100;
            return;
        }
    }
}

const char* StatusText() { return g_status.c_str(); }

int Cleared() { return g_cleared; }
void SetCleared(int difficulty) { g_cleared = difficulty; }

void MarkCleared() {
    FINDER_STATE_WRK* record = GetFinderStateWrk();
    record->ending0 = 1;
    record->Clear(g_cleared);
    record->clear_save = 1;
}

// Marks the game as cleared again whenever the record is empty at the story's start or at the
// title, as a new game would otherwise lose the mark. A record that has anything in it is left
// alone.
void KeepCleared() {
    if (g_cleared < 0 || FinderStateHasAny()) return;
    const GPHASE_NODE* leaf = Leaf();
    if (!leaf) return;
    if (leaf->phase != kPhaseStoryStart && !ChainHas(kPhaseTitleRoom)) return;
    MarkCleared();
    Vantor_LogPrintf("[warp] game marked cleared (difficulty %d)\n", g_cleared);
}

// Forgets pending work and the cleared setting, but undoes nothing already written to the game.
void Reset() {
    g_job = Job{};
    g_tp = Teleport{};
    g_follow = FollowUps{};
    g_cat_log_frames = 0;
    g_cleared = -1;
    g_status = "Idle.";
}

}  // namespace VantorWarp

using namespace VantorWarp;

namespace {

// A warp's parameters for a spot (the fields Vantor_WarpJump and
// Vantor_WarpGoTo take from it).
void FromSpot(WarpParams& p, const VantorWarpSpot& spot) {
    p.area = spot.area;
    // A negative label means the spot is given by its x and z; otherwise the labelled rectangle
    // decides.
    p.spawn_mode = spot.rect_label < 0 ? 1 : 3;
    p.x = spot.x;
    p.z = spot.z;
    p.rot = spot.facing;
    p.floor = spot.floor;
    p.rect_label = spot.rect_label;
    p.face_point = spot.face_point;
    p.look_x = spot.look_x;
    p.look_z = spot.look_z;
}

}  // namespace

void Vantor_WarpChapter(int chapter) {
    // The clamp just keeps the table read in range. The chapter itself is passed on as given, so
    // 20 is refused by RequestWarp.
    const ChapterStart& row = kChapterStart[chapter < 0 ? 0 : chapter > 14 ? 14 : chapter];
    WarpParams p;
    p.area = row.area;
    p.world = row.world;
    p.chapter = chapter;
    p.spawn_mode = 0;
    RequestWarp(p);
}

// Starts a new game at the spot. The request is silently ignored while a job or a teleport is
// pending. The night choice counts only in the house, as the dream uses side 0.
void Vantor_WarpJump(int chapter, const VantorWarpSpot* spot, int night, void (*callback)()) {
    if (!spot || g_job.kind != kJobNone || g_tp.pending) return;
    WarpParams p;
    const int house = Vantor_WarpWorldOf(spot->area);
    FromSpot(p, *spot);
    p.world = house;
    p.side = house ? night : 0;
    p.chapter = chapter;
    p.player = 0;
    p.callback = callback;
    p.fade_in = 1;
    RequestWarp(p);
}

void Vantor_WarpGoTo(const VantorWarpSpot* spot) {
    if (!spot || !InPlay() || g_job.kind != kJobNone || g_tp.pending) return;
    const int house = Vantor_WarpWorldOf(spot->area);
    WarpParams p;
    FromSpot(p, *spot);
    p.world = house;
    p.side = house ? MapAreaSideGet() : 0;
    // The world stays the same, so a teleport is enough. It starts in state 1, without the delay.
    if ((house && ingame_wrk.world == 1) || (!house && ingame_wrk.world == 0)) {
        g_tp = Teleport{};
        g_tp.pending = true;
        g_tp.state = 1;
        g_tp.delay = 0;
        g_tp.params = p;
        return;
    }
    // Changing world goes through a new game that gets the present one's state back. The command
    // runs before GatherGame, so its effects are part of the image taken.
    RunEventCommand(kCmdEventRebootId, house ? 7 : 8);
    NewJob(kJobWorldMove);
    g_job.params = p;
    SnapHead head{};
    GatherGame(g_job.image, head, g_job.extra);
    g_job.blocks = head.blocks;
    g_job.hash = head.hash;
    // The gathered state still describes the old world, so these fields are switched over before
    // it is restored. The dream keeps the current player and takes side 2, as in ApplyWarp.
    if (house) {
        g_job.extra.world = 1;
        g_job.extra.player = 0;
        g_job.extra.world_side = uint8_t(p.side);
        g_job.extra.dream = 0;
    } else {
        g_job.extra.world = 0;
        g_job.extra.world_side = 2;
        g_job.extra.dream = 1;
    }
    g_job.description = "move to area " + std::to_string(p.area) + (house ? " (real world)" : " (dream)");
    SetStatus("Requested " + g_job.description + ".");
}

const char* Vantor_WarpStatus() { return StatusText(); }
int Vantor_WarpIdle() { return g_job.kind == kJobNone && !g_tp.pending ? 1 : 0; }
int Vantor_WarpInGame() { return ChainHas(kPhaseStoryMain) ? 1 : 0; }
int Vantor_WarpAtTitle() { return ChainHas(kPhaseTitleRoom) ? 1 : 0; }
int Vantor_WarpInPlay() { return InPlay() ? 1 : 0; }
// Areas 47 to 52 are the house, the real world; every other number counts as the dream.
int Vantor_WarpWorldOf(int area) { return area >= 47 && area <= 52 ? 1 : 0; }
