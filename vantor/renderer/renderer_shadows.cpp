// Shadow episodes: the casters of a character's shadow drawn into one tile
// of the shadow atlas and projected onto its receivers. The game brackets
// the casters and the receivers with scopes; each outermost caster scope of
// a frame opens one episode, at most 16 a frame.
#include <cstring>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

float g_shadow_saved_view[16];
float g_shadow_saved_projection[16];
// False until a valid camera has been saved; the two matrices above hold nothing usable while it
// is false.
bool g_shadow_saved_camera_valid = false;

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Null when no episode is current, as before the frame's first caster scope or in a scope beyond
// the limit. The pointer goes into the vector, so it must not be kept across a push_back or a
// frame reset.
ShadowEpisode* CurrentEpisode() {
    if (g_renderer.shadows.current_episode < 0 ||
        static_cast<size_t>(g_renderer.shadows.current_episode) >= g_renderer.shadows.episodes.size()) {
        return nullptr;
    }
    return &g_renderer.shadows.episodes[static_cast<size_t>(g_renderer.shadows.current_episode)];
}

}  // namespace

// Zeroing both depths also closes any scope left open, so an unbalanced begin does not carry over
// into the next frame.
void ResetShadowFrame() {
    g_renderer.shadows.episodes.clear();
    g_renderer.shadows.current_episode = -1;
    g_renderer.shadows.caster_depth = 0;
    g_renderer.shadows.receiver_depth = 0;
    g_renderer.shadows.valid = false;
    g_renderer.shadows.stat_casters = 0;
    g_renderer.shadows.stat_receivers = 0;
}

// An episode stays current after its caster scope closes, which is how later receiver draws find
// it. A draw inside both kinds of scope gets both flags but counts as a caster, and with no
// current episode the command is left untouched.
void MarkShadowDraw(DrawCommand& command) {
    ShadowEpisode* episode = CurrentEpisode();
    if (!episode) return;
    command.shadow_caster = g_renderer.shadows.caster_depth > 0;
    command.shadow_receiver = g_renderer.shadows.receiver_depth > 0;
    if (command.shadow_caster) {
        command.shadow_episode = g_renderer.shadows.current_episode;
        g_renderer.shadows.stat_casters += 1;
        episode->has_casters = true;
    } else if (command.shadow_receiver) {
        command.shadow_episode = g_renderer.shadows.current_episode;
        g_renderer.shadows.stat_receivers += 1;
    }
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

// Saving with no valid camera clears the flag, so the restore that follows does nothing instead of
// installing an older camera.
void Vantor_RendererShadowSaveCamera(void) {
    g_shadow_saved_camera_valid = g_renderer.cameras.valid;
    if (!g_renderer.cameras.valid) return;
    std::memcpy(g_shadow_saved_view, g_renderer.cameras.view, sizeof g_shadow_saved_view);
    std::memcpy(g_shadow_saved_projection, g_renderer.cameras.projection, sizeof g_shadow_saved_projection);
}

void Vantor_RendererShadowRestoreCamera(void) {
    if (!g_shadow_saved_camera_valid) return;
    Install3DCamera(g_shadow_saved_view, g_shadow_saved_projection);
    g_renderer.cameras.frame_camera = FindOrAddFrameCamera(g_shadow_saved_view, g_shadow_saved_projection);
}

void Vantor_RendererShadowBeginCaster(void) {
    // The depth rises even when no episode opens, so that each begin still pairs with its end.
    // Only the step from 0 to 1 goes on; nested scopes share the outer episode.
    if (g_renderer.shadows.caster_depth++ != 0) return;
    if (g_renderer.shadows.episodes.size() >= kMaxShadowEpisodes) {
        // Once 16 episodes exist, dropping the current one keeps this scope's draws and setters
        // from altering the sixteenth.
        g_renderer.shadows.current_episode = -1;
        return;
    }
    ShadowEpisode episode{};
    // The range is half-open and starts empty; closing the outermost scope moves its end past the
    // last draw queued.
    episode.first_draw = episode.end_draw = g_draws.size();
    std::memcpy(episode.light_view_projection, kIdentity, sizeof kIdentity);
    g_renderer.shadows.episodes.push_back(episode);
    g_renderer.shadows.current_episode = static_cast<int32_t>(g_renderer.shadows.episodes.size() - 1);
}

void Vantor_RendererShadowEndCaster(void) {
    if (g_renderer.shadows.caster_depth > 0) g_renderer.shadows.caster_depth -= 1;
    ShadowEpisode* episode = CurrentEpisode();
    if (g_renderer.shadows.caster_depth != 0 || !episode) return;
    episode->end_draw = g_draws.size();
    // Takes the camera installed at this moment, so the outermost scope must end before the
    // viewer's camera is restored. Without a valid camera the identity set at the opening stays.
    if (g_renderer.cameras.valid) {
        std::memcpy(episode->light_view_projection, g_renderer.cameras.view_projection,
                    sizeof episode->light_view_projection);
    }
}

void Vantor_RendererShadowBeginReceiver(void) { g_renderer.shadows.receiver_depth += 1; }

void Vantor_RendererShadowEndReceiver(void) {
    if (g_renderer.shadows.receiver_depth > 0) g_renderer.shadows.receiver_depth -= 1;
}

void Vantor_RendererShadowSetStrength(float strength) {
    ShadowEpisode* episode = CurrentEpisode();
    if (!episode) return;
    // NaN and both infinities become 0, so positive infinity gives 0 and not 1, while 1.5 is cut
    // to 1.
    if (!std::isfinite(strength) || strength < 0.0f) strength = 0.0f;
    episode->strength = strength > 1.0f ? 1.0f : strength;
}

void Vantor_RendererShadowSetProjector(const float plane[4], const float direction[3], const float position[3]) {
    ShadowEpisode* episode = CurrentEpisode();
    if (!episode || !plane || !direction || !position) return;
    std::memcpy(episode->projector_plane, plane, sizeof episode->projector_plane);
    std::memcpy(episode->projector_direction, direction, sizeof episode->projector_direction);
    std::memcpy(episode->viewer_position, position, sizeof episode->viewer_position);
    // The values are already stored at this point, finite or not; one bad component clears
    // projector_valid, which PutReceiverUniforms passes on as 0.
    bool finite = true;
    for (int i = 0; i < 4; ++i) finite = finite && std::isfinite(plane[i]);
    for (int i = 0; i < 3; ++i) finite = finite && std::isfinite(direction[i]) && std::isfinite(position[i]);
    episode->projector_valid = finite;
}

void Vantor_RendererShadowReset(void) {
    ResetShadowFrame();
    g_shadow_saved_camera_valid = false;
}

void Vantor_RendererGetShadowStats(int32_t* episodes, int32_t* casters, int32_t* receivers, int32_t* valid) {
    if (episodes) *episodes = static_cast<int32_t>(g_renderer.shadows.episodes.size());
    if (casters) *casters = g_renderer.shadows.stat_casters;
    if (receivers) *receivers = g_renderer.shadows.stat_receivers;
    if (valid) *valid = g_renderer.shadows.valid ? 1 : 0;
}

}  // extern "C"
