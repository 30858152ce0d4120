// The loading screens over synthetic layout files loaded through the real
// load queue: the background every frame, the normal screen's fades and the
// mission screen's labels, stepped frame by frame as the loading phase does.
#include "game/2d/ccm_loading.h"

#include "game/2d/BpCtl.h"
#include "game/file/fileload.h"
#include "game/system/heap.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_draw_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The namespace closes after this counter and reopens below the wrapper: inside an unnamed
// namespace the wrapper would have internal linkage, and the linker could not bind calls to it.
// SetUp zeroes the count for each test.
int g_mission_hooks = 0;

}  // namespace

// The mission screens' call, wrapped (tests/CMakeLists.txt) to count the
// hook lists bound.
extern "C" void __wrap__Z19MissionLoadSetHooksv() { ++g_mission_hooks; }

namespace {

using RendererDrawFixture::RecordingTest;
using TestB2d::Writer;
using TestPhf::Bytes;
using VantorRenderer::g_renderer;

// kAbsent never enters the data set, so a request for it has no file to find.
constexpr int kNormal = CCM_LOADING_FILE_NORMAL, kMission = CCM_LOADING_FILE_MISSION + 2, kPlay = 500,
              kAbsent = CCM_LOADING_FILE_NORMAL + 1;

// The layout has no animation keys of its own, so a change in its alpha comes from the screen.
Bytes NormalLayout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).End();
    w.Label("NewLabel_0").Sprite(1, 0, 0, 0, 8, 8, 0, "spr").Select(1).Repeat(1, 1);
    w.KeyXform(300, 200, 1024, 1024, 128, 0).End();
    return TestPhf::Package({{"load.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

// "in" slides the sprite over 4 frames, "out" fades it over 6.
Bytes MissionLayout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).End();
    w.Label("in").Sprite(1, 0, 0, 0, 8, 8, 0, "spr").Select(1).Repeat(1, 1);
    w.KeyXform(0, 200, 1024, 1024, 128, 0);
    w.KeyPos(300, 200, 4).End();
    w.Label("out").Select(1).KeyAlpha(128, 0).KeyAlpha(0, 6).End();
    return TestPhf::Package({{"mission.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

class Loading : public RecordingTest {
protected:
    // The data set is a static local, built once by the first test and started again for each one.
    void SetUp() override {
        RecordingTest::SetUp();
        static TestSound::System system([](TestSound::DataSet& set) {
            set.Add(kNormal, NormalLayout());
            set.Add(kMission, MissionLayout());
            set.Add(kPlay, TestSound::Noise(300000, 7));
        });
        ASSERT_TRUE(system.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x200000);
        B2dSystemInit();
        g_mission_hooks = 0;
    }
    void TearDown() override {
        // Screens held by a test body are destroyed before TearDown runs, so they release their
        // layouts while the 2D system is still up.
        B2dSystemEnd();
        RecordingTest::TearDown();
    }

    // One frame of the loading phase; the state.
    static int Frame(CcmLoading& screen) {
        BpCtlFrameReset();
        // Clearing first leaves just this frame's draws in the list, so tests can count them and
        // index from 0.
        g_renderer.frame.draws.clear();
        return screen.Main();
    }
    // Frames until the layout has arrived and been set up.
    static void Show(CcmLoading& screen) {
        // A failed ASSERT in a helper returns from that helper alone; the caller goes on.
        Arrive();
        int frames = 0;
        // The cap of 10 keeps a layout that never becomes ready from hanging the test.
        while (Frame(screen) == CCM_LOADING_STATE_LOADING && ++frames < 10) {
        }
        ASSERT_EQ(screen.state, CCM_LOADING_STATE_SHOW);
    }
    static void Arrive() { ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; })); }
};

TEST_F(Loading, NormalScreenShowsWhileFilesLoadAndLeavesWhenTheyAreDone) {
    auto screen = std::make_unique<CcmLoadingNormal>(kNormal);
    EXPECT_EQ(screen->state, CCM_LOADING_STATE_LOADING);
    ASSERT_GE(screen->Handle(), 0);
    Show(*screen);
    EXPECT_EQ(B2dCtlGetAlpha(screen->Handle()), 0);

    // Play's files load behind it; the layout fades in over 16 frames.
    std::vector<uint8_t> play(300000 + 64);
    // The load writes into the vector, which must outlive it; the Arrive further down waits for
    // that.
    const int req = LoadReq(kPlay, play.data());
    ASSERT_GE(req, 0);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(Frame(*screen), CCM_LOADING_STATE_SHOW);
        // Steps of 8 reach 128 on the 16th frame; the layout's own alpha is checked one frame
        // later.
        EXPECT_EQ(screen->alpha, 8 * i);
    }
    EXPECT_EQ(g_renderer.frame.draws.size(), 2u);  // background and layout
    Frame(*screen);
    EXPECT_EQ(B2dCtlGetAlpha(screen->Handle()), 128);
    Arrive();

    // Loading done: 17 frames to done, the layout fading out.
    EXPECT_EQ(screen->End(), CCM_LOADING_STATE_LEAVE);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(Frame(*screen), CCM_LOADING_STATE_LEAVE);
        EXPECT_EQ(B2dCtlGetAlpha(screen->Handle()), 128 - 8 * i);
    }
    // The 16th leaving frame brings alpha to 0 but still reports LEAVE; the next one reports DONE.
    EXPECT_EQ(Frame(*screen), CCM_LOADING_STATE_DONE);
    EXPECT_EQ(screen->alpha, 0);
    // Destroying the screen here, rather than at the end of the scope, lets the release be
    // checked.
    screen.reset();
    EXPECT_EQ(BpCtlGetHandleByFileNo(kNormal), -1);  // the layout is released
}

