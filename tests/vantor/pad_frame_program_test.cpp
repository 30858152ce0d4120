// The real frame path in-process: the host runs the game on its own thread
// and forwards window events; a virtual gamepad's press travels through the
// host event queue, the input layer and the emulated pad into pad_wrk.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/system/pad_wrk.h"
#include "support/virtual_pad.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_gyro.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_menu_mouse.h"

namespace {

std::vector<std::string> g_failures;
bool g_added_seen = false;

// What the renderer's event loop does with each host event.
void PumpHostEvents() {
    SDL_Event e;
    while (Vantor_HostPollEvent(&e)) {
        const bool keys_free = Vantor_InputMenuKeysFree();
        const bool pointer_free = Vantor_InputMenuPointerFree();
        Vantor_MenuMouseEvent(&e, pointer_free, keys_free);
        Vantor_GameMouseEvent(&e, Vantor_InputMenuPointerFree());
        Vantor_GyroEvent(&e);
        if (e.type == SDL_EVENT_GAMEPAD_ADDED || e.type == SDL_EVENT_GAMEPAD_REMOVED) {
            g_added_seen = g_added_seen || e.type == SDL_EVENT_GAMEPAD_ADDED;
            Vantor_InputRefreshDevices();
        }
    }
}

int Game() {
    if (!VantorHost::Threaded()) g_failures.push_back("the game runs on its own thread");
    PadInitAll();
    const SDL_JoystickID id = TestPad::Attach({}, nullptr);
    if (id == 0) {
        g_failures.push_back(std::string("virtual pad: ") + SDL_GetError());
        return 1;
    }
    bool pressed = false, reached = false;
    const Uint64 deadline = SDL_GetTicks() + 20000;
    while (SDL_GetTicks() < deadline) {
        PumpHostEvents();
        PadFrameUpdate();
        if (pad_wrk[0].held & PAD_CROSS) {
            reached = true;
            break;
        }
        if (!pressed && pad_wrk[0].setup_phase == 99) {
            TestPad::Button(id, SDL_GAMEPAD_BUTTON_SOUTH, true);
            pressed = true;
        }
        SDL_Delay(16);  // one game frame
    }
    if (!reached) g_failures.push_back("CROSS never reached pad_wrk");
    if (!g_added_seen) g_failures.push_back("the gamepad-added event did not come through the host queue");
    if (reached && pad_wrk[0].pressure[6] != 255) g_failures.push_back("CROSS pressure");
    char name[64];
    if (!Vantor_InputGetActiveGamepad(name, sizeof name, nullptr, 0)) g_failures.push_back("no active gamepad");
    Vantor_InputShutdown();
    TestPad::Detach(id);
    return reached ? 0 : 1;
}

TEST(PadFrame, VirtualGamepadPressReachesPadWrk) {
    setenv("VANTOR_SINGLE_THREAD", "0", 1);
    EXPECT_EQ(Vantor_HostMain(Game), 0);
    for (const std::string& f : g_failures) ADD_FAILURE() << f;
}

}  // namespace
