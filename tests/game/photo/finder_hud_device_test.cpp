// The finder's HUD on a real device (Mesa's software Vulkan under the test
// display): the camera work draws the finder over a black screen with known
// values (health 60 %, three charge steps of four, 12 films, one ghost
// marked, the filament sensing) and the picture read back shows each
// element where the layout puts it; a second frame with other values
// (health 30 %, one step, 3 films) moves the health bar's end, dims the
// pips and changes the digits.
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"
#include "support/system_heap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/common/lock_tbl.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/photo/finder_hud_count.h"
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
    int films;
};

constexpr float kGhostX = 420.0f, kGhostY = 170.0f;

Picture Draw(PHOTO_MODE_WRK* w, const Values& v) {
    HudHpSetNow(&w->hud_hp, v.health);
    w->charge.main_steps = v.steps;
    ItemSetNum(film_item_no[w->film.type], v.films, 1);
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

    const Picture a = Draw(w, {0.6f, 3, 12});
    const Picture b = Draw(w, {0.3f, 1, 3});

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
    // The charge gauge's step marks outside the pips.
    const float ir = 123.0f * PlyrGetFinderScale(255, 255);
    EXPECT_GT(a.At(320, 224 - ir).Sum(), 60) << "the charge gauge's mark";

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