TEST_F(Loading, NormalScreenEndedDuringItsFadeInLeavesFromTheAlphaReached) {
    CcmLoadingNormal screen(kNormal);
    screen.SetBgColor(255, 0, 51, 64);
    Show(screen);
    for (int i = 0; i < 5; ++i) Frame(screen);
    // Five steps of 8 give 40, and the first leaving frame takes it to 32.
    EXPECT_EQ(screen.alpha, 40);
    screen.End();
    Frame(screen);
    EXPECT_EQ(screen.alpha, 32);
    const auto& corner = RecordingTest::Vertex(g_renderer.frame.draws[0], 0);
    EXPECT_FLOAT_EQ(corner.r, 1.0f);
    EXPECT_FLOAT_EQ(corner.b, 51 / 255.0f);
    // Alpha is scaled by 128, so 64 gives 0.5, while colours are scaled by 255. The fade's 32 does
    // not enter the background's alpha.
    EXPECT_FLOAT_EQ(corner.a, 0.5f);
    // Starts at 1 for the leaving frame already run. Alpha goes 32, 24, 16, 8, 0 over five LEAVE
    // frames; the DONE frame is not counted.
    int frames = 1;
    while (Frame(screen) != CCM_LOADING_STATE_DONE && frames < 100) ++frames;
    EXPECT_EQ(frames, 5);
}

TEST_F(Loading, NormalScreenWithoutItsLayoutIsTheBackgroundAndStillFinishes) {
    CcmLoadingNormal screen(kAbsent);
    EXPECT_EQ(screen.Handle(), -1);
    // Without a layout the screen stays in LOADING until End is called.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(screen), CCM_LOADING_STATE_LOADING);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);  // black over the whole frame
    const auto& corner = RecordingTest::Vertex(g_renderer.frame.draws[0], 0);
    EXPECT_FLOAT_EQ(corner.a, 1.0f);
    EXPECT_FLOAT_EQ(corner.r, 0.0f);
    // The corner's sign depends on vertex order, so only its distance from the centre is checked.
    EXPECT_FLOAT_EQ(std::fabs(corner.x), 1.0f);
    EXPECT_FLOAT_EQ(std::fabs(corner.y), 1.0f);
    screen.End();
    // Alpha never rose above 0, so there is no fade to wait for.
    EXPECT_EQ(Frame(screen), CCM_LOADING_STATE_DONE);
}

TEST_F(Loading, MissionScreenPlaysInThenOutAndIsDoneWhenOutHasPlayed) {
    CcmLoadingMission screen(kMission);
    Show(screen);
    EXPECT_EQ(g_mission_hooks, 1);
    EXPECT_EQ(BpCtlGetState(screen.Handle()), BP_STATE_PLAYING);
    // Ten frames outlast the 4-frame slide: the screen holds in SHOW until End, however long ago
    // "in" finished.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(screen), CCM_LOADING_STATE_SHOW);
    EXPECT_EQ(BpCtlIsLoadEnd(kMission), 1);
    EXPECT_EQ(screen.End(), CCM_LOADING_STATE_LEAVE);
    // The value drops back to 0 as soon as End is called, with no new file requested in between.
    EXPECT_EQ(BpCtlIsLoadEnd(kMission), 0);
    // No frame has run since End, so here the count is the number of the call that returned DONE.
    int frames = 1;
    while (Frame(screen) != CCM_LOADING_STATE_DONE && frames < 100) ++frames;
    EXPECT_GE(frames, 5);  // "out" runs 6 frames
    EXPECT_LT(frames, 10);
    EXPECT_EQ(g_mission_hooks, 1);
}

TEST_F(Loading, MissionScreenEndedBeforeItsLayoutWasReadyIsDoneWithoutPlayingOut) {
    CcmLoadingMission screen(kMission);
    EXPECT_EQ(screen.End(), CCM_LOADING_STATE_DONE);
    // The layout's load is still pending after End, so it is allowed to finish before the next
    // frame.
    Arrive();
    EXPECT_EQ(Frame(screen), CCM_LOADING_STATE_DONE);
    EXPECT_EQ(BpCtlGetState(screen.Handle()), BP_STATE_READY);  // set up, nothing played
    // Hooks are bound on the way to SHOW, which this screen never reaches.
    EXPECT_EQ(g_mission_hooks, 0);
}

}  // namespace
