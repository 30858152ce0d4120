// Stand-ins for the renderer queries the menu mouse maps the pointer with,
// until the renderer is built; the renderer's own header replaces this one.
#pragma once

extern "C" {

// The rectangle of the window, in window pixels, where the game picture is
// presented; 0 by 0 before the renderer has presented. Outputs may be null.
void Vantor_RendererGetPresentRect(int* x, int* y, int* width, int* height);
// The game's 2D frame coordinates shown at the edges of the presented
// picture; (0, 0, 640, 448) for the plain frame. Outputs may be null.
void Vantor_RendererGetViewBounds(float* left, float* top, float* right, float* bottom);

}  // extern "C"
