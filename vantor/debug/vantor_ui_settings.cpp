// The overlay's settings autosave: the live settings are gathered into the
// settings record every frame, and the settings file is written once the
// record has stayed unchanged for half a second after a change.
#include <cstring>

#include "vantor/debug/vantor_ui.h"
#include "vantor/vantor_config.h"

namespace VantorUi {

namespace {

constexpr uint64_t kSettleMs = 500;

uint64_t SdlTicks() { return SDL_GetTicks(); }
uint64_t (*g_ticks)() = SdlTicks;

uint64_t g_changed_at = 0;  // 0: nothing waiting to be written
bool g_have_previous = false;
Vantor_Config g_previous;

}  // namespace

void NoteSettingsChanged() {
    const uint64_t now = g_ticks();
    g_changed_at = now ? now : 1;
}

void AutosaveSettings() {
    Vantor_ConfigCapture();
    const bool changed = g_have_previous && std::memcmp(&g_previous, &vantor_config, sizeof g_previous) != 0;
    std::memcpy(&g_previous, &vantor_config, sizeof g_previous);
    g_have_previous = true;
    if (changed) {
        NoteSettingsChanged();
        return;
    }
    if (g_changed_at && g_ticks() - g_changed_at >= kSettleMs) {
        g_changed_at = 0;
        Vantor_ConfigSave();
    }
}

}  // namespace VantorUi

namespace VantorUiTest {

void SetTicks(uint64_t (*ticks_ms)()) { VantorUi::g_ticks = ticks_ms ? ticks_ms : VantorUi::SdlTicks; }

void ResetAutosave() {
    VantorUi::g_changed_at = 0;
    VantorUi::g_have_previous = false;
}

}  // namespace VantorUiTest
