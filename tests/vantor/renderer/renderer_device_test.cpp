// The renderer on a real SDL GPU device: Mesa's software Vulkan under the
// test display. Each test starts the renderer once in its own process.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/device_skip.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/gamedata.h"
#include "support/x_display.h"
#include "tools/gamedata/disc_writer.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_png.h"
#include "vantor/vantor_renderer.h"

namespace {

namespace fs = std::filesystem;

// Guards g_log, which the capture callback may fill from another thread. The mutex is not
// recursive, so the renderer and the helpers below must not be called into logging or searching
// while a test holds it.
std::mutex g_log_lock;
std::vector<std::string> g_log;

void SDLCALL Capture(void*, int, SDL_LogPriority, const char* message) {
    std::lock_guard<std::mutex> lock(g_log_lock);
    // Stores a copy, because SDL's message pointer is good only during the callback.
    g_log.emplace_back(message);
}

size_t CountLines(const std::string& start) {
    std::lock_guard<std::mutex> lock(g_log_lock);
    size_t n = 0;
    // Searching backwards from position 0 can match only at the start of the line, so this counts
    // prefixes, while Logged accepts the text anywhere.
    for (const std::string& line : g_log) n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

bool Logged(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_log_lock);
    for (const std::string& line : g_log) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

class RendererDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
        // Installed before the first frame, because the renderer starts inside that frame and its
        // start-up lines would otherwise be missed.
        SDL_SetLogOutputFunction(Capture, nullptr);
    }

    // There is no separate start call: the first frame also creates the device and the window.
    // Settings, hints and environment variables a test wants at start-up must therefore be in
    // place before it.
    static void RunFrame() {
        Vantor_RendererBeginFrame();
        Vantor_RendererEndFrame();
    }

    // Red, green, blue of a pixel read back; alpha must be the console's 128.
    static void ExpectColour(const uint8_t* px, int r, int g, int b) {
        // One step of tolerance covers rounding: a clear value of 0.5 is 127.5 in eight bits and
        // may come back as 127 or 128.
        EXPECT_NEAR(px[0], r, 1);
        EXPECT_NEAR(px[1], g, 1);
        EXPECT_NEAR(px[2], b, 1);
    }
};

