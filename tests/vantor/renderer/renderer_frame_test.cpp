// Renderer frames without a window or device: the frame lifecycle, the
// event pump's own keys, the statistics window and the 2D narrowing.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/child.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace RendererFrameCases {

namespace {

// Runs begin and end pairs on a renderer without a device and checks what still has to work: frame
// counting, emptied lists, published statistics and the fullscreen keys. The statistics cases
// replace the clock with this counter and move it by hand between frames, so the window lengths
// are exact. The last case needs no renderer start and passes hand-made lists straight to the
// narrowing function.
uint64_t g_now = 1000;
uint64_t FakeCounter() { return g_now; }
// At 1000 ticks a second g_now reads as milliseconds: from 1000 to 1500 is half a second.
uint64_t FakeFrequency() { return 1000; }

void RunFrame() {
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
}

TEST(RendererFrame, FramesRunWithoutADevice) {
    TEST_CASE_APART();
    VantorRendererTest::StartWithoutDevice();
    EXPECT_EQ(Vantor_RendererGetFrameIndex(), 0u);
    RunFrame();
    RunFrame();
    EXPECT_EQ(Vantor_RendererGetFrameIndex(), 2u);
    // A second close without an open frame presents nothing and does no harm.
    Vantor_RendererEndFrame();
    EXPECT_EQ(Vantor_RendererRepeatPresent(), 0);
    // Filled beforehand, so that a readback which fails can be seen to leave the caller's buffer
    // untouched.
    uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_EQ(Vantor_RendererReadbackScreen(pixel, 1, 0, 0, 640, 448, 1, 1), 0);
    EXPECT_EQ(pixel[0], 1);
    float x = 0, y = 0;
    Vantor_RendererGetViewExtend(&x, &y);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
}

TEST(RendererFrame, FrameBeginEmptiesTheFrameLists) {
    TEST_CASE_APART();
    using namespace VantorRenderer;
    VantorRendererTest::StartWithoutDevice();
    Vantor_RendererBeginFrame();
    // One entry goes into each list by hand. They are checked only after the next begin, because
    // it is the begin that has to empty them.
    g_renderer.frame.draws.push_back(DrawCommand{});
    g_renderer.frame.vertices.push_back(SpriteVertex{});
    g_renderer.frame.mesh_colours.push_back(MeshColour{});
    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    EXPECT_TRUE(g_renderer.frame.draws.empty());
    EXPECT_TRUE(g_renderer.frame.vertices.empty());
    EXPECT_TRUE(g_renderer.frame.mesh_colours.empty());
    EXPECT_FALSE(g_renderer.frame.upload[0]);
}

TEST(RendererFrame, StatisticsWindowPublishesAfterASecond) {
    TEST_CASE_APART();
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetStatisticsClock(FakeCounter, FakeFrequency);
    g_now = 1000;
    RunFrame();
    g_now = 1500;
    RunFrame();
    EXPECT_EQ(VantorUi::GetPerformanceStats().game_frames, 0);  // half a second publishes nothing
    // The clock moves while the frame is open, so the end of the frame is what sees the full
    // second. The window runs from 1000 to 2000 and holds three frames, which gives 3 / 1.0 = 3.0
    // frames per second.
    Vantor_RendererBeginFrame();
    g_now = 2000;
    Vantor_RendererEndFrame();
    const VantorUi::PerformanceStats& stats = VantorUi::GetPerformanceStats();
    EXPECT_EQ(stats.game_frames, 3);
    EXPECT_DOUBLE_EQ(stats.game_fps, 3.0);
    EXPECT_DOUBLE_EQ(stats.present_fps, 0.0);  // nothing is shown without a device

    // The next window starts where this one was published.
    g_now = 2600;
    // At 2600 the window is 600 ms old; at 3000 it reaches its second and holds just these two
    // frames, not the three already published.
    RunFrame();
    g_now = 3000;
    RunFrame();
    EXPECT_EQ(VantorUi::GetPerformanceStats().game_frames, 2);
    VantorRendererTest::SetStatisticsClock(nullptr, nullptr);
}

TEST(RendererFrame, PresentIntervalRestartsTheStatistics) {
    TEST_CASE_APART();
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetStatisticsClock(FakeCounter, FakeFrequency);
    g_now = 1000;
    RunFrame();
    RunFrame();
    // Throws away the two frames counted at 1000. Had they stayed, the frame at 5000 would publish
    // a count of 3 and the one at 6000 a count of 1, instead of the 2 expected below.
    Vantor_RendererSetPresentInterval(2);
    g_now = 5000;
    RunFrame();  // opens a new window at 5000
    g_now = 6000;
    RunFrame();
    EXPECT_EQ(VantorUi::GetPerformanceStats().game_frames, 2);
    VantorRendererTest::SetStatisticsClock(nullptr, nullptr);
}

// The event is a union, so it is zeroed first and the fields not set here read as 0.
SDL_Event KeyDown(SDL_Keycode key, SDL_Keymod mod, bool repeat) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_EVENT_KEY_DOWN;
    e.key.key = key;
    e.key.mod = mod;
    e.key.repeat = repeat;
    e.key.down = true;
    return e;
}

