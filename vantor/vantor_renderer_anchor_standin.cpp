// Stand-in for the renderer's quad and scissor anchors until they are built:
// nothing is anchored.
#include "vantor/vantor_renderer.h"

extern "C" {

void Vantor_RendererBeginAnchor(const float* clip, float gain) {
    (void)clip;
    (void)gain;
}

void Vantor_RendererEndAnchor(void) {}

void Vantor_RendererBeginScissorAnchor(const float* clip) { (void)clip; }

void Vantor_RendererEndScissorAnchor(void) {}

}  // extern "C"
