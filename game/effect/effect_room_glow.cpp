/*
 * Chooses a colour and strength for the glow each frame and hands them to the renderer as one
 * request. Room data enters through RoomGlowDatSet into one of two buffers, while a scene can
 * instead fill room_glow and select it with the fixed flag. EffRoomGlowRequest picks between the
 * two sources, and SetRoomGlow draws the result and frees a one-frame slot. RoomGlowInit and
 * EffRoomGlowInit reset separate state, so a full reset needs both.
 */
#include "game/effect/effect_room_glow.h"

#include <algorithm>
#include <cstring>

#include "game/effect/effect.h"
#include "game/effect/effect_host.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/story_movie.h"
#include "game/map/MapLoad.h"
#include "game/map/map_camera.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/system/gphase.h"
#include "vantor/vantor_renderer.h"

ROOM_GLOW room_glow;

namespace {

ROOM_GLOW_DAT room_glow_dat[3];  // two room buffers and the default

constexpr int kEventPhase = 34;


bool EventCameraCut() {
    const GPHASE_NODE* leaf = GPhaseLeaf();
    return leaf != nullptr && leaf->phase == kEventPhase && MapCamGetEventCameraFlg() != 0;
}

}  // namespace

void RoomGlowInit() { std::memset(room_glow_dat, 0, sizeof room_glow_dat); }
void RoomGlowRelease() { RoomGlowInit(); }

// Index 2 is refused, so the default keeps the zeros from RoomGlowInit. Clearing a buffer copies
// those zeros, and its strength of 0 then makes EffRoomGlowRequest report no glow.
void RoomGlowDatSet(int index, const void* data) {
    if (index != 0 && index != 1) return;
    if (data != nullptr)
        std::memcpy(&room_glow_dat[index], data, sizeof(ROOM_GLOW_DAT));
    else
        room_glow_dat[index] = room_glow_dat[2];
}

const ROOM_GLOW_DAT* RoomGlowDatGet(int index) { return &room_glow_dat[index == 0 || index == 1 ? index : 2]; }
void RoomGlowDatClear(int index) { RoomGlowDatSet(index, nullptr); }
int RoomGlowDatSize() { return static_cast<int>(sizeof(ROOM_GLOW_DAT)); }
const ROOM_GLOW_DAT* RoomGlowDatDefault() { return &room_glow_dat[2]; }

void EffRoomGlowInit() {
    room_glow = {};
    room_glow.area = -1;
}

void EffRoomGlowSetFixed(int fixed) { room_glow.fixed = fixed; }

// Leaves fixed and area alone: while fixed is set, the strength of 0 stops the glow instead of
// going back to the room data.
void EffRoomGlowClear() {
    room_glow.r = room_glow.g = room_glow.b = 0;
    room_glow.strength = 0;
    room_glow.brightness = 0;
}

void EffRoomGlowSet(int r, int g, int b, int strength, int brightness) {
    room_glow.r = uint8_t(r), room_glow.g = uint8_t(g), room_glow.b = uint8_t(b);
    room_glow.strength = uint8_t(strength);
    room_glow.brightness = uint8_t(brightness);
}

int EffRoomGlowRequest(VantorRoomGlow* q) {
    // During a cut the area of an earlier frame stays in use, so the glow does not follow the
    // player's room.
    if (!EventCameraCut()) room_glow.area = GetPlyrAreaNo();
    int col[3];
    int strength;
    const bool fixed = room_glow.fixed != 0;
    if (fixed) {
        col[0] = room_glow.r, col[1] = room_glow.g, col[2] = room_glow.b;
        strength = room_glow.strength;
    } else {
        const int buffer = room_glow.area >= 0 ? MapLoadGetBuffID(room_glow.area) : -1;
        if (buffer != 0 && buffer != 1) return 0;
        const ROOM_GLOW_DAT& d = *RoomGlowDatGet(buffer);
        const int set = PlyrIsFirstPersonView(ingame_wrk.plyr) ? 1 : 0;
        std::copy(d.col[set], d.col[set] + 3, col);
        strength = d.strength[set];
    }
    if (strength <= 0) return 0;
    // The average is taken before the brightness is added: (90, 30, 60) becomes 60 in each
    // channel, then 210 with the room brightness of 150.
    if (eff_wrk.monochrome) col[0] = col[1] = col[2] = (col[0] + col[1] + col[2]) / 3;
    // Haze strengthens room glow only: at a haze level of 1 a strength of 100 becomes 140. A fixed
    // strength passes unchanged.
    const int alpha = fixed ? strength : uint8_t(int((EffectHazeLevelMax() * 0.4f + 1.0f) * float(strength)));
    const bool movie = IsMoviePhase() != 0;
    const int brightness = fixed ? room_glow.brightness : 150;
    if (brightness > 0)
        for (int& c : col) c = std::min(c + brightness, 255);
    *q = {};
    q->colour[0] = float(col[0]), q->colour[1] = float(col[1]), q->colour[2] = float(col[2]);
    q->colour[3] = float(std::max(brightness, 0));
    q->strength = float(alpha);
    q->inset_x = movie ? 102.4f : 89.6f;
    q->inset_y = movie ? 71.68f : 62.72f;
    q->radius[0] = 1.4f, q->radius[1] = 2.044f, q->radius[2] = 2.38f;
    return 1;
}

void SetRoomGlow(EFFECT_CONT* slot) {
    VantorRoomGlow q;
    if (!EffRoomGlowRequest(&q)) return;  // the slot stays until a draw completes
    Vantor_RendererDrawRoomGlow(&q);
    if (slot->req_flags & EFF_REQ_ONE_FRAME) ResetEffects(slot);
}
