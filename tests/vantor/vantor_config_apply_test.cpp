// Settings pushed into their modules come back normalised, and the next save
// writes what the modules kept.
#include "vantor/vantor_config.h"

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_gyro.h"
#include "vantor/vantor_haptics.h"
#include "vantor/vantor_over_shoulder.h"
#include "vantor/vantor_renderer.h"

#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using namespace TestData;

// Loads `text` as the settings file in a child, applies it, captures and
// saves, and hands the saved text to `check`.
void LoadApplySave(const std::string& text, const std::function<void(const std::string&)>& check) {
    // Made outside the child, so the folder outlives it and the settings are in place before the
    // child starts.
    TempDir user;
    WriteText(user.path() / "vantor.ini", text);
    RunIsolated([&] {
        // Set before the load, which looks for the settings there, and inside the child, so the
        // other tests keep their own folder.
        setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
        Vantor_ConfigLoad();
        Vantor_ConfigApply();
        // A failed save leaves the lambda here, and `check` is never given a stale file.
        ASSERT_TRUE(Vantor_ConfigCaptureAndSave());
        // Runs inside the child, while the modules still hold the applied settings, so a check may
        // query them as well as the text.
        check(ReadText(user.path() / "vantor.ini"));
    });
}

// Looks for a whole line within one section, since keys such as sensitivity and mode occur in
// several. The newlines around it keep `msaa = 1` from matching `msaa = 16`.
bool Has(const std::string& text, const std::string& section, const std::string& line) {
    const size_t at = text.find("\n[" + section + "]\n");
    if (at == std::string::npos) return false;
    // Starts one character past the newline that opened the match, or the section would find its
    // own header as its end. The last section runs to the end of the text.
    const size_t end = text.find("\n[", at + 1);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at).find("\n" + line + "\n") !=
           std::string::npos;
}

TEST(ConfigApply, OutOfRangeValuesComeBackNormalised) {
    // Some values move to the nearest limit: scale 20 to 8, gamma 9 to 2.5, fov 1 to 35. Others
    // become a supported choice: anisotropy 6 becomes 4, and gyro turn 4 becomes yaw. The aspect
    // 16:0, with its zero divisor, ends as 5. The digits are compared as text, so the number of
    // decimals matters too.
    struct Case {
        std::string file, section, saved;
    } cases[] = {
        {"[render]\nmsaa = 3\n", "render", "msaa = 1"},
        {"[render]\nmsaa = 16\n", "render", "msaa = 8"},
        {"[render]\nanisotropy = 6\n", "render", "anisotropy = 4"},
        {"[render]\nscale = 20\n", "render", "scale = 8.0000"},
        {"[render]\naspect = 16:0\n", "render", "aspect_ratio = 5.0000"},
        {"[lighting]\nspotlights = 7\n", "lighting", "spotlights = vertex"},
        {"[grade]\ngamma = 9\n", "grade", "gamma = 2.500"},
        {"[over_shoulder_camera]\ndistance = 100\n", "over_shoulder_camera", "distance = 45.00"},
        {"[over_shoulder_camera]\nscare_camera = off\nenabled = 5\n", "over_shoulder_camera", "enabled = 1"},
        {"[over_shoulder_camera]\nfov = 1\n", "over_shoulder_camera", "fov = 35.0"},
        {"[mouse]\nsensitivity = 10\n", "mouse", "sensitivity = 4.00"},
        {"[gyro]\nsensitivity = 0\nturn = 4\n", "gyro", "sensitivity = 0.100"},
        {"[gyro]\nturn = 4\n", "gyro", "turn = yaw"},
        {"[rumble]\nstrength = 2\n", "rumble", "strength = 1.000"},
    };
    // Each row is loaded in a child of its own, so a value left in a module by one row cannot help
    // the next.
    for (const Case& c : cases) {
        LoadApplySave(c.file, [&](const std::string& saved) { EXPECT_TRUE(Has(saved, c.section, c.saved)) << c.file; });
    }
}

