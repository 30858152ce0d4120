// The input layer's per-frame polls reach the game's pad work and phase
// controller, the game's menu mouse, the renderer's view and the overlay; opening its devices looks
// for the controller mappings among the resources; the rumble layer reads the
// game's options. Fuzz targets that link the input layer only for its
// bindings never poll and open no device; these definitions close the link
// without the game, the renderer, the path module and Dear ImGui.
#include "game/2d/menu_mouse.h"
#include "game/outgame/option.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_renderer.h"

uint32_t pad_key[PAD_KEY_ACTIONS];

GPHASE_CTRL* GetGPhaseCtrl() { return nullptr; }

void MenuMousePoll() {}

// The rumble layer reads the game's vibration option.
OPTION_WRK* GetOptionWrk() {
    static OPTION_WRK options[3];
    return options;
}

namespace VantorUi {
bool MainMenuBarVisible() { return false; }
}  // namespace VantorUi

extern "C" {

int Vantor_PathResolveAsset(const char*, char*, size_t) { return 0; }

void Vantor_RendererGetViewBounds(float* left, float* top, float* right, float* bottom) {
    *left = 0.0f;
    *top = 0.0f;
    *right = 640.0f;
    *bottom = 448.0f;
}

void Vantor_RendererGetPresentRect(int* x, int* y, int* width, int* height) {
    *x = 0;
    *y = 0;
    *width = 640;
    *height = 448;
}

}  // extern "C"
