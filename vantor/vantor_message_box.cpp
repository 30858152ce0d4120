#include "vantor/vantor_message_box.h"

#include <SDL3/SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <mutex>

namespace {

// Set on the thread that opens a box while it does; a process forked by
// that thread meanwhile is the box's helper.
thread_local bool t_opening = false;
thread_local pid_t t_program = 0;

// Runs in every forked child, only the forking thread's copy of the
// process: the helper is killed when the thread waiting for it ends (the
// whole program ending included), and ends at once when the program is
// already gone.
void InChild() {
    if (!t_opening) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != t_program) _exit(1);
}

}  // namespace

extern "C" {

void Vantor_ShowErrorBox(const char* text) {
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, InChild); });
    t_program = getpid();
    t_opening = true;
    if (!SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vantor", text, nullptr))
        SDL_Log("Vantor: the error box could not be shown (%s)", SDL_GetError());
    t_opening = false;
}

}  // extern "C"
