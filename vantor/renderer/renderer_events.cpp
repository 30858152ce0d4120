// The host event pump of the renderer frame: every window event goes to the
// overlay, the menu mouse, the game mouse, the gyro and the port menus, then
// the renderer acts on the few that concern it.
#include <cstdlib>

#include "vantor/debug/vantor_ui.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_gyro.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_menu_mouse.h"
#include "vantor/vantor_rmlui.h"

namespace VantorRenderer {

namespace {

// Drains the host's event queue, offering each event to the input consumers before the renderer's
// own switch runs. No consumer can stop an event here; the menu and game mouse are only told
// whether the keys or pointer are free. The renderer frame pumps at its begin and again at its
// end.
bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    return !key.repeat && (key.key == SDLK_RETURN || key.key == SDLK_KP_ENTER) && (key.mod & SDL_KMOD_ALT) != 0;
}

// Records the size only in window mode 0, so a resize that comes with another mode does not
// overwrite the remembered windowed size. A failed query or a zero size keeps the old values.
void RememberWindowedSize() {
    if (g_renderer.settings.window_mode != 0 || !g_renderer.device.window) return;
    int width = 0, height = 0;
    if (SDL_GetWindowSize(g_renderer.device.window, &width, &height) && width > 0 && height > 0) {
        g_renderer.device.windowed_width = width;
        g_renderer.device.windowed_height = height;
    }
}

}  // namespace

void PumpEvents() {
    SDL_Event event;
    while (Vantor_HostPollEvent(&event)) {
        VantorUi::ProcessEvent(&event);
        const bool keys_free = Vantor_InputMenuKeysFree();
        const bool pointer_free = Vantor_InputMenuPointerFree();
        Vantor_MenuMouseEvent(&event, pointer_free, keys_free);
        // Asked again instead of reusing pointer_free, because the menu mouse has handled the
        // event in between and may have changed the answer.
        Vantor_GameMouseEvent(&event, Vantor_InputMenuPointerFree());
        Vantor_GyroEvent(&event);
        VantorRml::ProcessEvent(&event);
        switch (event.type) {
            case SDL_EVENT_QUIT:
                std::exit(0);
            case SDL_EVENT_GAMEPAD_ADDED:
            case SDL_EVENT_GAMEPAD_REMOVED:
                Vantor_InputRefreshDevices();
                break;
            case SDL_EVENT_KEY_DOWN:
                if (IsFullscreenToggle(event.key)) {
                    // Mode 1 becomes 0 and every other mode becomes 1. The new mode is stored
                    // first because the callback is passed no argument.
                    g_renderer.settings.window_mode = g_renderer.settings.window_mode == 1 ? 0 : 1;
                    Vantor_HostRunOnMainThread(ApplyWindowModeOnMainThread, nullptr);
                }
                break;
            case SDL_EVENT_WINDOW_HDR_STATE_CHANGED:
                RefreshDisplayHdrInfo();
                break;
            case SDL_EVENT_WINDOW_RESIZED:
                RememberWindowedSize();
                break;
            default:
                break;
        }
    }
}

}  // namespace VantorRenderer
