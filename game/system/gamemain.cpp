// Game entry. While the game's data is missing it runs the game-files
// screen. Until the system start and the phase tree are in place it then runs
// a bare frame loop: one renderer frame per game frame, whose event pump ends
// the process on quit. Should the renderer not run, the loop takes the quit
// itself.
#include "vantor/vantor_host.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_rml_gamefiles.h"

#include <SDL3/SDL.h>

#include <cstdlib>

int GameMain(void) {
    while (Vantor_RmlGameFilesTick()) {
    }
    Vantor_PathLogDataRoot();
    SDL_Log("Vantor: game entry running without a game system; waiting for quit");
    for (;;) {
        Vantor_HostPumpEvents();
        const uint64_t opened = Vantor_RendererGetFrameIndex();
        Vantor_RendererBeginFrame();
        Vantor_RendererEndFrame();
        if (Vantor_RendererGetFrameIndex() == opened) {
            SDL_Event event;
            while (Vantor_HostPollEvent(&event)) {
                if (event.type == SDL_EVENT_QUIT) std::exit(0);
            }
        }
        Vantor_Sleep(16);
    }
}