TEST_F(RendererDevice, StartsAndReadsBackThePresentedClearColour) {
    TEST_CASE_APART();
    uint8_t untouched[4] = {9, 9, 9, 9};
    VantorRendererTest::SetSceneClearColour(0.25f, 0.5f, 0.75f, 1.0f);
    RunFrame();
    // A busy display may not have the window's first swapchain image ready:
    // that frame is skipped and the render size is logged with the next.
    for (int frame = 1; frame < 60 && CountLines("Vantor gpu: render ") == 0; ++frame) RunFrame();
    // The count is exact, so a start-up line that is missing or repeated fails here. Failures are
    // logged under another prefix and do not enter it.
    ASSERT_EQ(CountLines("Vantor gpu: "), 5u);  // four start-up lines and the render size
    EXPECT_TRUE(Logged("Vantor gpu: vulkan on "));
    EXPECT_TRUE(Logged("Vantor gpu: window 1280x896 (1280x896 px, windowed), depth D32_FLOAT"));
    EXPECT_TRUE(Logged("Vantor gpu: hdr mode 0, active 0, 10-bit scene 0"));
    EXPECT_EQ(Vantor_RendererGetBackendActive(), 2);
    EXPECT_EQ(Vantor_RendererGetBackendStatus(), 0);

    uint32_t w = 0, h = 0;
    Vantor_RendererGetRenderSize(&w, &h);
    EXPECT_EQ(w, 1280u);
    EXPECT_EQ(h, 896u);
    int x, y, pw, ph;
    Vantor_RendererGetPresentRect(&x, &y, &pw, &ph);
    // The 1280 x 896 window is exactly twice 640 x 448, so the picture fills it without bars.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(pw, 1280);
    EXPECT_EQ(ph, 896);

    // The fill value 0xAB differs from every expected channel, so pixels the readback did not
    // write would show.
    std::vector<uint8_t> screen(640 * 448 * 4, 0xAB);
    ASSERT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    // The first pixel, the start of row 224 and the last pixel: half of 1146880 bytes is 573440, a
    // multiple of the 2560 bytes in a row.
    for (size_t i : {size_t{0}, screen.size() / 2, screen.size() - 4}) {
        ExpectColour(&screen[i], 64, 128, 191);
        EXPECT_EQ(screen[i + 3], 128);
    }
    std::vector<uint8_t> half(320 * 224 * 4, 0xAB);
    // A stride of 0 means rows packed at the output width. The last pixel of the 320 x 224 result
    // is checked because a wrong row length would put it elsewhere.
    EXPECT_EQ(Vantor_RendererReadbackScreen(half.data(), 0, 0, 0, 640, 448, 320, 224), 1);
    ExpectColour(&half[(223 * 320 + 319) * 4], 64, 128, 191);
    // The stride counts pixels, and 1 is less than the width of 2. The call is refused before it
    // writes, so the 9s stay.
    EXPECT_EQ(Vantor_RendererReadbackScreen(untouched, 1, 0, 0, 640, 448, 2, 1), 0);  // stride below width
    EXPECT_EQ(untouched[0], 9);

    // A new colour shows in the next frame's picture.
    VantorRendererTest::SetSceneClearColour(1.0f, 0.0f, 0.0f, 1.0f);
    RunFrame();
    ASSERT_EQ(Vantor_RendererReadbackScreen(untouched, 1, 100, 100, 1, 1, 1, 1), 1);
    ExpectColour(untouched, 255, 0, 0);
    EXPECT_EQ(CountLines("Vantor gpu: "), 5u);
}

TEST_F(RendererDevice, OverridesShapeTheRenderSize) {
    TEST_CASE_APART();
    // The overrides are read when the renderer starts, so they are set before the first frame.
    setenv("VANTOR_RENDER_RES", "native", 1);
    setenv("VANTOR_RENDER_SCALE", "0.5", 1);
    setenv("VANTOR_ASPECT", "4:3", 1);
    RunFrame();
    EXPECT_TRUE(Logged("Vantor SDL_GPU: render resolution mode 1, scale 0.50, linear upscale"));
    int mode;
    float value;
    Vantor_RendererGetAspectMode(&mode, &value);
    EXPECT_EQ(mode, 2);
    uint32_t w = 0, h = 0;
    Vantor_RendererGetRenderSize(&w, &h);
    // A 640 wide picture at 4:3 is 480 high, and the scale of 0.5 makes that 320 x 240.
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 240u);
    int x, y, pw, ph;
    Vantor_RendererGetPresentRect(&x, &y, &pw, &ph);
    // At 4:3 the 896 px height gives a width of 1194.67, rounded to 1195. The 85 px left over are
    // split between two side bars, and the picture starts at 43.
    EXPECT_EQ(x, 43);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(pw, 1195);
    EXPECT_EQ(ph, 896);
    float left, top, right, bottom;
    Vantor_RendererGetViewBounds(&left, &top, &right, &bottom);
    EXPECT_FLOAT_EQ(left, 0.0f);
    // The view is 480 units high instead of 448; the extra 32 are shared equally, giving -16 at
    // the top and 448 + 16 = 464 at the bottom.
    EXPECT_NEAR(top, -16.0f, 1e-4);
    EXPECT_NEAR(bottom, 464.0f, 1e-4);
}

