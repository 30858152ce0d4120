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
#include "vantor/renderer/renderer_frame.h"
#include "vantor/renderer/renderer_gs_state.h"
#include "vantor/renderer/renderer_mesh_cache.h"
#include "vantor/renderer/renderer_mesh_stream.h"
#include "vantor/renderer/renderer_motion.h"
#include "vantor/renderer/renderer_pipelines.h"
#include "vantor/renderer/renderer_room_glow.h"
#include "vantor/renderer/renderer_settings.h"
#include "vantor/renderer/renderer_shadows.h"
#include "vantor/renderer/renderer_start.h"
#include "vantor/renderer/renderer_stats.h"
#include "vantor/renderer/renderer_texture_uploads.h"
#include "vantor/renderer/renderer_uniforms.h"
#include "vantor/renderer/renderer_visibility.h"

namespace VantorRenderer {

struct RendererContext {
    // Set up by the start or the setting calls and kept for the process.
    DeviceState device;
    RenderSettings settings;
    FixedPipelines pipelines;
    UniformBlock uniforms{};
    Statistics stats;
    // Before every record whose draws hold cache entries: the members go in
    // reverse order at exit, so the entries give their arena slices back
    // while the arenas still exist.
    MeshCacheState mesh_cache;
    // Kept from frame to frame.
    FrameBuffers frame_buffers;
    GsDrawState gs;
    CameraState cameras;
    CaptureState captures;
    VisibilityState visibility;
    FilmGrainState film_grain;
    RoomGlowState room_glow;
    TextureUploads texture_uploads;
    // The open frame and its presents.
    FrameRecording frame;
    MeshStreamState mesh_stream;
    AnchorState anchors;
    ShadowState shadows;
    Interpolation interp;
};

// The renderer's one context (renderer_start.cpp). Tests reach the records
// through it too.
extern RendererContext g_renderer;

}  // namespace VantorRenderer
