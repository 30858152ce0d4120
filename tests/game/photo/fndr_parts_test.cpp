// The finder's small pieces: the value animators, the ghost markers, the
// damage numbers and the photo shake.
#include "game/photo/fndr_parts.h"

#include <gtest/gtest.h>

#include "game/enemy/enemy.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/photo/finder_view_hud.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_memory.h"

namespace FndrPartsCases {

// Keeps the video mode from its construction and puts it back on destruction, so a test that
// switches between NTSC and PAL restores the global even when an ASSERT returns early.
class PalGuard {
public:
    PalGuard() : mode_(GetSysWrk()->video_mode) {}
    ~PalGuard() { GetSysWrk()->video_mode = mode_; }

private:
    uint8_t mode_;
};

TEST(FndrVariable, PulseRisesStaysForItsHoldAndFalls) {
    CPulseVariable<0> p{};
    p.Req(4, 3, 1);
    // The step is 127 / 4 truncated to 31, so four steps make 124 and a fifth, which would pass
    // the top, is clamped to 127 and turns the step negative. The fall takes five frames as well:
    // 3 after four, then 0.
    EXPECT_EQ(p.step, 31);
    p.Work();  // the delay
    EXPECT_EQ(p.value, 0);
    for (int i = 0; i < 4; ++i) p.Work();
    EXPECT_EQ(p.value, 124);
    p.Work();
    EXPECT_EQ(p.value, 127);
    EXPECT_EQ(p.stay, 1);
    EXPECT_EQ(p.step, -31);
    for (int i = 0; i < 3; ++i) p.Work();  // the hold
    EXPECT_EQ(p.stay, 0);
    EXPECT_EQ(p.value, 127);
    for (int i = 0; i < 5; ++i) p.Work();
    EXPECT_EQ(p.value, 0);
    EXPECT_EQ(p.step, 0);

    CPulseVariable<50> q{};
    q.Req(2, 1, 0);
    EXPECT_EQ(q.Work(), 63);  // reports the step
    EXPECT_EQ(q.Work(), 63);
    EXPECT_EQ(q.Work(), -63);  // at the top
    q.Work();                  // the hold
    EXPECT_EQ(q.Work(), -63);
    EXPECT_EQ(q.value, 64);
    // The template argument is the floor of the fall. From 64 another 63 would leave 1, so the
    // value stops at 50 and the returned step becomes 0.
    EXPECT_EQ(q.Work(), 0);
    EXPECT_EQ(q.value, 50);
}

TEST(FndrVariable, FadesCountersBlinkersAndWrap) {
    CFadeVariable<short> f{10, 0, 10};
    f.Fade(40, 4);
    // (40 - 10) / 4 truncates to 7, so four steps only reach 38 and the fifth lands on 40 instead
    // of passing it.
    EXPECT_EQ(f.step, 7);
    for (int i = 0; i < 5; ++i) f.Work();
    EXPECT_EQ(f.value, 40);  // stops on the target
    f.Fade(0, 0);
    EXPECT_EQ(f.value, 0);

    CWrkVariable<signed char, 0, 100> loop{99, 2};
    // LoopWork carries no remainder over: 99 + 2 passes 100 and restarts at 0, and one below 0
    // goes to 100. Work clamps instead, so 120 + 30 below ends at 128.
    loop.LoopWork();
    EXPECT_EQ(loop.value, 0);
    loop.delta = -1;
    loop.LoopWork();
    EXPECT_EQ(loop.value, 100);
    CWrkVariable<int, 0, 128> clamp{120, 30};
    clamp.Work();
    EXPECT_EQ(clamp.value, 128);

    CWaitVariable<short> w{2};
    EXPECT_FALSE(w.Work());
    EXPECT_TRUE(w.Work());
    EXPECT_FALSE(w.Work());

    CBlinkSwitchVariable<signed char, 70, 90, 15, 40> b{40, 2};
    b.On();
    int top = 0;
    for (int i = 0; i < 80; ++i) {
        b.Work();
        top = std::max<int>(top, b.value);
        // The value starts at its rest of 40 and needs time to climb, so the lower bound of 70 is
        // checked only after that.
        if (i > 60) {
            EXPECT_GE(b.value, 70);
        }
    }
    EXPECT_EQ(top, 90);
    b.Off();
    for (int i = 0; i < 60; ++i) b.Work();
    EXPECT_EQ(b.value, 40);

    EXPECT_FLOAT_EQ(FloatWrap(2.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(FloatWrap(-2.5f, 1.0f), -0.5f);
    EXPECT_FLOAT_EQ(FloatWrap(0.75f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(FloatWrap(3.0f, 0.0f), 3.0f);
}

// Clears the global ghost table around each test, so no ghost is left over to raise a marker in
// another one. The draw log is closed in TearDown because a failed ASSERT leaves the test body
// early.
class Marks : public ::testing::Test {
protected:
    void SetUp() override {
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        EneMarkInit(&mark);
    }
    void TearDown() override {
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        FinderHudLog::Close();
    }
    void Ghost(int slot, uint16_t id, float x, float y) {
        ENE_WRK& e = ene_wrk[slot];
        e.state = 3;
        e.id = id;
        e.flags |= ENE_FLG_IN_RANGE;
        e.scr_pos[0] = x;
        e.scr_pos[1] = y;
    }
    PHOTO_ENE_MARK mark{};
};

TEST_F(Marks, GlideToTheGhostAndSwitchingGhostsGlidesOnFromThePoint) {
    Ghost(2, 7, 420.0f, 124.0f);
    EneMarkWork(&mark);
    // A glide takes ten frames, here from the centre at (320, 224): x gains (420 - 320) / 10 = 10
    // per frame and y loses 10, so five frames bring x to 370.
    EXPECT_EQ(mark.slot[2].cx, 330);  // a tenth of the way
    EXPECT_EQ(mark.slot[2].cy, 214);
    for (int i = 0; i < 4; ++i) EneMarkWork(&mark);
    EXPECT_EQ(mark.slot[2].cx, 370);
    EXPECT_EQ(ene_wrk[2].mark_pos[0], 370);

    ene_wrk[2].id = 8;  // another ghost in the slot
    ene_wrk[2].scr_pos[0] = 270.0f;
    ene_wrk[2].scr_pos[1] = 224.0f;
    EneMarkWork(&mark);
    EXPECT_EQ(mark.slot[2].sx, 370);  // from where it was, not the centre
    EXPECT_EQ(mark.slot[2].cx, 370 - 10);
    for (int i = 0; i < 9; ++i) EneMarkWork(&mark);
    EXPECT_EQ(mark.slot[2].cx, 270);
    EXPECT_EQ(mark.slot[2].cy, 224);

    ene_wrk[2].flags = 0;  // out of the finder: back to the centre
    for (int i = 0; i < 10; ++i) EneMarkWork(&mark);
    EXPECT_EQ(mark.slot[2].on, 0);
    EXPECT_EQ(mark.slot[2].cx, 320);

    ene_wrk[3] = ENE_WRK{};
    Ghost(3, 9, 100.0f, 100.0f);
    // The state, id and range flag are set up as they were for slot 2, which got a marker, so bit
    // 11 alone keeps this one off.
    ene_wrk[3].dat_flags = 1u << 11;  // never charges: no marker
    EneMarkWork(&mark);
    EXPECT_EQ(mark.slot[3].on, 0);
}

TEST_F(Marks, AlphaRisesWhileActiveAndTheDefaultMarkerShowsWhenNoneIs) {
    PalGuard pal;
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    FinderHudLog::Open();
    EneMarkDraw(0.0f, 0.0f, &mark, 20, 0);
    ASSERT_FALSE(FinderHudLog::Calls().empty());
    const size_t alone = FinderHudLog::Calls().size();
    EXPECT_EQ(alone, 1u + 3u);  // default marker and the three centre sprites

    Ghost(5, 1, 300.0f, 200.0f);
    FinderHudLog::Open();
    EneMarkDraw(0.0f, 0.0f, &mark, 20, 1);
    // Each draw call also moves the alpha, here by 8: 8, 16, then 20 because the given alpha caps
    // it.
    EXPECT_EQ(mark.slot[5].alpha, 8);
    EneMarkDraw(0.0f, 0.0f, &mark, 20, 1);
    EneMarkDraw(0.0f, 0.0f, &mark, 20, 1);
    EXPECT_EQ(mark.slot[5].alpha, 20);  // up to the given alpha
    EXPECT_EQ(FinderHudLog::Calls().back().index, 142);  // the real-camera centre
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    ene_wrk[5].state = 0;
    EneMarkDraw(0.0f, 0.0f, &mark, 20, 0);
    EXPECT_EQ(mark.slot[5].alpha, 14);
}

TEST(DamageDisp, RisesHoldsFallsAndARepeatRestartsFromZero) {
    PalGuard pal;
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    DAMAGE_DISP d{};
    DamageDispInit(&d);
    EXPECT_FALSE(DamageDispIsOn(&d));
    DamageDispReq(&d, 345, 2);
    // 127 / 6 gives 21 in NTSC; the shorter PAL rise gives 127 / 5 = 25 at the end of the test.
    EXPECT_EQ(d.pulse.step, 21);
    DamageDispWork(&d);
    DamageDispWork(&d);
    EXPECT_FALSE(DamageDispIsOn(&d));  // the delay
    for (int i = 0; i < 3; ++i) DamageDispWork(&d);
    EXPECT_EQ(d.pulse.value, 63);
    DamageDispReq(&d, 12, 0);  // again while visible
    EXPECT_EQ(d.pulse.value, 0);
    EXPECT_EQ(d.damage, 12);
    for (int i = 0; i < 7; ++i) DamageDispWork(&d);
    EXPECT_EQ(d.pulse.value, 127);
    for (int i = 0; i < 20; ++i) DamageDispWork(&d);
    EXPECT_EQ(d.pulse.value, 127);  // the hold
    DamageDispWork(&d);
    EXPECT_LT(d.pulse.value, 127);

    FinderHudLog::Open();
    DamageDispDraw(&d, 0, 100.0f, 100.0f);
    EXPECT_TRUE(FinderHudLog::Calls().empty());
    DamageDispDraw(&d, 128, 100.0f, 100.0f);
    ASSERT_EQ(FinderHudLog::Calls().size(), 2u);  // "12": units first
    // The sprite index is 20 plus the digit.
    EXPECT_EQ(FinderHudLog::Calls()[0].index, 22);
    EXPECT_EQ(FinderHudLog::Calls()[1].index, 21);
    FinderHudLog::Close();

    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    DamageDispReq(&d, 1, 0);
    EXPECT_EQ(d.pulse.step, 25);
}

// A request is ignored while a shake runs, so one left over from another test would swallow the
// next; hence the reset on both sides. Position and target start at the same height.
class Shake : public ::testing::Test {
protected:
    void SetUp() override {
        InitGsRegCache();
        gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
        PhotoShakeReset();
        gra3dcamSetPosition(0.0f, -1000.0f, 0.0f);
        gra3dcamSetTarget(0.0f, -1000.0f, 500.0f, 0);
        gra3dcamSetFov(1.0f);
    }
    void TearDown() override {
        PhotoShakeReset();
        gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
    }
};

TEST_F(Shake, VerticalLastsFortyFramesAndTheFovKickTen) {
    PhotoShakeReq();
    PhotoShakeWork();
    // The first frame moves position and target by the same 14 / 25 = 0.56, so the view shifts
    // without tilting.
    EXPECT_NEAR(gra3dcamGetPosition()[1], -1000.0f - 14.0f / 25.0f, 1e-3f);
    EXPECT_NEAR(gra3dcamGetTarget()[1], -1000.0f - 14.0f / 25.0f, 1e-3f);
    EXPECT_FLOAT_EQ(gra3dcamGetFov(), 0.7f);

    // This value shows that the kick works from the field of view stored at the request, not from
    // the current one: frame nine gives 1.15 and frame ten returns to 1.0, not to 5.0.
    gra3dcamSetFov(5.0f);
    PhotoShakeReq();  // ignored while one runs
    for (int i = 1; i < 9; ++i) PhotoShakeWork();
    EXPECT_FLOAT_EQ(gra3dcamGetFov(), 1.15f);
    PhotoShakeWork();  // the tenth frame
    EXPECT_FLOAT_EQ(gra3dcamGetFov(), 1.0f);

    for (int i = 10; i < 39; ++i) PhotoShakeWork();
    EXPECT_TRUE(PhotoShakeIsRun());
    const float y = gra3dcamGetPosition()[1];
    // The last call only ends the shake; the height stays where frame 39 left it.
    PhotoShakeWork();  // the fortieth
    EXPECT_FALSE(PhotoShakeIsRun());
    EXPECT_FLOAT_EQ(gra3dcamGetPosition()[1], y);
}

}  // namespace FndrPartsCases