TEST_F(RendererDevice, StartFailsForGoodWhenTheHintNamesAnAbsentBackend) {
    TEST_CASE_APART();
    // The Metal driver does not exist on this platform. A driver named by the hint is binding, so
    // no automatic choice follows, unlike a backend picked in the configuration.
    SDL_SetHint("SDL_GPU_DRIVER", "metal");
    RunFrame();
    EXPECT_TRUE(Logged("Vantor SDL_GPU: SDL_CreateGPUDevice failed: "));
    EXPECT_FALSE(Logged("choosing one automatically"));
    EXPECT_EQ(CountLines("Vantor gpu: "), 0u);
    EXPECT_EQ(Vantor_RendererGetFrameIndex(), 0u);
    size_t lines;
    {
        // The inner scope releases the lock before the next frames run; a log line written in them
        // would otherwise wait forever for this thread.
        std::lock_guard<std::mutex> lock(g_log_lock);
        lines = g_log.size();
    }
    RunFrame();
    RunFrame();
    std::lock_guard<std::mutex> lock(g_log_lock);
    EXPECT_EQ(g_log.size(), lines);  // never retried
    EXPECT_EQ(Vantor_RendererGetFrameIndex(), 0u);
}

TEST_F(RendererDevice, FailedBackendFallsBackToTheAutomaticChoice) {
    TEST_CASE_APART();
    // Backend 1 is Direct3D 12, as the expected message shows, and cannot start here. The first
    // attempt must fail and the same frame must go on to start Vulkan.
    vantor_config.render_backend = 1;
    RunFrame();
    EXPECT_TRUE(Logged("Vantor SDL_GPU: SDL_CreateGPUDevice failed: "));
    EXPECT_TRUE(Logged("Vantor SDL_GPU: the Direct3D 12 backend could not be started; choosing one automatically"));
    EXPECT_EQ(CountLines("Vantor gpu: "), 5u);
    EXPECT_EQ(Vantor_RendererGetBackendActive(), 2);
    // Status 2 reports that the wanted backend failed and another runs in its place.
    EXPECT_EQ(Vantor_RendererGetBackendStatus(), 2);
    // The status follows the wish without a restart: asking for the running backend 2 gives 0, and
    // asking for 3 gives 1 because another one is active.
    Vantor_RendererSetBackend(2);
    EXPECT_EQ(Vantor_RendererGetBackendStatus(), 0);
    Vantor_RendererSetBackend(3);
    EXPECT_EQ(Vantor_RendererGetBackendStatus(), 1);
}

TEST_F(RendererDevice, AnHdrModeGivesATenBitSceneEvenOnAnSdrDisplay) {
    TEST_CASE_APART();
    // The scene format depends on the chosen mode and not on the display, so the target is 10-bit
    // although HDR output stays inactive.
    vantor_config.hdr_mode = 1;
    VantorRendererTest::SetSceneClearColour(0.25f, 0.5f, 0.75f, 1.0f);
    RunFrame();
    EXPECT_TRUE(Logged("Vantor SDL_GPU: 10-bit scene target for HDR"));
    EXPECT_TRUE(Logged("Vantor gpu: hdr mode 1, active 0, 10-bit scene 1"));
    EXPECT_TRUE(Logged(", scene R10G10B10A2_UNORM"));
    EXPECT_EQ(Vantor_RendererHdrIsFullPrecision(), 1);
    EXPECT_EQ(Vantor_RendererGetHdrActive(), 0);  // the test display reports no HDR
    float white = 0, peak = 0;
    Vantor_RendererGetHdrDisplayInfo(&white, &peak);
    EXPECT_FLOAT_EQ(white, 0.0f);
    uint8_t px[4];
    ASSERT_EQ(Vantor_RendererReadbackScreen(px, 1, 320, 224, 1, 1, 1, 1), 1);
    // The readback converts to eight bits: 0.25 is stored as 256 of 1023, which returns as 64, the
    // same as from an 8-bit scene.
    ExpectColour(px, 64, 128, 191);
}

