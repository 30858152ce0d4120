// The finder's HUD on a real device (Mesa's software Vulkan under the test
// display): the camera work draws the finder over a black screen with known
// values (health 60 %, three charge steps of four at 75 %, 12 films, one
// ghost marked and followed by the ghost health gauge at 80 %, a lens in
// its slot, 1234 points on the score panel, the filament sensing) and the
// picture read back shows each element where the layout puts it; a second
// frame with other values (health 30 %, one step at 25 %, 3 films, the
// gauge at 40 %, 560 points) moves the health bar's and the ghost gauge's
// ends, dims the pips and changes the digits.
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"
#include "support/system_heap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/common/lock_tbl.h"
#include "game/enemy/ene_frame.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/photo/finder_hud_count.h"
#include "game/photo/finder_hud_panel.h"
#include "game/photo/hud_sprt.h"
#include "game/photo/photo_gauge.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_param.h"
#include "game/system/sys_wrk.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace PhotoSeqFake {
extern bool renderer;
}

namespace FinderHudDevice {

struct Px {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

class Picture {
public:
    Picture() : s_(640 * 448 * 4, 0) {
        EXPECT_EQ(Vantor_RendererReadbackScreen(s_.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    }
    Px At(float x, float y) const {
        const uint8_t* p = s_.data() + (int(y) * 640 + int(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    bool Lit(float x, float y) const { return At(x, y).Sum() > 150; }
    bool Dark(float x, float y) const { return At(x, y).Sum() < 60; }

private:
    std::vector<uint8_t> s_;
};

struct Values {
    float health;
    int steps;
    int percent;
    int films;
    float ghost_health;
    int points;
};

constexpr float kGhostX = 420.0f, kGhostY = 170.0f;

Picture Draw(PHOTO_MODE_WRK* w, const Values& v) {
    HudHpSetNow(&w->hud_hp, v.health);
    w->charge.main_steps = v.steps;
    w->charge.percent = v.percent;
    ItemSetNum(film_item_no[w->film.type], v.films, 1);
    PhotoGage4bcSetNow(v.ghost_health);
    w->w288.shown = v.points;
    Vantor_RendererBeginFrame();
    DispSqrRect(0, 0, 640, 448, 0, 0, 0, 0, 128);
    w->Draw();
    Vantor_RendererEndFrame();
    return Picture();
}

// The centre of digit d's seven segments in a 10 x 14 cell at (x, y):
// top, upper right, lower right, bottom, lower left, upper left, middle.
struct Seg {
    float x, y;
};
constexpr Seg kSeg[7] = {{5, 1}, {8, 4}, {8, 10}, {5, 13}, {2, 10}, {2, 4}, {5, 7}};
constexpr uint8_t kDigitSegs[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void ExpectDigit(const Picture& pic, float x, float y, int d, const char* what) {
    for (int s = 0; s < 7; ++s) {
        const bool on = (kDigitSegs[d] >> s & 1) != 0;
        const Px p = pic.At(x + kSeg[s].x, y + kSeg[s].y);
        if (on) {
            EXPECT_GT(p.Sum(), 400) << what << " digit " << d << " segment " << s;
        } else {
            EXPECT_LT(p.Sum(), 100) << what << " digit " << d << " segment " << s;
        }
    }
}

// The renderer keeps its device for the rest of the process: the case runs
// in a child.
void FinderWithKnownValues() {
    PhotoSeqFake::renderer = true;
    Vantor_RendererSetRenderResolution(1, 1.0f);
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    ASSERT_NE(VantorRenderer::g_renderer.device.gpu, nullptr);

    TestSystemHeapEnsure();
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    std::memset(static_cast<void*>(plyr_wrk), 0, sizeof plyr_wrk);
    std::memset(static_cast<void*>(ene_wrk), 0, sizeof ene_wrk);
    LockTblInit();
    ingame_wrk.world = 0;
    PlyrSetCurrent(0);
    PLYR_WRK* p = PlyrGetCurWrk();
    p->flags = PLYR_FLG_FINDER;
    p->finder_cx = 320.0f;
    p->finder_cy = 224.0f;
    p->hp = p->hp_max = 100;
    PHOTO_MODE_WRK* w = GetPhotoModeWrk();
    w->Init();
    ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
    w->reload.ready = 1;        // a shot is possible: the film icon bright
    w->charge.fade.value = 60;  // the charge display faded in
    ASSERT_EQ(w->charge.GetMaxNum(255, 255), 4);
    // One ghost in the finder, its marker settled on it.
    ene_wrk[0].state = 3;
    PHOTO_ENE_MARK_SLOT& m = w->mark.slot[0];
    m.cx = static_cast<int16_t>(kGhostX);
    m.cy = static_cast<int16_t>(kGhostY);
    m.alpha = 128;
    // The filament sensing at full strength.
    w->filament.alpha = 128;
    w->filament.autolv = w->filament.level = 0.8f;
    // The ghost is the one the health gauge follows (the ghost update picks
    // it; its own update is held by lock 8), shown with camera function 4.
    ene_wrk[0].hp = 80;
    ene_wrk[0].hp_max = 100;
    LockTblInc(8);
    EnemyMain();
    ASSERT_EQ(EneGetGaugeTarget(), &ene_wrk[0]);
    w->lens.AddFunc(4);
    // Lens 1 owned and in the first slot; the score panel's points shown
    // at their full pulse.
    w->lens.AddHave(1, 0);
    ASSERT_EQ(w->lens.SetEquip(0, 1, 0), 1);
    w->w288.icon[12].value = 127;

    const Picture a = Draw(w, {0.6f, 3, 75, 12, 0.8f, 1234});
    const Picture b = Draw(w, {0.3f, 1, 25, 3, 0.4f, 560});

    // The finder frame: the circle's rim at its upper right, the top left
    // bracket; nothing between the rim and the centre.
    const SPRT_DAT& circle = hud_sprt[HUD_SPR_FRAME_CIRCLE];
    const float rim = float(circle.w) / 2.0f - 1.0f;
    EXPECT_TRUE(a.Lit(320.0f + rim * 0.7071f, 224.0f - rim * 0.7071f)) << "the finder circle";
    EXPECT_TRUE(a.Lit(float(hud_sprt[HUD_SPR_FRAME].x) + 10.0f, float(hud_sprt[HUD_SPR_FRAME].y) + 1.0f))
        << "the top left bracket";
    EXPECT_TRUE(a.Dark(320.0f + 60.0f, 224.0f - 60.0f)) << "inside the circle";
    // The centre: glow and mark.
    EXPECT_GT(a.At(320, 224).Sum(), 300) << "the centre";
    EXPECT_GT(a.At(330, 224).r, a.At(330, 224).b) << "the glow's warm colour";

    // The ghost marker: its ring around the ghost in the markers' red, its
    // middle left clear.
    const float mr = float(hud_sprt[HUD_SPR_MARK].w) / 2.0f - 1.0f;
    const Px ring = a.At(kGhostX + mr, kGhostY);
    EXPECT_GT(ring.r, 150) << "the marker's ring";
    EXPECT_GT(ring.r, 2 * ring.g);
    EXPECT_TRUE(a.Lit(kGhostX, kGhostY - mr));
    EXPECT_TRUE(a.Dark(kGhostX, kGhostY)) << "the marker's middle";

    // The health bar ends at 60 % of its length, then at 30 %; its frame
    // stays.
    const SPRT_DAT& bar = hud_sprt[HUD_SPR_HP_BAR];
    const float by = float(bar.y) + float(bar.h) / 2.0f, bx = float(bar.x);
    const auto at = [&](float f) { return bx + float(bar.w) * f; };
    EXPECT_TRUE(a.Lit(at(0.6f) - 3.0f, by)) << "the bar at 60 %";
    EXPECT_TRUE(a.Dark(at(0.6f) + 3.0f, by)) << "past the bar's end at 60 %";
    EXPECT_TRUE(b.Lit(at(0.3f) - 3.0f, by)) << "the bar at 30 %";
    EXPECT_TRUE(b.Dark(at(0.3f) + 3.0f, by)) << "past the bar's end at 30 %";
    EXPECT_TRUE(b.Dark(at(0.6f) - 3.0f, by)) << "where the bar ended at 60 %";
    const SPRT_DAT& frame = hud_sprt[HUD_SPR_HP_FRAME];
    EXPECT_TRUE(b.Lit(float(frame.x) + 80.0f, float(frame.y))) << "the health frame";

    // The pips of the four charge steps, step 0 at the top and going
    // anticlockwise: three bright and one dim, then one bright.
    const float pr = 108.0f * PlyrGetFinderScale(255, 255);
    const Seg pip[4] = {{320, 224 - pr}, {320 - pr, 224}, {320, 224 + pr}, {320 + pr, 224}};
    for (int i = 0; i < 4; ++i) {
        const int lit_a = a.At(pip[i].x, pip[i].y).Sum(), lit_b = b.At(pip[i].x, pip[i].y).Sum();
        EXPECT_GT(lit_a, 40) << "pip " << i << " shows";
        EXPECT_GT(lit_b, 40) << "pip " << i << " shows";
        if (i < 3) {
            EXPECT_GT(lit_a, 2 * a.At(pip[3].x, pip[3].y).Sum()) << "filled pip " << i;
        }
        if (i == 1 || i == 2) {
            EXPECT_GT(lit_a, 2 * lit_b) << "pip " << i << " empties with one step";
        }
    }
    // The charge gauge's step marks outside the pips, and its percent
    // ending outside the finder circle's lower left: "75", then "25".
    const float ir = 123.0f * PlyrGetFinderScale(255, 255);
    EXPECT_GT(a.At(320, 224 - ir).Sum(), 60) << "the charge gauge's mark";
    ExpectDigit(a, 320.0f - 110.0f - 20.0f, 224.0f + 112.0f, 7, "charge 75 %");
    ExpectDigit(a, 320.0f - 110.0f - 10.0f, 224.0f + 112.0f, 5, "charge 75 %");
    ExpectDigit(b, 320.0f - 110.0f - 20.0f, 224.0f + 112.0f, 2, "charge 25 %");
    ExpectDigit(b, 320.0f - 110.0f - 10.0f, 224.0f + 112.0f, 5, "charge 25 %");

    // The ghost health gauge ends at 80 % of its length, then at 40 %.
    const SPRT_DAT& gauge = hud_sprt[HUD_SPR_GAGE4BC];
    const float gy = float(gauge.y) + float(gauge.h) / 2.0f;
    const auto gx = [&](float f) { return float(gauge.x) + float(gauge.w) * f; };
    EXPECT_TRUE(a.Lit(gx(0.8f) - 3.0f, gy)) << "the ghost gauge at 80 %";
    EXPECT_TRUE(a.Dark(gx(0.8f) + 3.0f, gy)) << "past the ghost gauge's end at 80 %";
    EXPECT_TRUE(b.Lit(gx(0.4f) - 3.0f, gy)) << "the ghost gauge at 40 %";
    EXPECT_TRUE(b.Dark(gx(0.4f) + 3.0f, gy)) << "past the ghost gauge's end at 40 %";
    EXPECT_TRUE(b.Dark(gx(0.8f) - 3.0f, gy)) << "where the ghost gauge ended at 80 %";

    // The lens slot: its ring at its place right of the circle, the lens in
    // it in lens 1's blue, clear between the two.
    const float lx = 520.0f, ly = 120.0f;
    const Px slot_ring = a.At(lx + 14.0f, ly), lens = a.At(lx, ly);
    EXPECT_GT(slot_ring.Sum(), 150) << "the slot's ring";
    EXPECT_GT(slot_ring.r, slot_ring.b) << "the ring's parchment";
    EXPECT_GT(lens.b, 150) << "the lens in its slot";
    EXPECT_GT(lens.b, 2 * lens.r) << "lens 1's blue";
    EXPECT_TRUE(a.Dark(lx + 10.0f, ly)) << "between the lens and the ring";

    // The score panel's points, right-aligned where the panel ends: "1234",
    // then "560" with nothing where the fourth digit was.
    const float px = HUD_PANEL_X + 120.0f, py = HUD_PANEL_Y;
    for (int i = 0; i < 4; ++i) ExpectDigit(a, px - 10.0f * float(4 - i), py, i + 1, "points 1234");
    ExpectDigit(b, px - 30.0f, py, 5, "points 560");
    ExpectDigit(b, px - 20.0f, py, 6, "points 560");
    ExpectDigit(b, px - 10.0f, py, 0, "points 560");
    for (const Seg& seg : kSeg) EXPECT_TRUE(b.Dark(px - 40.0f + seg.x, py + seg.y)) << "no fourth digit";

    // The film count: "12", then "03", right of the film icon.
    const float s = HudGetCamType() == 1 ? 441.0f : 471.0f;
    ExpectDigit(a, s + 91.0f, 401.0f, 1, "films 12");
    ExpectDigit(a, s + 101.0f, 401.0f, 2, "films 12");
    ExpectDigit(b, s + 91.0f, 401.0f, 0, "films 3");
    ExpectDigit(b, s + 101.0f, 401.0f, 3, "films 3");
    EXPECT_GT(a.At(s + 14.0f, 408.0f).Sum(), 150) << "the film icon";

    // The filament glows at its place.
    EXPECT_GT(a.At(560, 60).Sum(), 300) << "the filament";
    EXPECT_TRUE(a.Dark(560, 100)) << "below the filament";
}

TEST_CHILD_ACTION("finder-hud-device", FinderWithKnownValuesInChild) {
    FinderWithKnownValues();
    return TestChild::ChecksStatus();
}

TEST(FinderHudDevice, TheFinderShowsEachElementWhereTheLayoutPutsItAndFollowsItsValue) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("finder-hud-device"));
}

}  // namespace FinderHudDevice
