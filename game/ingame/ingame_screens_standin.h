// Stand-ins for what the out-of-game screens call of in-game play, which is
// not built yet: the movie phase 67, and the event sounds' pause and resume
// (declared in ev_macro.h). Each keeps the name and signature of
// the real call and does the least its callers need; the units that own
// them replace this file (both together fail the link).
#pragma once

// Phase 67, the story movie. Stand-in: no movie plays; the phase returns at
// once to the phase it was linked under.
int init_Story_Movie();
int one_Story_Movie();
int end_Story_Movie();