TEST_F(RendererDevice, AResizedWindowIsRememberedAndWidensTheView) {
    TEST_CASE_APART();
    // The window exists only after the first frame has started the renderer.
    RunFrame();
    ASSERT_NE(VantorRenderer::g_renderer.device.window, nullptr);
    SDL_SetWindowSize(VantorRenderer::g_renderer.device.window, 1260, 700);
    // Waits until the window system has applied the new size, so that the following frames see it.
    SDL_SyncWindow(VantorRenderer::g_renderer.device.window);
    for (int frame = 0; frame < 3; ++frame) RunFrame();
    int w = 0, h = 0;
    Vantor_RendererGetWindowedSize(&w, &h);
    EXPECT_EQ(w, 1260);
    EXPECT_EQ(h, 700);
    float x = 0, y = 0;
    Vantor_RendererGetViewExtend(&x, &y);
    // The window's ratio is 1260 / 700 = 1.8 and the 640 x 448 picture's is about 1.4286; their
    // quotient is 1.26. The view grows sideways and keeps its height.
    EXPECT_FLOAT_EQ(x, 1.26f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    uint32_t rw = 0, rh = 0;
    Vantor_RendererGetRenderSize(&rw, &rh);
    EXPECT_EQ(rw, 1260u);
    EXPECT_EQ(rh, 700u);
}

// The fake clock stands still until a test moves it. At 1000 ticks a second, going from 1000 to
// 2000 is exactly one second.
uint64_t g_now = 1000;
uint64_t FakeCounter() { return g_now; }
uint64_t FakeFrequency() { return 1000; }

TEST_F(RendererDevice, PresentIntervalTwoPresentsEveryOtherFrame) {
    TEST_CASE_APART();
    VantorRendererTest::SetStatisticsClock(FakeCounter, FakeFrequency);
    Vantor_RendererSetPresentInterval(2);
    for (int frame = 0; frame < 3; ++frame) RunFrame();
    Vantor_RendererBeginFrame();
    // The clock moves between begin and end of the fourth frame, so the one-second period closes
    // with that frame included: 4 frames and, at interval 2, 2 presents.
    g_now = 2000;
    Vantor_RendererEndFrame();
    const VantorUi::PerformanceStats& stats = VantorUi::GetPerformanceStats();
    EXPECT_EQ(stats.game_frames, 4);
    EXPECT_DOUBLE_EQ(stats.game_fps, 4.0);
    EXPECT_DOUBLE_EQ(stats.present_fps, 2.0);
    EXPECT_GT(stats.mesh_arena_bytes, 0u);
    EXPECT_EQ(stats.mesh_arena_pages, 2u);
}

TEST_F(RendererDevice, ScreenshotsEveryNthPresentedFrame) {
    TEST_CASE_APART();
    const fs::path dir = fs::path(std::getenv("VANTOR_USER_DIR")) / "shots";
    fs::create_directories(dir);
    // Both variables are set before the first frame. With every second present saved, four frames
    // leave files 2 and 4, and last.png is read as the newest picture.
    setenv("VANTOR_SHOT_DIR", dir.c_str(), 1);
    setenv("VANTOR_SHOT_EVERY", "2", 1);
    VantorRendererTest::SetSceneClearColour(0.0f, 0.5f, 1.0f, 1.0f);
    for (int frame = 0; frame < 4; ++frame) RunFrame();
    EXPECT_FALSE(fs::exists(dir / "shot_00001.png"));
    EXPECT_TRUE(fs::exists(dir / "shot_00002.png"));
    EXPECT_FALSE(fs::exists(dir / "shot_00003.png"));
    EXPECT_TRUE(fs::exists(dir / "shot_00004.png"));
    EXPECT_TRUE(Logged("[shot] " + dir.string() + "/shot_00004.png"));
    SDL_Surface* shot = Vantor_LoadPNG((dir / "last.png").c_str());
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 448);
    // Rows are stepped by the surface's pitch, since they may be padded. This is pixel (300, 200)
    // with four bytes a pixel.
    const auto* px = static_cast<const uint8_t*>(shot->pixels) + 200 * shot->pitch + 300 * 4;
    EXPECT_NEAR(px[0], 0, 1);
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_NEAR(px[2], 255, 1);
    // The file holds ordinary full opacity, 255, where the screen readback gives the console's
    // 128.
    EXPECT_EQ(px[3], 255);
    SDL_DestroySurface(shot);
}

