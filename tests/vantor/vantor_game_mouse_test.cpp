// The game mouse: its settings and the look capture.
#include "vantor/vantor_game_mouse.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/device_skip.h"

#include "support/child.h"
#include "vantor/debug/vantor_ui.h"

namespace {

// Set stores corrected values, and Get reads them back into the same struct. Sensitivity 10 is
// limited to 4, look 5 becomes 1, but shutter 9 falls back to 0 instead of the nearest legal
// value. The lookups accept bad input too: an unknown name gives -1, source 8 gives "none" and
// action 5 an empty label.
TEST(GameMouse, SettingsAreNormalised) {
    Vantor_GameMouseSettings s;
    Vantor_GameMouseDefaults(&s);
    s.sensitivity = 10.0f;
    s.shutter = 9;
    s.look = 5;
    Vantor_GameMouseSetSettings(&s);
    Vantor_GameMouseGetSettings(&s);
    EXPECT_FLOAT_EQ(s.sensitivity, 4.0f);
    EXPECT_EQ(s.shutter, 0);
    EXPECT_EQ(s.look, 1);
    EXPECT_EQ(Vantor_GameMouseSourceFromName("Wheel_Down"), 7);
    EXPECT_EQ(Vantor_GameMouseSourceFromName("thumb"), -1);
    EXPECT_STREQ(Vantor_GameMouseSourceName(8), "none");
    EXPECT_STREQ(Vantor_GameMouseSourceLabel(4), "Back button");
    EXPECT_STREQ(Vantor_GameMouseActionLabel(5), "");
}

TEST(GameMouse, LookWhileCaptured) {
    TEST_CASE_APART();
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) VANTOR_SKIP_WITHOUT_DEVICE() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("look", 320, 240, 0);
    ASSERT_NE(window, nullptr);
    VantorUiTest::SetMainMenuBarVisible(false);  // the overlay's bar keeps the pointer free
    SDL_Event focus{};
    focus.type = SDL_EVENT_WINDOW_FOCUS_GAINED;
    focus.window.windowID = SDL_GetWindowID(window);
    Vantor_GameMouseEvent(&focus, true);
    Vantor_GameMouseRequestLook();
    Vantor_GameMousePoll();
    SDL_Event motion{};
    motion.type = SDL_EVENT_MOUSE_MOTION;
    motion.motion.windowID = focus.window.windowID;
    motion.motion.xrel = 100.0f;
    motion.motion.yrel = 20.0f;
    Vantor_GameMouseEvent(&motion, true);
    // A request lasts for one poll, so it is repeated here; without it this poll would release the
    // mouse, as the last one does.
    Vantor_GameMouseRequestLook();
    Vantor_GameMousePoll();
    float x = 0, y = 0;
    EXPECT_EQ(Vantor_GameMouseLook(&x, &y), 1);
    EXPECT_FLOAT_EQ(x, 0.35f);
    EXPECT_FLOAT_EQ(y, -0.07f);
    Vantor_GameMousePoll();  // no request: released
    EXPECT_EQ(Vantor_GameMouseLook(&x, &y), 0);
    SDL_DestroyWindow(window);
}

}  // namespace
