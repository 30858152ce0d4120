// The camera work's displays: the finder and the real-camera view with
// everything drawn in them, the HUD outside them as it fades, the nearest
// ghost's damage number and the hand-print overlay.
#include <algorithm>

#include "game/common/lock_tbl.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/photo/finder_charge.h"
#include "game/photo/finder_hud_count.h"
#include "game/photo/finder_hud_panel.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_wrk.h"
#include "game/2d/tim2.h"
#include "vantor/vantor_renderer.h"

namespace {

// Drawing stops while this lock is counted (scenes and menus over play).
constexpr int kLockFinderDraw = 13;
// Function numbers handed to lens.GetFunc: the first admits the chance pulse in FinderView, the
// second the camera gauge in DrawNearEnemy.
constexpr int kFuncChance = 1;
constexpr int kFuncGauge = 4;
// The search starts from this distance with a strict compare, so a ghost at 10000 or beyond gets
// no damage number.
constexpr float kNearLimit = 10000.0f;
// Where the nearest ghost's damage number ends (right-aligned).
constexpr float kDamageX = 448.0f, kDamageY = 112.0f;
constexpr float kTegataScale = 1.75f;

bool DrawInFinder() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && (p->flags & PLYR_FLG_FINDER) != 0;
}

bool DrawCameraHeld() {
    const int16_t* n = ItemGetCnt(PHOTO_CAMERA_ITEM);
    return n != nullptr && *n > 0;
}

// The alpha of the view: 128 in the finder, else the view fade's while one
// is set and above 0; 0 means the HUD outside the view.
int DrawViewAlpha(const PHOTO_MODE_WRK& w) {
    // Being in the finder overrides a running view fade. A view_div of 0 means no fade is set, so
    // a leftover view_alpha is ignored then.
    if (DrawInFinder()) return 128;
    if (w.view_div != 0 && w.view_alpha.value > 0) return w.view_alpha.value;
    return 0;
}

// The finder offset: the finder centre less the screen centre.
void DrawFinderOffset(float* x, float* y) {
    // A centre at x 400 gives an offset of 80. Without a player the offset is zero, which leaves
    // the displays at their screen-centre places.
    const PLYR_WRK* p = PlyrGetCurWrk();
    *x = p != nullptr ? p->finder_cx - 320.0f : 0.0f;
    *y = p != nullptr ? p->finder_cy - 224.0f : 0.0f;
}

// The gauge frame and the filament at the larger of the two HUD alphas.
void GaugeOutside(PHOTO_MODE_WRK& w) {
    // Taking the larger alpha lets the gauge show by itself: with hud_alpha 0 and gauge_alpha 64
    // it is drawn at 64, a rate of 0.5.
    const int a = std::max(w.hud_alpha.value, w.gauge_alpha.value);
    HudGageFrameDraw(0.0f, 0.0f, float(a) / 128.0f);
    FilamentDraw(0.0f, 0.0f, &w.filament, a);
}

// The frame call is made even at alpha 0, with a rate of 0; the health itself is skipped then.
void HealthOutside(PHOTO_MODE_WRK& w) {
    const int a = w.hud_alpha.value;
    HudHpFrameDraw(0.0f, 0.0f, float(a) / 128.0f);
    if (a > 0) HudHpDraw(0.0f, 0.0f, &w.hud_hp, a);
}

// Health and the slow gauge come before the world test, so they show in any world. The camera
// gauge needs world 0 and either the camera item in hand or character 2.
void FinderOutside(PHOTO_MODE_WRK& w) {
    HealthOutside(w);
    if (w.hud_alpha.value > 0) PlyrGaugeDraw(0.0f, 0.0f, &w.slow, w.hud_alpha.value);
    const int ch = PlyrGetCurNo();
    if (ingame_wrk.world != 0 || !(DrawCameraHeld() || ch == 2)) return;
    GaugeOutside(w);
    if (ch == 0) {
        const int n = PlyrGetFlashNum();
        // The flash count follows hud_alpha alone, not the larger alpha used for the gauge.
        // Readiness is asked for only while flashes remain.
        HudFlashCountDraw(0.0f, 0.0f, float(w.hud_alpha.value) / 128.0f, n, n > 0 ? PlyrFlashIsReady() : 0);
    }
}

// The real-camera HUD shows the gauge for character 2 alone, without the item test of
// FinderOutside, and has no slow gauge or flash count.
void RealOutside(PHOTO_MODE_WRK& w) {
    HealthOutside(w);
    if (ingame_wrk.world == 0 && PlyrGetCurNo() == 2) GaugeOutside(w);
}

