/*
 * Runs the in-game HUD from a single layout file. Construction records what the character may use,
 * derives the file number from that and requests the load; Main then waits for the load, binds the
 * items and animates on later calls. Animate puts the health, gauge and candle values into the
 * items before running the layout pass, while the hooks bound by UpdateItems read live player
 * state as the items are drawn. The flicker lives in one file-wide HUD_FIRE, stepped by Animate
 * and read by HudDrawFire, so it carries on from one HUD object to the next.
 */
#include "game/2d/hud_layout.h"

#include "game/2d/B2dHit.h"
#include "game/2d/B2dNum.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/layout_hook.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/photo_mode.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_action.h"
#include "game/player/candle_ctrl.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_rand.h"

#include <cmath>
#include <cstring>

const int hud_file_tbl[8] = {4555, 4558, 4563, 4556, 4568, 4573, 4557, 4578};

// The second mode has no label 2, so Play(2) returns 0 there.
const char* const hud_label[2][4] = {
    {"in", "out_next", "back", "cancel"},
    {"item_camera_in", "out_next", nullptr, "cancel"},
};

const char* const hud_lens_sprite[10] = {
    "R renz_blast", "R renz_mura", "R renz_crush", "R renz_serial", "R renz_see",
    "R renz_stp",   "R renz_slw",  "R renz_kan",   "R renz_geki",   "R renz_blank",
};

namespace {

const char* const kFaces[3] = {"R ysa_face", "R lessa_face", "R ivo_face"};
const char* const kFilmIcons[5] = {"R filmicon_07", "R filmicon_14", "R filmicon_61", "R filmicon_90",
                                   "R filmicon_00"};
// By candle grade 0-3.
const char* const kCandles[4] = {"cdl4", "cdl3", "cdl2", "cdl1"};
// Kept in the same order as kCandles, since Animate indexes both with one grade.
const char* const kFlames[4] = {"R fire_4", "R fire_3", "R fire_2", "R fire_1"};
constexpr int kFileHudOff = 7, kFileCamera = 6, kFileFlash = 3;
constexpr float kFireFrames = 7.0f;
constexpr uint64_t kTex1Linear = 0x161;

HUD_FIRE hud_fire;

// Search predicate: the name travels as an integer, and an unnamed item never matches.
int NameIs(B2D_ITEM* item, intptr_t name, intptr_t) {
    return item->name && std::strcmp(item->name, reinterpret_cast<const char*>(name)) == 0;
}

// The named item of the layout; none, without an error report, when absent.
B2D_ITEM* Find(int handle, const char* name) {
    // Checked before the search, so Animate can call this while no layout entry is in use.
    if (!B2dCtlIsEntryUsed(handle)) return nullptr;
    return B2dCtlFindItemIf(handle, nullptr, NameIs, reinterpret_cast<intptr_t>(name), 0);
}

// A name absent from the loaded layout is passed over, so one list of bindings serves the
// different files.
void Bind(int handle, const char* name, B2D_HOOK_FUNC func) {
    const B2D_ITEM_HOOK hook{func};
    if (B2D_ITEM* item = Find(handle, name)) B2dCtlSetItemHook(item, &hook);
}

// Shown value and trailing value at the target, delays cleared.
void ResetHealthDisplay() {
    HUD_HP_WRK* hp = GetHudHpWrk();
    hp->shown = hp->target;
    hp->lag = hp->target;
    hp->bar_hold = 0;
    hp->lag_hold = 0;
    PLYR_GAUGE* gauge = GetAlbumSaveDisp();
    gauge->disp = PlyrGaugeGetRate(gauge);
}

// The candle grade the HUD shows: 0-3, 4 for none.
int CandleGrade() {
    CandleControl* candle = GetCandleControl();
    if (!candle->enabled || !candle->lit) return 4;
    const int grade = candle->GetGrade();
    // Grades out of range count as no candle, so a result below 4 can index the four-entry tables.
    return grade >= 0 && grade < 4 ? grade : 4;
}

// Used on the SCALE_X parts that UpdateItems freezes; start and current get the same value.
void SetPartNow(B2D_ITEM* item, int part, int value) {
    item->parts[part].start = value;
    item->parts[part].current = value;
}

// The sprite form with its alpha scaled by `factor` (truncated), drawn by
// the default sprite drawing.
void DrawSpriteScaled(const B2D_HOOK_ARGS* args, float factor) {
    // The arguments are const, so a copy is changed. Slot 9 is the sprite form's alpha: 101 at
    // factor 0.75 is drawn as 75.
    B2D_HOOK_ARGS copy = *args;
    copy.slot[9] = static_cast<int>(static_cast<float>(args->slot[9]) * factor);
    B2dDrawSpriteDirect(&copy);
}

// The count with its bottom-right at the quad's bottom-right corner, in the
// digits of the HUD layout.
void DrawCount(const B2D_HOOK_ARGS* args, int value) {
    const int handle = BpGetDrawHandle();
    const auto quad = HookArgQuad(args);
    if (!quad) return;
    B2dNumSetFont(handle, "R 0", nullptr);
    B2dNumSetTex();
    // The hook-item form has its alpha in slot 10, not in slot 9 as the sprite form does.
    B2dNumDraw(value, quad[2][0], quad[2][1], static_cast<int>(args->slot[10]), 0);
    B2dResetCurTex();
    SetDefaultGsDrawState();
}

}  // namespace