TEST(ConfigApply, EveryBlockReachesItsModule) {
    // Words in the file become numbers in the modules and must be written back as words: off is 2
    // for scare_camera, toggle is 1 for camera_button, x1 is 4 for film_next, vulkan is 2 and
    // hdr10 is 3.
    LoadApplySave(
        "[over_shoulder_camera]\nenabled = 1\nleft_shoulder = 1\nscare_camera = off\nside = 7\nsmoothing = 0.5\n"
        "[mouse]\nlook = 0\ncamera_button = toggle\nfilm_next = x1\n"
        "[gyro]\nlook = 0\ninvert_y = 1\n"
        "[rumble]\ntriggers = 0\ncamera = 1\n"
        "[render]\nbackend = vulkan\nmode = native\nupscale_filter = nearest\n"
        "[hdr]\nmode = hdr10\npaper_white = 300\n",
        [](const std::string& saved) {
            // Asks the modules and not vantor_config, which would hold the loaded values even if
            // applying had skipped a block.
            Vantor_OverShoulderSettings camera;
            Vantor_OverShoulderGetSettings(&camera);
            EXPECT_EQ(camera.enabled, 1);
            EXPECT_EQ(camera.left_shoulder, 1);
            EXPECT_EQ(camera.scare_camera, 2);
            EXPECT_EQ(camera.side, 7.0f);
            EXPECT_EQ(camera.smoothing, 0.5f);
            Vantor_GameMouseSettings mouse;
            Vantor_GameMouseGetSettings(&mouse);
            EXPECT_EQ(mouse.look, 0);
            EXPECT_EQ(mouse.camera_button, 1);
            EXPECT_EQ(mouse.film_next, 4);
            Vantor_GyroSettings gyro;
            Vantor_GyroGetSettings(&gyro);
            EXPECT_EQ(gyro.look, 0);
            EXPECT_EQ(gyro.invert_y, 1);
            Vantor_HapticsSettings rumble;
            Vantor_HapticsGetSettings(&rumble);
            EXPECT_EQ(rumble.triggers, 0);
            EXPECT_EQ(rumble.camera, 1);
            EXPECT_EQ(Vantor_RendererGetBackend(), 2);
            EXPECT_EQ(Vantor_RendererGetHdrMode(), 3);
            // The newlines on both sides demand a whole line. The section is not checked, but the
            // two `mode` lines differ in value. A paper_white of 300 comes back as 300.0, in the
            // writer's own format.
            for (const char* line : {"\nbackend = vulkan\n", "\nmode = native\n", "\nupscale_filter = nearest\n",
                                     "\nmode = hdr10\n", "\npaper_white = 300.0\n", "\nfilm_next = x1\n",
                                     "\nscare_camera = off\n", "\ncamera = 1\n"}) {
                EXPECT_NE(saved.find(line), std::string::npos) << line;
            }
        });
}

TEST(ConfigApply, CaptureKeepsTheWindowedSizeOnlyWhenItIsUsable) {
    // Isolated because the case writes straight into vantor_config and the renderer's state, both
    // shared by the whole process.
    RunIsolated([] {
        vantor_config.window_width = 1000;
        vantor_config.window_height = 700;
        // A size of 200 by 150 is too small to be worth restoring, so the capture must leave the
        // earlier 1000 by 700 alone.
        VantorRenderer::g_renderer.device.windowed_width = 200;
        VantorRenderer::g_renderer.device.windowed_height = 150;
        Vantor_ConfigCapture();
        EXPECT_EQ(vantor_config.window_width, 1000);
        EXPECT_EQ(vantor_config.window_height, 700);
        VantorRenderer::g_renderer.device.windowed_width = 1600;
        // A low window is still usable: a height of 240 is accepted together with a width of 1600,
        // and both values replace the old ones.
        VantorRenderer::g_renderer.device.windowed_height = 240;
        Vantor_ConfigCapture();
        EXPECT_EQ(vantor_config.window_width, 1600);
        EXPECT_EQ(vantor_config.window_height, 240);
    });
}

TEST(ConfigApply, TheCameraKeepsItsRanges) {
    Vantor_OverShoulderSettings s;
    // Read before anything is set, to pin the defaults that invalid numbers fall back to below.
    Vantor_OverShoulderGetSettings(&s);
    EXPECT_EQ(s.collision, 1);
    EXPECT_EQ(s.distance, 25.0f);
    EXPECT_EQ(s.smoothing, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The values fill the struct in the order of its fields, so a field added or moved there
    // changes what each number tests. Whole numbers come first, then the floats from distance to
    // smoothing.
    s = {2, -1, 0, 7, 1, 3, nan, 5.0f, 20.0f, inf, 0.1f, -inf};
    Vantor_OverShoulderSetSettings(&s);
    Vantor_OverShoulderGetSettings(&s);
    // The switches become 0 or 1: 2, -1 and 7 all turn into 1.
    EXPECT_EQ(s.enabled, 1);
    EXPECT_EQ(s.left_shoulder, 1);
    EXPECT_EQ(s.collision, 0);
    EXPECT_EQ(s.auto_follow, 1);
    EXPECT_EQ(s.scare_camera, 0);
    // NaN compares false with every limit, so plain range checks would let it through. It gives
    // way to the default of 25, just as minus infinity gives smoothing its 0.3 again.
    EXPECT_EQ(s.distance, 25.0f);
    // Finite values move to the nearest limit instead: height 5 rises to 10, side 20 drops to 12
    // and sensitivity 0.1 rises to 0.25.
    EXPECT_EQ(s.height, 10.0f);
    EXPECT_EQ(s.side, 12.0f);
    EXPECT_EQ(s.fov, 60.0f);
    EXPECT_EQ(s.sensitivity, 0.25f);
    EXPECT_EQ(s.smoothing, 0.3f);
}

}  // namespace
