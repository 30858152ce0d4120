// The effect layer's host work frames: off-screen frames of the console
// effects map onto host render targets where the renderer provides one, and
// where it cannot, both the drawing aimed at the frame and the later sprites
// that sample it are swallowed. Two lists of at most 8 recently used frame
// bases (redirected without a target, backed by a target) with the renderer
// frame index of their last use answer the 2D sprite path.
#pragma once

#include <cstdint>

constexpr int EFF_HOST_FRAMES = 8;

extern int eff_host_redirect;  // drawing is aimed at an off-screen frame
extern int eff_host_work;      // a host work frame is open
extern int eff_host_mute;      // nesting count; above 0 every effect draw is swallowed
extern int eff_host_work_fbp[EFF_HOST_FRAMES];
extern uint64_t eff_host_work_frame[EFF_HOST_FRAMES];
extern int eff_host_work_num;
extern int eff_host_backed_fbp[EFF_HOST_FRAMES];
extern uint64_t eff_host_backed_frame[EFF_HOST_FRAMES];
extern int eff_host_backed_num;

// Opens a host work frame for the frame base (64-word blocks); 0 while one
// is open or when the renderer has none to give (a base's first request
// only declares it: its target exists from the next frame on). The format
// is not needed by the host.
int Vantor_EffHostWorkBegin(int fbp, int width, int height, int psm);
// The same for a frame whose own pixel coordinates fill it: 2D drawing at
// (x, y) lands at pixel (x, y) of the frame.
int Vantor_EffHostWorkBegin2D(int fbp, int width, int height);
void Vantor_EffHostWorkEnd();
// Aims effect drawing at an off-screen frame (listed unless muted) and back.
void Vantor_EffHostRedirectBegin(int fbp);
void Vantor_EffHostRedirectEnd();
// Raise and lower the mute count (never below 0).
void Vantor_EffHostMuteBegin();
void Vantor_EffHostMuteEnd();

// 1 while muted, or while redirected without an open work frame: effect
// draws and 2D host sprites are then not drawn.
int EffHostDrawFrameRedirected();
// 1 when a sprite with this texture samples an off-screen frame without host
// content: not an indexed format, not backed within the last 2 frames, and
// redirected within the last 2 frames.
int EffHostTexIsWorkFrame(uint64_t tex0);

// Draw-frame helpers: aim drawing at a frame (like a redirect), the same
// and fill a rectangle of an open work frame, and aim back at the display.
void EffSetDrawFrame(int fbp, int psm, int width, int height);
void EffDrawFrameFillRect(int fbp, int psm, int x, int y, int w, int h, int r, int g, int b, int alpha);
void EffResetDrawFrame();

// The developer overlay, last step of the effect pass: the player's light
// cone while the developer option is on.
void Vantor_EffDebugOverlay();
