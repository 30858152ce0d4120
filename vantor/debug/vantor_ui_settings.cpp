// The overlay's settings autosave: the live settings are gathered into the
// settings record every drawn frame, and the settings file is written once
// the record has stayed unchanged for half a second after a change. Only the
// blocks the live settings refresh and the title block are compared; the
// rest is written and saved by its own items.
#include <cstddef>
#include <cstring>

#include "vantor/debug/vantor_ui.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_config.h"

namespace VantorUi {

namespace {

constexpr uint64_t kSettleMs = 500;

// The record's fields that Vantor_ConfigCapture refreshes, as two runs.
constexpr size_t kCapturedBegin = offsetof(Vantor_Config, window_mode);
constexpr size_t kCapturedEnd = offsetof(Vantor_Config, paths_data_folder);
constexpr size_t kDeviceBegin = offsetof(Vantor_Config, over_shoulder_camera);
constexpr size_t kDeviceEnd = offsetof(Vantor_Config, overlay_menu_bar);

uint64_t SdlTicks() { return SDL_GetTicks(); }
uint64_t (*g_ticks)() = SdlTicks;

uint64_t g_settings_dirty_since = 0;  // 0: nothing waiting to be written
bool g_title_taken = false;
Vantor_ConfigTitle g_title_seen;

const unsigned char* Bytes(const Vantor_Config& config) { return reinterpret_cast<const unsigned char*>(&config); }

}  // namespace

void MarkSettingsDirty() {
    const uint64_t now = g_ticks();
    g_settings_dirty_since = now ? now : 1;
}

void ClearSettingsDirty() { g_settings_dirty_since = 0; }

void NoteSettingsChanged() { MarkSettingsDirty(); }

void PersistSettingsIfChanged() {
    if (!g_title_taken) {
        std::memcpy(&g_title_seen, &vantor_config.title, sizeof g_title_seen);
        g_title_taken = true;
    }
    bool changed = std::memcmp(&g_title_seen, &vantor_config.title, sizeof g_title_seen) != 0;
    std::memcpy(&g_title_seen, &vantor_config.title, sizeof g_title_seen);

    unsigned char captured[kCapturedEnd - kCapturedBegin];
    unsigned char device[kDeviceEnd - kDeviceBegin];
    std::memcpy(captured, Bytes(vantor_config) + kCapturedBegin, sizeof captured);
    std::memcpy(device, Bytes(vantor_config) + kDeviceBegin, sizeof device);
    Vantor_ConfigCapture();
    changed = changed || std::memcmp(captured, Bytes(vantor_config) + kCapturedBegin, sizeof captured) != 0 ||
              std::memcmp(device, Bytes(vantor_config) + kDeviceBegin, sizeof device) != 0;

    const uint64_t now = g_ticks();
    if (changed) {
        g_settings_dirty_since = now ? now : 1;
    } else if (g_settings_dirty_since != 0 && now - g_settings_dirty_since > kSettleMs - 1) {
        g_settings_dirty_since = 0;
        Vantor_ConfigSave();
    }
}

}  // namespace VantorUi

namespace VantorUiTest {

void SetTicks(uint64_t (*ticks_ms)()) { VantorUi::g_ticks = ticks_ms ? ticks_ms : VantorUi::SdlTicks; }

void ResetAutosave() {
    VantorUi::g_settings_dirty_since = 0;
    VantorUi::g_title_taken = false;
}

}  // namespace VantorUiTest
