// Game entry. Until the system start and the phase tree are in place it runs
// a bare frame loop: take the host's events and end the process on quit.
#include "vantor/vantor_host.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_prim.h"

#include <SDL3/SDL.h>

#include <cstdlib>

int GameMain(void) {
    Vantor_PathHasGameFiles();
    Vantor_PathLogDataRoot();
    SDL_Log("Vantor: game entry running without a game system; waiting for quit");
    for (;;) {
        Vantor_HostPumpEvents();
        SDL_Event event;
        while (Vantor_HostPollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) std::exit(0);
        }
        Vantor_Sleep(16);
    }
}