TEST(RendererFrame, AltEnterTogglesBorderlessFullscreen) {
    TEST_CASE_APART();
    // Pushing events needs SDL's event subsystem, which a renderer without a device is not relied
    // on to start.
    ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS));
    VantorRendererTest::StartWithoutDevice();
    // The rows build on each other: mode_after is the mode left by all events so far, so their
    // order matters. If the auto-repeat in the second row counted as a press, it would switch back
    // to 0.
    struct Case {
        SDL_Event event;
        int mode_after;
    } cases[] = {
        {KeyDown(SDLK_RETURN, SDL_KMOD_LALT, false), 1},
        {KeyDown(SDLK_RETURN, SDL_KMOD_LALT, true), 1},  // auto-repeat
        {KeyDown(SDLK_RETURN, SDL_KMOD_NONE, false), 1},
        {KeyDown(SDLK_KP_ENTER, SDL_KMOD_RALT, false), 0},
        {KeyDown(SDLK_SPACE, SDL_KMOD_ALT, false), 0},
    };
    for (Case& c : cases) {
        // Queued before the frame, since running a frame is what handles the events.
        ASSERT_TRUE(SDL_PushEvent(&c.event));
        RunFrame();
        EXPECT_EQ(Vantor_RendererGetWindowMode(), c.mode_after) << c.event.key.key;
    }
    SDL_Quit();
}

TEST(RendererFrame, LogicalScreenNarrowing) {
    TEST_CASE_APART();
    using namespace VantorRenderer;
    std::vector<SpriteVertex> vertices(4);
    for (SpriteVertex& v : vertices) {
        v.x = 1.0f;
        v.y = -1.0f;
    }
    std::vector<DrawCommand> draws(3);
    draws[0].screen_2d = true;
    draws[0].first_vertex = 0;
    draws[0].vertex_count = 2;
    draws[1].first_vertex = 2;  // not 2D: left alone
    draws[1].vertex_count = 1;
    draws[2].screen_2d = true;
    draws[2].first_vertex = 3;
    draws[2].vertex_count = 5;  // runs past the stream: only what exists
    // Positions of 2D draws are divided by the two extents: x goes from 1 to 1 / 1.5 = 0.667,
    // while y is divided by 1 and stays at -1. The last draw asks for vertices 3 to 7 of a stream
    // of four, so only vertex 3 may be touched.
    NarrowLogicalScreen(draws, vertices, 1.5f, 1.0f);
    EXPECT_FLOAT_EQ(vertices[0].x, 1.0f / 1.5f);
    EXPECT_FLOAT_EQ(vertices[1].y, -1.0f);
    EXPECT_FLOAT_EQ(vertices[2].x, 1.0f);
    EXPECT_FLOAT_EQ(vertices[3].x, 1.0f / 1.5f);
}

}  // namespace

}  // namespace RendererFrameCases
