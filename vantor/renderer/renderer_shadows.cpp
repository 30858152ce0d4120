// Shadow episodes: the casters of a character's shadow drawn into one tile
// of the shadow atlas and projected onto its receivers.
#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

// Nothing opens a caster or receiver scope yet, so a frame holds no
// episode and no shadow is valid.
std::vector<ShadowEpisode> g_shadow_episodes;
bool g_shadow_valid = false;
bool g_depth_probe_supported = true;

void ResetShadowFrame() {
    g_shadow_episodes.clear();
    g_shadow_valid = false;
}

}  // namespace VantorRenderer
