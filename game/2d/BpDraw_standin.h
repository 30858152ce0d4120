// The default layout draw hooks and the layout GS state.
//
// Not in place yet: this stand-in keeps the name and signature the layout
// number call uses and writes nothing; the default draw hook unit replaces
// it.
#pragma once

// Loads the default GS state for layout drawing (TEX1_1, CLAMP_1, TEST_1,
// ZBUF_1).
void BpSetDrawGsRegs();