// ---- The flame --------------------------------------------------------

HUD_FIRE::HUD_FIRE()
    : scale_x(1.0f), scale_y(1.0f), alpha(1.0f), time(0.0f), start_x(1.0f), start_y(1.0f), start_alpha(1.0f) {
    NewTargets();
}

// A draw of 0.5 gives a scale of 1.0 and an alpha factor of 0.95.
void HUD_FIRE::NewTargets() {
    auto r = [] { return static_cast<float>(Vantor_Rand()) / 2147483520.0f; };
    target_x = r() * 0.2f + 0.9f;
    target_y = r() * 0.2f + 0.9f;
    target_alpha = r() * 0.1f + 0.9f;
}

// Linear interpolation that uses the time before advancing it: from 1.0 to 1.1, time 3.5 gives
// 1.05.
void HUD_FIRE::Step(float time_scale) {
    scale_x = start_x + (target_x - start_x) * time / kFireFrames;
    scale_y = start_y + (target_y - start_y) * time / kFireFrames;
    alpha = start_alpha + (target_alpha - start_alpha) * time / kFireFrames;
    time += time_scale;
    // Strictly greater, so at a time scale of 1 the step at time 7 still shows the exact target
    // and the next cycle starts from there without a jump. Any overshoot is dropped.
    if (time > kFireFrames) {
        time = 0.0f;
        start_x = target_x;
        start_y = target_y;
        start_alpha = target_alpha;
        // Must follow the copies above, because it overwrites the targets the next cycle starts
        // from.
        NewTargets();
    }
}

HUD_FIRE* GetHudFire() { return &hud_fire; }

// ---- The HUD ----------------------------------------------------------

HUD_LAYOUT::HUD_LAYOUT(int m) : state(STATE_WAIT), file_no(-1), x(0), y(0), mode(m), lens_num(0) {
    ResetHealthDisplay();
    chr = static_cast<uint8_t>(PlyrGetCurNo());
    flash = PlyrFlashAble() ? 1 : 0;
    camera = PlyrCamAble() ? 1 : 0;
    if (ingame_wrk.world != 1 && GetPhotoModeWrk()->IsFinderReady()) {
        hud_off = 0;
        // In item camera mode lens_num stays 0, which selects a file without lens slots.
        if (mode != MODE_ITEM_CAMERA) {
            const int slots = GetLensWrk()->GetSlotNum();
            lens_num = slots < 0 ? 0 : slots > 2 ? 2 : slots;
        }
    } else {
        hud_off = 1;
    }
    // Depends on chr, flash, camera, hud_off and lens_num, so it comes after them. The number is
    // kept because Handle finds the layout by it.
    file_no = GetFileNo();
    BpCtlLoadReqLast(file_no, nullptr);
}

HUD_LAYOUT::~HUD_LAYOUT() {
    const int handle = Handle();
    if (handle >= 0) BpCtlRelease(handle);
    ResetHealthDisplay();
}

// Looked up on each call instead of stored, so file_no must keep the number that was requested.
int HUD_LAYOUT::Handle() const { return BpCtlGetHandleByFileNo(file_no); }

int HUD_LAYOUT::IsReady() const { return BpCtlIsLoading(Handle()) ? 0 : 1; }

