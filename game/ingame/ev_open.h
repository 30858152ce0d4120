// Event conditions. Not in place yet: only the object positions that
// subtitles follow, and of those only the current character's.
#pragma once

// Clears out[0..3], then fills it with the position of a ghost (kinds 0-2),
// the current character (6), furniture "f%03d" (8) or door "d%03d" (9) of
// number id; 1 when found.
int GetObjectPos(float* out, int kind, int id);
