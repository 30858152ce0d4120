// The Spirit Glass mouse actions, driven through the game mouse.
#include "game/system/mouse_action.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/common/lock_tbl.h"
#include "game/player/player.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_menu_mouse.h"

namespace {

constexpr uint64_t kRaising = 0x400000, kRaised = 0x800000;

class GameMouse : public testing::Test {
protected:
    void SetUp() override {
        node_.phase = 32;
        GetGPhaseCtrl()->leaf = &node_;
        ingame_wrk.plyr = &plyr_;
        LockTblInit();
        PadKeyUpdate();
        Vantor_GameMouseSettings defaults;
        Vantor_GameMouseDefaults(&defaults);
        Vantor_GameMouseSetSettings(&defaults);
        // A menu of an earlier case may have claimed the mouse: the claim
        // lapses after two polls without a menu.
        Vantor_MenuMousePoll();
        Vantor_MenuMousePoll();
    }
    void TearDown() override {
        GetGPhaseCtrl()->leaf = nullptr;
        ingame_wrk.plyr = nullptr;
    }
    void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
        e.button.button = button;
        Vantor_GameMouseEvent(&e, true);
    }
    // One frame: the poll, then the pad read's mouse bits.
    int Frame() {
        Vantor_GameMousePoll();
        return Vantor_MouseActionPadBits();
    }
    GPHASE_NODE node_;
    PLYR_WRK plyr_{};
};

TEST_F(GameMouse, HoldModeRaisesAndLowers) {
    Button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(Frame(), PAD_TRIANGLE);  // action 3, one frame
    plyr_.flags = kRaising;
    EXPECT_EQ(Frame(), 0);
    plyr_.flags = kRaised;
    EXPECT_EQ(Frame(), 0);
    Button(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(Frame(), PAD_TRIANGLE);  // action 4
    EXPECT_EQ(Frame(), 0);

    // Pressed and released within one frame: lowered once it is up.
    plyr_.flags = 0;
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(Frame(), PAD_TRIANGLE);
    plyr_.flags = kRaising;
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), 0);
    plyr_.flags = kRaised;
    EXPECT_EQ(Frame(), PAD_TRIANGLE);
    EXPECT_EQ(Frame(), 0);
}

TEST_F(GameMouse, ShutterNeedsAPressWhileRaised) {
    Button(SDL_BUTTON_LEFT, true);  // shutter before the camera is up
    EXPECT_EQ(Frame(), 0);
    plyr_.flags = kRaised;
    EXPECT_EQ(Frame(), 0);
    Button(SDL_BUTTON_LEFT, false);
    Frame();
    Button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(Frame(), PAD_CROSS);  // action 6 while held
    EXPECT_EQ(Frame(), PAD_CROSS);
    Button(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(Frame(), 0);

    // Lens shot (middle) and film changes (wheel).
    Button(SDL_BUTTON_MIDDLE, true);
    EXPECT_EQ(Frame(), PAD_L1);  // action 19 of type 0
    Button(SDL_BUTTON_MIDDLE, false);
    SDL_Event wheel{};
    wheel.type = SDL_EVENT_MOUSE_WHEEL;
    wheel.wheel.y = -4.5f;
    Vantor_GameMouseEvent(&wheel, true);
    std::vector<int> next;
    for (int i = 0; i < 5; ++i) {
        Frame();
        next.push_back(Vantor_MouseActionFilmTrg(1));
    }
    EXPECT_EQ(next, (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST_F(GameMouse, ToggleModeLocksAndOtherPhases) {
    Vantor_GameMouseSettings s;
    Vantor_GameMouseDefaults(&s);
    s.camera_button = 1;
    Vantor_GameMouseSetSettings(&s);
    LockTblSet(3);
    Button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(Frame(), 0);  // locked
    Button(SDL_BUTTON_RIGHT, false);
    LockTblReset(3);
    Button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(Frame(), PAD_TRIANGLE);
    Button(SDL_BUTTON_RIGHT, false);
    plyr_.flags = kRaised;
    EXPECT_EQ(Frame(), 0);
    Button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(Frame(), PAD_TRIANGLE);  // a second click lowers

    // Outside normal play and the camera view nothing comes through.
    node_.phase = 40;
    Button(SDL_BUTTON_RIGHT, false);
    Button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(Frame(), 0);
}

}  // namespace
