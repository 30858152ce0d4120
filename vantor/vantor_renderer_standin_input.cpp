/*
 * Answers the two renderer queries with fixed values, an empty present rectangle and a 640 by 448
 * view, writing only non-null outputs.
 */
#include "vantor/vantor_renderer_standin_input.h"

extern "C" {

void Vantor_RendererGetPresentRect(int* x, int* y, int* width, int* height) {
    if (x) *x = 0;
    if (y) *y = 0;
    if (width) *width = 0;
    if (height) *height = 0;
}

void Vantor_RendererGetViewBounds(float* left, float* top, float* right, float* bottom) {
    if (left) *left = 0.0f;
    if (top) *top = 0.0f;
    if (right) *right = 640.0f;
    if (bottom) *bottom = 448.0f;
}

}  // extern "C"
