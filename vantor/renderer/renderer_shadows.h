// Shadow episodes: the casters of a character's shadow drawn into one tile
// of the shadow atlas and projected onto its receivers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VantorRenderer {

// The casters of one shadow, drawn into one 512x512 tile of the shadow
// atlas, and what its receivers need to project that tile.
struct ShadowEpisode {
    uint64_t first_draw;
    uint64_t end_draw;
    float light_view_projection[16];
    float strength;
    float projector_plane[4];
    float projector_direction[3];
    float viewer_position[3];
    bool projector_valid;
    bool has_casters;
};
constexpr size_t kMaxShadowEpisodes = 16;

// Owned by renderer_shadows.cpp, whose scope calls open episodes and mark
// the draws queued inside them. Everything is reset at every frame begin and
// valid from there to the next, through every present of the frame; the
// atlas flag is set by the frame's main present (renderer_passes.cpp).
struct ShadowState {
    std::vector<ShadowEpisode> episodes;
    int32_t current_episode = -1;
    int32_t caster_depth = 0;
    int32_t receiver_depth = 0;
    // The main present drew at least one caster into the atlas.
    bool valid = false;
    int32_t stat_casters = 0;
    int32_t stat_receivers = 0;
};

}  // namespace VantorRenderer
