// Saved records of the ghosts. Until the ghost modules are in place their
// blocks are zero-filled records of the saved sizes.
#pragma once

int EneIdFlgSaveGet0(void** out);  // 780 bytes
int EneIdFlgSaveGet1(void** out);  // 224 bytes
int EneIdFlgSaveGet2(void** out);  // 462 bytes
int RandGhostSaveGet(void** out);  // random-ghost areas, 480 bytes
