// What the effect module tells the 2D drawing about host drawing.
#pragma once

#include <cstdint>

// 1 while the effect module has muted host drawing or sends it into a work
// frame: 2D sprites are then not drawn on the host.
int EffHostDrawFrameRedirected();
// 1 when the texture's block is an effect work frame drawn within the last
// two frames: such sprites are not drawn on the host.
int EffHostTexIsWorkFrame(uint64_t tex0);
// The developer overlay, last step of the effect pass.
void Vantor_EffDebugOverlay();
