// The renderer's shared state: one record for each owner, reached through
// the one renderer context. Each record's header says which file owns it
// and when its values are valid; state that only one file uses stays
// private to that file. Touched on the game thread only (the main-thread
// callbacks run while the game thread waits for them).
#pragma once

#include "vantor/renderer/renderer_anchors.h"
#include "vantor/renderer/renderer_cameras.h"
#include "vantor/renderer/renderer_capture.h"
#include "vantor/renderer/renderer_film_grain.h"
#include "vantor/renderer/renderer_gs_state.h"
#include "vantor/renderer/renderer_settings.h"
#include "vantor/renderer/renderer_shadows.h"
#include "vantor/renderer/renderer_start.h"
#include "vantor/renderer/renderer_stats.h"
#include "vantor/renderer/renderer_visibility.h"

namespace VantorRenderer {

struct RendererContext {
    DeviceState device;
    RenderSettings settings;
    Statistics stats;
    GsDrawState gs;
    CameraState cameras;
    AnchorState anchors;
    ShadowState shadows;
    VisibilityState visibility;
    CaptureState captures;
    FilmGrainState film_grain;
};

// The renderer's one context (renderer_start.cpp). Tests reach the records
// through it too.
extern RendererContext g_renderer;

}  // namespace VantorRenderer
