// Stand-ins for what the game-clear results call of the card screens until
// they are built: the save-information play-time printer. Each keeps the
// name and signature of the real call, logs it to the stand-in log and does
// the least its callers need; the card screens' unit replaces this file (both
// together fail the link).
#pragma once

struct PLAY_TIME;

// Hours, minutes and seconds of `time` from (x, y), `pitch` pixels per
// character, in the current colour. Logged.
void SaveInfoPrintPlayTime(const PLAY_TIME* time, int x, int y, int pitch, int alpha, int depth);
