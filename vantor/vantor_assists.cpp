#include "vantor/vantor_assists.h"

#include <cstdlib>
#include <cstring>

#include "vantor/vantor_assists_internal.h"
#include "vantor/vantor_log.h"

namespace {

bool g_env_done = false;  // the variable is read once a process
int g_unlock_all = 0;
void (*g_apply)(void) = nullptr;

// Set, not empty and not exactly "0": "00", "yes" and the like count as on.
bool EnvSwitchesOn(const char* value) { return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0; }

}  // namespace

int Vantor_AssistsUnlockAll(void) { return g_unlock_all; }

void Vantor_AssistsSetUnlockAll(int on) {
    const int next = on != 0 ? 1 : 0;
    if (next == g_unlock_all) return;
    g_unlock_all = next;
    Vantor_LogPrintf("[assists] unlock everything %s\n", next ? "on" : "off");
}

void Vantor_AssistsSetApply(void (*apply)(void)) { g_apply = apply; }

void Vantor_AssistsFrame(void) {
    if (!g_env_done) {
        g_env_done = true;
        if (EnvSwitchesOn(std::getenv("VANTOR_UNLOCK_ALL"))) Vantor_AssistsSetUnlockAll(1);
    }
    if (!g_unlock_all || g_apply == nullptr) return;
    g_apply();
}

namespace VantorAssistsTest {
void Reset() {
    g_env_done = false;
    g_unlock_all = 0;
}
}  // namespace VantorAssistsTest
