// The area background sound.
#include "game/ingame/BgSe.h"

#include "game/common/utility.h"
#include "game/enemy/ene_spe_obj.h"
#include "game/player/player.h"
#include "game/map/MapLoad.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"

namespace {

// Fills up to four channels from the constant table when the area changes, then lets each channel
// advance by itself on later updates. CBgSe::SetArea stops the old channels, picks table entries
// and requests their banks; nothing sounds until CBgSe::Main runs. Main looks up the regions
// around the player once and hands that one list to the four channels. A channel waits for its
// bank, then for its region label if it has one, and then plays until it is stopped.
constexpr uint32_t BgSeId(uint32_t bank) { return bank << 16; }

}  // namespace

// clang-format off
const LAYOUT_SE_DAT layout_se_dat[LAYOUT_SE_DAT_NUM] = {
    {38, BgSeId(7127), 1, 100.0f, 100, -1, 472.84f, -9.41f, 452.36f},
    {38, BgSeId(7127), 1, 100.0f, 100, -1, 167.21f, 1.15f, 499.57f},
    {1, BgSeId(7129), 1, 40.0f, 100, 10061, 90.33f, -7.72f, 394.72f},
    {11, BgSeId(7129), 1, 40.0f, 100, 41075, -7.84f, -3.22f, 107.11f},
    {18, BgSeId(7131), 1, 100.0f, 100, -1, 105.63f, -44.07f, 49.55f},
    {6, BgSeId(7133), 1, 50.0f, 100, 22038, 135.82f, -6.56f, 18.77f},
    {8, BgSeId(7133), 1, 100.0f, 100, 32033, 237.13f, 15.78f, 108.60f},
    {7, BgSeId(7135), 1, 40.0f, 100, 30061, 163.40f, -9.48f, 182.08f},
    {10, BgSeId(7139), 1, 40.0f, 100, 38077, 79.62f, -71.27f, 357.51f},
    {11, BgSeId(7141), 1, 100.0f, 100, -1, 91.59f, -60.19f, 192.95f},
    {39, BgSeId(7149), 1, 100.0f, 100, -1, 472.84f, -9.41f, 452.36f},
    {39, BgSeId(7149), 1, 100.0f, 100, -1, 167.21f, 1.15f, 499.57f},
#define BGSE_HALL(area)                                                   \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, 17.63f, 5.81f, 480.00f},      \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, 35.91f, 20.34f, 93.20f},      \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, -3.26f, 7.94f, 299.25f},      \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, -124.00f, 5.14f, 539.89f},    \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, -158.82f, 3.90f, 631.92f},    \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, -238.78f, 8.54f, 642.41f},    \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, -226.18f, 4.85f, 564.83f},    \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, -97.31f, 1.91f, 310.76f},     \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, -109.78f, -22.21f, 294.24f},  \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, -69.63f, 9.11f, 251.81f},     \
    {area, BgSeId(7143), 1, 25.0f, 100, -1, -73.92f, 7.19f, 167.79f}
    BGSE_HALL(41),
    BGSE_HALL(43),
#undef BGSE_HALL
};
// clang-format on

void LAYOUT_SE_CH::Set(uint32_t id, int region, int pos3d, int vol, const float* at) {
    // On -2 the channel is left untouched, so its state does not become 1 and SetArea can offer it
    // to the next entry.
    if (SndSeBankLoad(int(id >> 16)) == -2) return;
    sound = id;
    label = region;
    positional = pos3d;
    volume = vol;
    for (int i = 0; i < 4; ++i) pos[i] = at[i];
    voice = -1;
    state = 1;
}

void LAYOUT_SE_CH::Play() {
    const int vol = volume < 0 ? 0 : volume > 127 ? 127 : volume;
    // The position is passed as a pointer to the channel's own array, and only for a positional
    // sound.
    SND_3D_SET set{pos, nullptr, nullptr};
    voice = SndSePlay(sound, vol, 4096, 0, positional != 0 ? &set : nullptr, 0);
    state = 3;
}

void LAYOUT_SE_CH::Main(REG_DAT_ST* const* regions, int count) {
    // A labelled sound falls through to the region test in the same update, so it starts at once
    // if the player already stands there. After state 3 neither test matches, so leaving the
    // region does not stop it.
    if (state == 1 && SndSeBankIsLoaded(int(sound >> 16))) {
        if (label == -1) {
            Play();
            return;
        }
        state = 2;
    }
    if (state != 2) return;
    if (RegSecListHasLabel(regions, count, uint32_t(label))) Play();
}

void LAYOUT_SE_CH::Stop() {
    // An idle channel holds no bank, so a repeated stop releases nothing twice. The release needs
    // the voice and the sound id, hence the reset comes last.
    if (sound != 0xFFFFFFFFu) {
        if (voice > 0) SndSeFadeStop(voice, 15);
        SndSeBankReleaseAfterPlay(voice, int(sound >> 16), 0);
    }
    state = 0;
    volume = 0;
    sound = 0xFFFFFFFFu;
    voice = -1;
}

// Zero would pass for a real sound and a real label, so the "none" values are written over the
// cleared channels.
CBgSe::CBgSe() : area(-1), ch{} {
    for (LAYOUT_SE_CH& c : ch) {
        c.sound = 0xFFFFFFFFu;
        c.voice = -1;
        c.label = -1;
    }
}

CBgSe::~CBgSe() = default;

void CBgSe::StopAll() {
    for (LAYOUT_SE_CH& c : ch) c.Stop();
    // Forgetting the area lets SetArea choose afresh even for the same area.
    area = -1;
}

void CBgSe::SetArea(int next) {
    if (next == area) return;
    for (LAYOUT_SE_CH& c : ch) c.Stop();
    area = next;
    float offset[4] = {};
    MapLoadGetOffsetVector(offset, MapLoadGetBuffID(next));
    int used = 0;
    for (const LAYOUT_SE_DAT& e : layout_se_dat) {
        if (used == 4) break;
        if (e.area != next) continue;
        // Each entry draws for itself: a draw of 55 skips a chance of 40 and keeps one of 100.
        // Area 41 has eleven entries at 25, so more than four may succeed; the earlier ones in the
        // table then win.
        if (GetRandValF(100.0f) > e.chance) continue;
        const float at[4] = {offset[0] + e.x, offset[1] + e.y, offset[2] + e.z, 1.0f};
        ch[used].Set(e.sound, e.label, e.positional, e.volume, at);
        if (ch[used].state == 1) ++used;
    }
}

void CBgSe::Main() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    REG_DAT_ST* regions[24];
    int count = 0;
    // Without a player the count stays 0, yet sounds without a label can still start.
    if (p != nullptr) count = RegSecListGet4Pos(p->pos, p->floor, regions, 24, 2);
    for (LAYOUT_SE_CH& c : ch) c.Main(regions, count);
}

CBgSe* GetLayoutSeWrk() {
    static CBgSe layout_se_wrk;
    return &layout_se_wrk;
}