int HUD_LAYOUT::GetFileNo() const {
    if (hud_off) return hud_file_tbl[kFileHudOff];
    const int language = GetSysWrk()->GetLanguage();
    // lens_num is a public field, so the clamp is repeated to keep the table index in range.
    const int lens = lens_num < 0 ? 0 : lens_num > 2 ? 2 : lens_num;
    switch (chr) {
        // With flash, two lens slots and language 1, entry 3 + 2 is 4573 and the result 4574.
        // Without lens slots the language is not added, giving 4556.
        case 0: return hud_file_tbl[(flash ? kFileFlash : 0) + lens] + (lens ? language : 0);
        case 1: return hud_file_tbl[camera ? kFileCamera : 0];
        case 2: return hud_file_tbl[lens] + (lens ? language : 0);
        default: return hud_file_tbl[0];
    }
}

int HUD_LAYOUT::Play(int index) {
    const int ready = IsReady();
    if (ready != 1) return ready;
    if (index < 0 || index > 3) return 0;
    const char* label = hud_label[mode == MODE_ITEM_CAMERA ? 1 : 0][index];
    if (!label) return 0;
    // BpPlayLabel returns 0 on success, which is turned into 1 here.
    return BpPlayLabel(Handle(), label) == 0 ? 1 : 0;
}

int HUD_LAYOUT::Close() {
    if (state == STATE_WAIT) {
        // Leaves the waiting state without playing a label; from then on Main only animates, and
        // binding is left to Start.
        state = STATE_RUN;
        return 0;
    }
    return Play(BpCtlIsLoadEnd(file_no) ? 1 : 3);
}

int HUD_LAYOUT::Main() {
    if (state == STATE_WAIT) {
        // Animate does not run while waiting, so the layout pass is called directly. On the call
        // that finds the load over, UpdateItems ends in Animate and runs the pass again, but the
        // first result is returned.
        const int result = BpCtlMain();
        if (IsReady() == 1) {
            UpdateItems();
            state = STATE_OPEN;
        }
        return result;
    }
    if (state == STATE_OPEN && BpCtlIsLoadEnd(file_no)) state = STATE_RUN;
    return Animate();
}

int HUD_LAYOUT::Start() { return UpdateItems(); }

int HUD_LAYOUT::Idle() { return Animate(); }

int HUD_LAYOUT::UpdateItems() {
    const int handle = Handle();
    // Without a layout there is nothing to bind, but Animate still has to step the health values.
    if (!B2dCtlIsEntryUsed(handle)) return Animate();
    for (int c = 0; c < 3; ++c)
        if (B2D_ITEM* face = Find(handle, kFaces[c])) B2dSprSetDisp(face, c == chr ? 1 : 0);
    B2dSprFreezePartByName(handle, "R HP", B2D_PART_SCALE_X, 0);
    Bind(handle, "R HP", HudDrawHp);
    if (!hud_off) {
        if (camera) B2dSprFreezePartByName(handle, "R HP_kaku", B2D_PART_SCALE_X, 0);
        // Icon 0 stays as the anchor where HudDrawFilmIcon draws the icon of the current film; the
        // other four are hidden so they don't show as well.
        for (int i = 1; i < 5; ++i) B2dCtlSetItemDispByName(handle, kFilmIcons[i], 0);
        Bind(handle, kFilmIcons[0], HudDrawFilmIcon);
        Bind(handle, "NUM_film", HudDrawFilmNum);
        if (flash) Bind(handle, "NUM_flash", HudDrawFlashNum);
        static const char* const kOneLens[] = {"renz"};
        static const char* const kThreeLenses[] = {"renz1", "renz2", "renz3"};
        if (lens_num == 1) Bind(handle, kOneLens[0], HudDrawLens);
        // The count was clamped to 2 and may stand for more slots, so all three items are bound
        // and HudDrawLens skips those past the real count.
        if (lens_num == 2)
            for (const char* name : kThreeLenses) Bind(handle, name, HudDrawLens);
    }
    for (const char* flame : kFlames) {
        if (!Find(handle, flame)) continue;
        B2dSprFreezePartByName(handle, flame, B2D_PART_SCALE_X, 0);
        B2dSprFreezePartByName(handle, flame, B2D_PART_SCALE_Y, 0);
        Bind(handle, flame, HudDrawFire);
    }
    return Animate();
}

