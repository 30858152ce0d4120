// Stand-in for what the HUD's hooks call of the hook-list unit, which is not
// built yet. It keeps the name and signature of the real call, does what its
// callers need and is weak, so that the unit that owns it takes its place.
#pragma once

// Forgets the layout engine's current texture and writes the layout defaults
// TEST_1 = 0x30003 and ZBUF_1 = 0x10a000118: every hook that draws with its
// own state ends with it.
void SetDefaultGsDrawState();
