// Stand-in until the effect module's host drawing is built: it never mutes
// or redirects host drawing and keeps no work frames.
#include "game/effect/effect_host.h"

int EffHostDrawFrameRedirected() { return 0; }

int EffHostTexIsWorkFrame(uint64_t) { return 0; }

void Vantor_EffDebugOverlay() {}