void FinderView(PHOTO_MODE_WRK& w, int a, float x, float y) {
    // Two alpha scales are in use: the Hud calls take s as a rate, the others take a in 0..128. An
    // alpha of 64 gives s 0.5.
    const float s = float(a) / 128.0f;
    Vantor_RendererDrawFinderMask(a, x, y);
    w.TegataDraw(a, x, y);
    EneMarkDraw(x, y, &w.mark, a, 0);
    HudFinderFrameDraw(x, y, s, 0);
    HudHpFrameDraw(x, y, s);
    FilamentDraw(x, y, &w.filament, a);
    HudHpDraw(x, y, &w.hud_hp, a);
    PlyrGaugeDraw(x, y, &w.slow, a);
    PhotoWrk180Draw(x, y, &w.w180, a, 1);
    w.charge.Draw(x, y, a);
    const int films = FilmGetNum(&w.film);
    const int flashes = PlyrGetFlashNum();
    // The film shows as ready only when the reload is done and film is left, so a finished reload
    // with an empty film still reads as not ready.
    HudFinderCountDraw(x, y, s, w.film.type, films, PhotoChargerIsReady(&w.reload) && films > 0, flashes,
                       flashes > 0 ? PlyrFlashIsReady() : 0);
    if (w.lens.GetFunc(kFuncChance)) PhotoWrk274Draw(&w.w274, a, x, y);
    w.DrawNearEnemy(x, y, a);
    // The lens display takes a screen position, not an offset, so the screen centre is added back.
    w.lens.Draw(x + 320.0f, y + 224.0f, a);
    PhotoWrk288Draw(&w.w288, a, 0, x, y);
}

// A reduced FinderView: no hand prints, filament, charge, counts or lens. The markers, frame and
// panel receive 1 where the finder passes 0.
void RealView(PHOTO_MODE_WRK& w, int a, float x, float y) {
    const float s = float(a) / 128.0f;
    Vantor_RendererDrawFinderMask(a, x, y);
    EneMarkDraw(x, y, &w.mark, a, 1);
    HudFinderFrameDraw(x, y, s, 1);
    HudHpFrameDraw(x, y, s);
    HudHpDraw(x, y, &w.hud_hp, a);
    PhotoWrk180Draw(x, y, &w.w180, a, 1);
    PhotoWrk288Draw(&w.w288, a, 1, x, y);
}

}  // namespace

// The two rows differ only in their second value, 0 and 128: the right print starts where the
// 128-wide left one ends.
const SPRT_DAT photo_tegata_sprt[2] = {
    {0x2000000000000000ull | (8ull << 14) | (8ull << 26) | (8ull << 30), 0, 0, 128, 160, 0, 0, 0x100, 128, 0, 1},
    {0x2000000000000000ull | (8ull << 14) | (8ull << 26) | (8ull << 30), 128, 0, 128, 160, 0, 0, 0x100, 128, 0, 1},
};

void PHOTO_MODE_WRK::Draw() {
    // The textures are sent ahead of the branches below because both the outside HUD and the view
    // draw with them.
    HudTexSend(mode);
    if (mode != PHOTO_MODE_FINDER && mode != PHOTO_MODE_REAL) return;
    const bool real = mode == PHOTO_MODE_REAL;
    const int a = DrawViewAlpha(*this);
    if (a == 0) {
        if (real) RealOutside(*this);
        else FinderOutside(*this);
        return;
    }
    // The lock holds back the view alone; the HUD outside it has already been drawn and returned
    // above.
    if (IsLockTblCnt(kLockFinderDraw)) return;
    float x = 0.0f, y = 0.0f;
    DrawFinderOffset(&x, &y);
    if (real) RealView(*this, a, x, y);
    else FinderView(*this, a, x, y);
}

void PHOTO_MODE_WRK::DrawNearEnemy(float x, float y, int alpha) {
    int nearest = -1;
    float best = kNearLimit;
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        const ENE_WRK& e = ene_wrk[i];
        // The negated compare also rejects a distance that is not a number. On equal distances the
        // lower slot stays: 300, 250, 250 picks the second slot.
        if (!IsActEnemy(i) || !DamageDispIsOn(&e.disp) || !(e.dist < best)) continue;
        best = e.dist;
        nearest = i;
    }
    if (nearest >= 0) DamageDispDraw(&ene_wrk[nearest].disp, alpha, x + kDamageX, y + kDamageY);
    if (lens.GetFunc(kFuncGauge)) PhotoGage4bcDraw(&w4bc, alpha, x, y);
}

void PHOTO_MODE_WRK::TegataDraw(int alpha, float x, float y) {
    // Integer division truncates: alpha 64 at level 45 gives 22, and alpha 1 at level 90 gives 0,
    // which draws nothing.
    const int a = alpha * tegata_level / 128;
    if (a <= 0 || tegata_id == -1 || !TegataIsReady()) return;
    // The page must be in video memory before the two sprites below sample it, so it is sent on
    // each draw.
    if (tegata_buf != nullptr) PK4SendVram(tegata_buf, 0, -1, -1);
    const float s = float(a) / 128.0f;
    HudSprtDrawCenterRec(photo_tegata_sprt[0], PHOTO_TEGATA_LOG, 248.0f + x, 257.0f + y, s, kTegataScale, 70.0f);
    HudSprtDrawCenterRec(photo_tegata_sprt[1], PHOTO_TEGATA_LOG + 1, 244.0f + x, 312.0f + y, s, kTegataScale,
                         -65.0f);
}
