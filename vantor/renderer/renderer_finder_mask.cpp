// The viewfinder surround: while the camera's viewfinder is up, what a wide
// window shows outside the 640x448 frame (and outside the viewfinder's clear
// rectangle) is blurred, darkened and tinted cold. The scene drawn so far is
// captured into a slot of its own in every present, and one quad over the
// whole view draws it back through the viewfinder pipeline.
#include <algorithm>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// The slot holding the scene as drawn just before the surround.
constexpr uint32_t kFinderSlotAddr = 0xFFFFFFFDu;

}  // namespace

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererDrawFinderMask(int32_t alpha, float offset_x, float offset_y) {
    const RenderSettings& settings = g_renderer.settings;
    if (!settings.finder_mask_enabled || !g_frame_active || !g_renderer.device.initialized || alpha <= 0) return;
    if (!(settings.finder_mask_blur > 0.0f || settings.finder_mask_darken > 0.0f || settings.finder_mask_tint > 0.0f)) {
        return;
    }
    const float ex = g_view_extend_x, ey = g_view_extend_y;
    const float cx = 320.0f + offset_x, cy = 224.0f + offset_y;
    const float hw = settings.finder_mask_scale * 320.0f, hh = settings.finder_mask_scale * 224.0f;
    if (cx - hw <= 320.0f - 320.0f * ex && cx + hw >= 320.0f + 320.0f * ex && cy - hh <= 224.0f - 224.0f * ey &&
        cy + hh >= 224.0f + 224.0f * ey) {
        return;  // the clear rectangle holds the whole view
    }
    const int32_t slot_index = DeclareCaptureSlot(kFinderSlotAddr, 640, 448);
    if (slot_index < 0 || !g_renderer.captures.slots[slot_index].texture) return;
    const CaptureSlot& slot = g_renderer.captures.slots[slot_index];

    const float left = 320.0f - 320.0f * ex, right = 320.0f + 320.0f * ex;
    const float top = 224.0f - 224.0f * ey, bottom = 224.0f + 224.0f * ey;
    const float corners[8] = {left, top, right, top, left, bottom, right, bottom};
    const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const float tint = settings.finder_mask_tint;
    SpriteVertex vertices[4];
    BuildQuadVertices(vertices, corners, uvs, 1.0f, 1.0f, tint, tint, tint,
                      static_cast<float>(std::min(alpha, 128)) / 128.0f, 0.0f);
    const size_t before = g_draws.size();
    QueueQuad(slot.texture, static_cast<int32_t>(slot.texture_width), static_cast<int32_t>(slot.texture_height),
              vertices, true, false, true, true, kDrawSourceGeneral, false, kDepthGequal, false);
    if (g_draws.size() != before + 1) return;

    g_renderer.captures.points.push_back({before, slot_index, -1, true, -1, -2});
    g_renderer.captures.order += 1;
    g_renderer.captures.slots[slot_index].captured = true;
    g_renderer.captures.slots[slot_index].order = g_renderer.captures.order;
    DrawCommand& command = g_draws.back();
    command.finder_mask = true;
    const float params[2][4] = {
        {cx, cy, hw, hh},
        {std::max(0.07f * std::min(hw, hh), 1.0f), settings.finder_mask_darken,
         32.0f * settings.finder_mask_blur / (640.0f * ex), 32.0f * settings.finder_mask_blur / (448.0f * ey)}};
    std::copy(&params[0][0], &params[0][0] + 8, &command.finder_params[0][0]);
    std::fill(command.scissor, command.scissor + 4, 0);
}

}  // extern "C"
