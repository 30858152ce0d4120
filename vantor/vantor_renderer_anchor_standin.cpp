// Stand-in for the renderer's scissor anchors until they are built.
#include "vantor/vantor_renderer.h"

extern "C" void Vantor_RendererEndScissorAnchor(void) {}
