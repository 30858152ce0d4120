// Stand-ins for what the ghosts ask of the tattoo event until in-game play
// builds it: whether it is in its late steps, whether none runs, and its
// voice toggle. Each keeps the name and signature of the real call and
// answers from its stand-in query; the unit that owns them replaces this
// file (both together fail the link).
#pragma once

// Stand-in query "TattooEvIsLate", 0 unless set.
int TattooEvIsLate();
// Stand-in query "TattooEvIsIdle", 1 unless set.
int TattooEvIsIdle();
// Stand-in query "TattooEvGetToggle", 0 unless set.
int TattooEvGetToggle();
