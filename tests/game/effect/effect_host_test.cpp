// Host work frames on the device-less renderer: one open at a time, the two
// recently-used lists, what a sprite of such a frame may sample, muting.
#include "game/effect/effect_host.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "vantor/renderer/renderer_draw_fixture.h"

namespace effect_host_testCases {

using namespace RendererDrawFixture;

// Opens and closes host work frames on a recording renderer and checks what is drawn, dropped or
// refused. The flags and list lengths are globals shared by all tests, so SetUp zeroes them and
// TearDown closes a frame that an early ASSERT may have left open. Getting a frame takes two
// requests: the first declares the slot, then NextFrame and GiveTexture provide its texture, and
// the second request opens it. The redirect and backed lists remember bases by frame, so tests
// step frames to age their entries.
class EffectHost : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        eff_host_redirect = eff_host_work = eff_host_mute = 0;
        eff_host_work_num = eff_host_backed_num = 0;
    }
    void TearDown() override {
        Vantor_EffHostWorkEnd();
        RecordingTest::TearDown();
    }
    static void NextFrame() {
        Vantor_RendererEndFrame();
        Vantor_RendererBeginFrame();
    }
    // Without a device the renderer makes no slot textures: the declared
    // slot of `base` gets a fake one at the render size, as a frame begin
    // would give it.
    static void GiveTexture(int base) {
        // The slot is found by its address, so a base that was not declared by an earlier request
        // gets no texture and a later begin cannot open it.
        CaptureState& c = g_renderer.captures;
        c.alloc_w = 640;
        c.alloc_h = 448;
        for (CaptureSlot& slot : c.slots)
            if (slot.gs_addr == uint32_t(base)) {
                slot.texture = MakeFakeTexture(640, 448);
                slot.texture_width = 640;
                slot.texture_height = 448;
            }
    }
    // Builds only the fields these tests need: the base in the low bits and the pixel format from
    // bit 20 up. Base 11200 fits below the format field, so the two do not overlap.
    static uint64_t Tex0Of(int base, int psm = 0) { return uint64_t(base) | (uint64_t(psm) << 20); }
};

TEST_F(EffectHost, OneWorkFrameAtATime) {
    EXPECT_EQ(Vantor_EffHostWorkBegin(11200, 640, 448, 0), 0) << "the first request only declares the frame";
    EXPECT_TRUE(EffHostDrawFrameRedirected() == 0);
    NextFrame();
    GiveTexture(11200);
    ASSERT_EQ(Vantor_EffHostWorkBegin(11200, 640, 448, 0), 1);
    // Kept so that the refused request for base 9000 can be shown to leave the open frame in place
    // instead of swapping it.
    const int open = g_renderer.captures.work_frame_slot;
    EXPECT_EQ(Vantor_EffHostWorkBegin(9000, 640, 448, 0), 0);
    EXPECT_EQ(eff_host_work, 1);
    EXPECT_EQ(g_renderer.captures.work_frame_slot, open) << "the first stays open";
    EXPECT_EQ(eff_host_backed_num, 1);

    // With the frame open, drawing aimed at it is drawn and fills go there.
    const size_t before = g_renderer.frame.draws.size();
    EffDrawFrameFillRect(11200, 0, 0, 0, 640, 448, 0, 0, 0, 0);
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 1);
    EXPECT_EQ(EffHostDrawFrameRedirected(), 0);
    EffResetDrawFrame();
    Vantor_EffHostWorkEnd();
    EXPECT_EQ(g_renderer.captures.work_frame_slot, -1);
    // The same fill as above, now with the frame closed. The draw count must stay at before + 1,
    // which shows that closing also ends the backing for fills.
    EffDrawFrameFillRect(11200, 0, 0, 0, 640, 448, 0, 0, 0, 0);
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 1) << "no frame open: nothing filled";
    EXPECT_EQ(EffHostDrawFrameRedirected(), 1);
}

TEST_F(EffectHost, TheNinthBaseReplacesTheLeastRecentlyUsed) {
    for (int base = 1; base <= 8; ++base) {
        // A frame passes after each request, so the eight bases have distinct ages and the oldest
        // one is certain.
        Vantor_EffHostRedirectBegin(base * 100);
        NextFrame();
    }
    Vantor_EffHostRedirectBegin(100);  // base 100 is the newest again
    NextFrame();
    // The list is full, so 900 takes over the entry of 200 at index 1. Entry 0 still holds 100:
    // refreshing a base renews its age but does not move it.
    Vantor_EffHostRedirectBegin(900);
    EXPECT_EQ(eff_host_work_num, 8);
    EXPECT_EQ(eff_host_work_fbp[1], 900) << "200 was used longest ago";
    EXPECT_EQ(eff_host_work_fbp[0], 100);
}

TEST_F(EffectHost, SpritesOfAFrameWithoutContentAreDropped) {
    EXPECT_EQ(Vantor_EffHostWorkBegin(11200, 640, 448, 0), 0);
    NextFrame();
    GiveTexture(11200);
    ASSERT_EQ(Vantor_EffHostWorkBegin(11200, 640, 448, 0), 1);
    Vantor_EffHostWorkEnd();
    Vantor_EffHostRedirectBegin(11200);
    Vantor_EffHostRedirectEnd();
    EXPECT_EQ(EffHostTexIsWorkFrame(Tex0Of(11200)), 0) << "backed now: drawn";
    // Three frames are enough for both marks to lapse. After the first wait the backing has
    // expired, so a fresh redirect makes the texture count as an empty work frame. After the
    // second wait the redirect has expired too, and the sprite is drawn again.
    for (int i = 0; i < 3; ++i) NextFrame();
    Vantor_EffHostRedirectBegin(11200);
    Vantor_EffHostRedirectEnd();
    EXPECT_EQ(EffHostTexIsWorkFrame(Tex0Of(11200)), 1) << "backed three frames ago, redirected now";
    EXPECT_EQ(EffHostTexIsWorkFrame(Tex0Of(11200, 0x14)), 0) << "indexed formats never are";
    EXPECT_EQ(EffHostTexIsWorkFrame(Tex0Of(500)), 0) << "never listed";
    for (int i = 0; i < 3; ++i) NextFrame();
    EXPECT_EQ(EffHostTexIsWorkFrame(Tex0Of(11200)), 0) << "redirected too long ago";
}

TEST_F(EffectHost, MutingSwallowsDrawingAndKeepsTheRedirectList) {
    Vantor_EffHostMuteBegin();
    EXPECT_EQ(EffHostDrawFrameRedirected(), 1);
    // While muted, a redirect still sets its flag but must not enter base 700 in the list.
    Vantor_EffHostRedirectBegin(700);
    EXPECT_EQ(eff_host_redirect, 1);
    EXPECT_EQ(eff_host_work_num, 0);
    Vantor_EffHostMuteEnd();
    // An extra end must leave the mute at zero. If it went below, a later begin would not mute.
    Vantor_EffHostMuteEnd();
    EXPECT_EQ(eff_host_mute, 0);
    Vantor_EffHostRedirectEnd();
    EXPECT_EQ(EffHostDrawFrameRedirected(), 0);
}

}  // namespace effect_host_testCases
