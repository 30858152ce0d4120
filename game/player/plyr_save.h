// Saved records of the dream-world candle, the companions, the cat and the
// equipment levels (the characters' own block: player.h).
// Until those modules are in place their blocks are zero-filled records of
// the saved sizes.
#pragma once

int CandleControlSaveGet(void** out);  // dream-world candle, 16 bytes
int PlyrCameraSaveGet(void** out);     // companions, 752 bytes
int CatGetSaveData(void** out);        // the cat, 208 bytes
int PlyrEquipLvSaveGet(void** out);    // equipment levels, 7 bytes
