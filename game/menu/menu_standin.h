// Stand-ins for what in-game play calls of the in-game menus until they are
// built: cassettes and the tape scene. Each keeps the name and signature of
// the real call, logs the call to the stand-in log and does the least its
// callers need. The units that own them replace this file (both together
// fail the link).
#pragma once

void CassetteInit();
void CassetteHeardClear();

// What the event conditions ask of the cassettes: a tape's heard state and
// the tapes held. Stand-ins answer 0 unless a test sets them.
int CassetteGetState(int tape);
int CassetteGetHaveNum();

// The tape scene's three steps, run by the event command that starts it:
// start, one frame (1 when the scene has finished; the stand-in finishes at
// once unless a test sets it), end.
int init_Story_Cassette();
int one_Story_Cassette();
int end_Story_Cassette();