int HUD_LAYOUT::Animate() {
    const int handle = Handle();
    if (B2dCtlIsEntryUsed(handle)) B2dCtlSetPos(handle, x, y);
    HUD_HP_WRK* hp = GetHudHpWrk();
    // Stepped before the bar is set, so the bar shows this frame's value.
    HudHpWork(hp);
    // A scale of 1024 is full size: shown at 0.5 becomes 512.
    if (B2D_ITEM* bar = Find(handle, "R HP"))
        SetPartNow(bar, B2D_PART_SCALE_X, static_cast<int>(hp->shown * 1024.0f));
    if (!hud_off && camera) {
        if (B2D_ITEM* gauge = Find(handle, "R HP_kaku"))
            SetPartNow(gauge, B2D_PART_SCALE_X, static_cast<int>(GetAlbumSaveDisp()->disp * 1024.0f));
    }
    const int grade = CandleGrade();
    // Grade 4 matches no index, which hides all four candles.
    for (int k = 0; k < 4; ++k) B2dCtlSetItemDispByName(handle, kCandles[k], k == grade ? 1 : 0);
    if (grade < 4) {
        if (B2D_ITEM* flame = Find(handle, kFlames[grade])) {
            // The flicker advances only when the layout holds the flame of the current grade.
            hud_fire.Step(GetFrameTimeScale());
            B2dSprSetScale(flame, static_cast<int>(1024.0f * hud_fire.scale_x),
                           static_cast<int>(1024.0f * hud_fire.scale_y));
        }
    }
    // Comes last so that the pass runs with the values just set.
    return BpCtlMain();
}

// ---- Hooks ------------------------------------------------------------
// Items are bound by the names in the layout file, so each hook first makes
// sure the item being drawn has the record form it reads (a sprite's record
// holds numbers where a hook item's holds pointers).

int HudDrawHp(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    // The cosine moves the alpha factor between 0.5 and 1.0; a pulse of 0 gives 1.0.
    DrawSpriteScaled(args, std::cos(GetHudHpWrk()->pulse) * 0.25f + 0.75f);
    SetDefaultGsDrawState();
    return 0;
}

int HudDrawFilmIcon(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const int type = FilmGetType(GetFilmWrk());
    // Drawn at the position of the bound icon 0. A type outside the table draws no icon, yet the
    // draw state is still reset.
    if (type >= 0 && type < 5)
        B2dDrawSpriteByName(BpGetDrawHandle(), kFilmIcons[type], static_cast<int>(args->slot[5]),
                            static_cast<int>(args->slot[6]), 128, 128, 128,
                            static_cast<float>(args->slot[9]) / 128.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    SetDefaultGsDrawState();
    return 0;
}

int HudDrawFilmNum(const B2D_HOOK_ARGS* args) {
    DrawCount(args, FilmGetNum(GetFilmWrk()));
    return 0;
}

int HudDrawFlashNum(const B2D_HOOK_ARGS* args) {
    DrawCount(args, PlyrGetFlashNum());
    return 0;
}

int HudDrawLens(const B2D_HOOK_ARGS* args) {
    const char* name = HookArgName(args);
    const auto quad = HookArgQuad(args);
    if (!name || !quad) return 0;
    int slot = -1;
    // The single-lens item and the first of three share slot 0; a name outside these four draws
    // nothing.
    if (std::strcmp(name, "renz") == 0 || std::strcmp(name, "renz1") == 0) slot = 0;
    else if (std::strcmp(name, "renz2") == 0) slot = 1;
    else if (std::strcmp(name, "renz3") == 0) slot = 2;
    if (slot < 0) return 0;
    LENS_WRK* lens = GetLensWrk();
    // Tests the real slot count, not the clamped lens_num.
    if (slot < lens->GetSlotNum()) {
        const int id = lens->GetEquip(slot, 255);
        // A negative id also falls back to entry 9.
        const char* sprite = hud_lens_sprite[id >= 0 && id < 9 ? id : 9];
        B2dDrawSpriteByName(BpGetDrawHandle(), sprite, quad[0][0], quad[0][1], 128, 128, 128,
                            static_cast<float>(args->slot[10]) / 128.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    }
    SetDefaultGsDrawState();
    return 0;
}

int HudDrawFire(const B2D_HOOK_ARGS* args) {
    // The grade is read again at draw time, so a candle that went out after Animate draws no
    // flame.
    if (!HookIsSprite() || CandleGrade() == 4) return 0;
    // Read before the register is overwritten and written back after the draw, so the flame's
    // filter setting does not carry over to later sprites.
    const uint64_t saved = *GetGsRegCached(GS_REG_TEX1_1);
    SetGsRegCached(kTex1Linear, GS_REG_TEX1_1, 1);
    // Only the alpha is applied here; Animate has already put the flicker's scale into the item.
    DrawSpriteScaled(args, hud_fire.alpha);
    SetGsRegCached(saved, GS_REG_TEX1_1, 1);
    SetDefaultGsDrawState();
    return 0;
}