// A renderer presenting on an X server of its own, which is then killed.
// Nothing here waits for window events, so only the presents meet the loss.
// Exit status 1 from the display's handler; 0 when the presents went on
// after the loss; 3 when the renderer never presented or the server would
// not start or stop.
TEST_CHILD_ACTION("renderer-display-lost", PresentOnALostDisplay) {
    const fs::path user = argument;
    // Set before the log opens, because the parent process looks for vantor.log in this folder.
    setenv("VANTOR_USER_DIR", argument.c_str(), 1);
    Vantor_LogInit();
    TestDisplay::PrivateDisplay display(user);
    if (display.name.empty()) return 3;
    // Must precede the first frame, which connects to the display; the server killed later is then
    // the one the renderer uses.
    setenv("DISPLAY", display.name.c_str(), 1);
    // A frame is presented once more when the swapchain gives a picture.
    bool presenting = false;
    for (int frame = 0; frame < 60 && !presenting; ++frame) {
        Vantor_RendererBeginFrame();
        Vantor_RendererEndFrame();
        // A result of 1 means a picture really reached the swapchain. Without that proof a later
        // failure could be a slow start rather than the lost display.
        presenting = Vantor_RendererRepeatPresent() == 1;
    }
    if (!presenting) return 3;
    VantorHost::WatchDisplay();  // as the host does once SDL's video is up
    if (!display.Lose()) return 3;
    // The first present after the loss is expected to end the process inside the call. The rest
    // give a renderer that carried on the chance to acquire again, which the parent would find in
    // the log.
    for (int present = 0; present < 10; ++present) Vantor_RendererRepeatPresent();
    Vantor_LogFlush();
    return 0;
}

// A lost display fails the next swapchain acquire; the failed present asks
// the display and the process ends there, with the display's line and
// status 1, instead of acquiring again from the swapchain the loss left
// behind (which crashes in the GPU driver).
TEST_F(RendererDevice, ALostDisplayEndsTheProcessAtTheFailedPresent) {
    if (!TestDisplay::Have("Xvfb")) VANTOR_SKIP_WITHOUT_DEVICE() << "no X server";
    TestData::TempDir user;
    const int status = TestChild::Run("renderer-display-lost", user.folder());
    const std::string log = TestData::ReadText(user.path() / "vantor.log");
    // The exit status has a meaning only after a normal exit, so a crash is ruled out first and
    // reported with its signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << log;
    ASSERT_EQ(WEXITSTATUS(status), 1) << "3: never presented; 0: presented on after the loss\n" << log;
    std::string number = TestData::ReadText(user.path() / "display");  // the server's, with a newline
    // Cuts the trailing newlines: "99\n" has its last other character at 1 and is erased from 2.
    // If there is no other character, npos + 1 wraps to 0 and the string becomes empty.
    number.erase(number.find_last_not_of('\n') + 1);
    const std::string acquire_failed = "Vantor SDL_GPU: SDL_AcquireGPUSwapchainTexture failed: ";
    const size_t failed = log.find(acquire_failed);
    const size_t lost = log.find("Vantor host: lost the display :" + number + "; exiting");
    ASSERT_NE(failed, std::string::npos) << log;
    ASSERT_NE(lost, std::string::npos) << log;
    // The order matters: the failed acquire must come first and lead to the display check, not the
    // other way round.
    EXPECT_LT(failed, lost);
    // The search resumes one character after the first match, so it finds only a second failure.
    EXPECT_EQ(log.find(acquire_failed, failed + 1), std::string::npos) << "acquired again\n" << log;
}

}  // namespace
