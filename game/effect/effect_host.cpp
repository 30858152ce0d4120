// Host work frames and the draw-frame helpers.
#include "game/effect/effect_host.h"

#include "vantor/vantor_renderer.h"

// Tracks where effect drawing is aimed and which off-screen frames have real host content, so that
// draws and sprites without it can be dropped. Opening a work frame stamps its base in the backed
// list; a redirect, including the one inside the draw-frame helpers, stamps the other list unless
// muted. EffHostTexIsWorkFrame weighs both lists by the renderer's frame index, while
// EffHostDrawFrameRedirected looks only at the three flags. Work frames do not nest: one must be
// ended before the next can begin.
int eff_host_redirect;
int eff_host_work;
int eff_host_mute;
int eff_host_work_fbp[EFF_HOST_FRAMES];
uint64_t eff_host_work_frame[EFF_HOST_FRAMES];
int eff_host_work_num;
int eff_host_backed_fbp[EFF_HOST_FRAMES];
uint64_t eff_host_backed_frame[EFF_HOST_FRAMES];
int eff_host_backed_num;

namespace {

// Marks the base as used now: found, appended, or in place of the entry
// used longest ago (the lowest among equals).
void Touch(int* fbp, uint64_t* frame, int* num, int base) {
    const uint64_t now = Vantor_RendererGetFrameIndex();
    for (int i = 0; i < *num; ++i)
        if (fbp[i] == base) {
            frame[i] = now;
            return;
        }
    int at = *num;
    if (*num < EFF_HOST_FRAMES) {
        ++*num;
    } else {
        at = 0;
        for (int i = 1; i < EFF_HOST_FRAMES; ++i)
            if (frame[i] < frame[at]) at = i;
    }
    fbp[at] = base;
    frame[at] = now;
}

// Whether the base is listed and was used within the last 2 frames.
bool Recent(const int* fbp, const uint64_t* frame, int num, int base) {
    const uint64_t now = Vantor_RendererGetFrameIndex();
    // Touch keeps one entry per base, so the first match decides. A base stamped in frame 10 still
    // counts in frame 12, but not in 13.
    for (int i = 0; i < num; ++i)
        if (fbp[i] == base) return now - frame[i] <= 2;
    return false;
}

}  // namespace

namespace {

int WorkBegin(int fbp, int width, int height, int remap_2d) {
    if (eff_host_work != 0) return 0;
    // A refusal changes no state, so the base is not listed as backed and sprites sampling it can
    // still be swallowed.
    if (Vantor_RendererBeginWorkFrame(fbp, width, height, remap_2d) == 0) return 0;
    eff_host_work = 1;
    Touch(eff_host_backed_fbp, eff_host_backed_frame, &eff_host_backed_num, fbp);
    return 1;
}

}  // namespace

int Vantor_EffHostWorkBegin(int fbp, int width, int height, int) { return WorkBegin(fbp, width, height, 0); }
int Vantor_EffHostWorkBegin2D(int fbp, int width, int height) { return WorkBegin(fbp, width, height, 1); }

void Vantor_EffHostWorkEnd() {
    if (eff_host_work == 0) return;
    Vantor_RendererEndWorkFrame();
    eff_host_work = 0;
}

void Vantor_EffHostRedirectBegin(int fbp) {
    eff_host_redirect = 1;
    // A muted redirect still raises the flag but leaves the base unstamped, so it does not make
    // later sprites count as sampling an empty frame.
    if (eff_host_mute == 0) Touch(eff_host_work_fbp, eff_host_work_frame, &eff_host_work_num, fbp);
}

void Vantor_EffHostRedirectEnd() { eff_host_redirect = 0; }

void Vantor_EffHostMuteBegin() { ++eff_host_mute; }

void Vantor_EffHostMuteEnd() {
    if (eff_host_mute > 0) --eff_host_mute;
}

int EffHostDrawFrameRedirected() { return eff_host_mute > 0 || (eff_host_redirect != 0 && eff_host_work == 0); }

int EffHostTexIsWorkFrame(uint64_t tex0) {
    const int psm = static_cast<int>((tex0 >> 20) & 0x3F);
    if (psm == 0x13 || psm == 0x14 || psm == 0x1B || psm == 0x24 || psm == 0x2C) return 0;
    // The low 14 bits of a GS TEX0 word are the texture base in 64-word blocks, the same unit as
    // the listed bases.
    const int base = static_cast<int>(tex0 & 0x3FFF);
    // Backed is tested first because a base can be in both lists, for example after a fill into
    // its open work frame.
    if (Recent(eff_host_backed_fbp, eff_host_backed_frame, eff_host_backed_num, base)) return 0;
    return Recent(eff_host_work_fbp, eff_host_work_frame, eff_host_work_num, base) ? 1 : 0;
}

void EffSetDrawFrame(int fbp, int, int, int) { Vantor_EffHostRedirectBegin(fbp); }

void EffDrawFrameFillRect(int fbp, int, int x, int y, int w, int h, int r, int g, int b, int alpha) {
    // The redirect comes before the check, so without an open work frame the fill is skipped but
    // later effect draws are held back until the reset.
    Vantor_EffHostRedirectBegin(fbp);
    if (eff_host_work == 0) return;
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const float x1 = static_cast<float>(x + w), y1 = static_cast<float>(y + h);
    const float corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    uint8_t colours[16];
    for (int i = 0; i < 4; ++i) {
        colours[4 * i + 0] = static_cast<uint8_t>(r);
        colours[4 * i + 1] = static_cast<uint8_t>(g);
        colours[4 * i + 2] = static_cast<uint8_t>(b);
        colours[4 * i + 3] = static_cast<uint8_t>(alpha);
    }
    Vantor_RendererDrawSolidQuad(corners, colours);
}

void EffResetDrawFrame() { eff_host_redirect = 0; }
