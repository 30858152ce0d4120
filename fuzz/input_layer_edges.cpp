// The input layer's per-frame polls reach the renderer's view and the
// overlay; opening its devices looks for the controller mappings among the
// resources. Fuzz targets that link the input layer only for its bindings
// never poll and open no device; these definitions close the link without
// the renderer, the path module, the log and Dear ImGui.
#include "vantor/debug/vantor_ui.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_renderer.h"

namespace VantorUi {
bool MainMenuBarVisible() { return false; }
}  // namespace VantorUi

extern "C" {

int Vantor_PathResolveAsset(const char*, char*, size_t) { return 0; }

// The host flushes the log before a forced exit; these targets log nothing.
void Vantor_LogFlush(void) {}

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
