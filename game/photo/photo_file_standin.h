// Stand-ins for the camera's picture drawing over a photo store (16
// thumbnails of 4,096 bytes, then 16 packed pictures), which the camera's
// own unit has not built yet. Each keeps the name and signature of the real
// call and logs it; the unit that owns them replaces this file (both
// together fail the link).
#pragma once

#include <cstdint>

// Draws the picture the last UncompressPhoto asked for, unpacked from
// `store` on the first call after the request.
void DrawPhotoFromWorkAreaAddr(const uint8_t* store, int spare0, int spare1, int x, int y, int w, int h, int alpha);
// Draws the thumbnail of slot n of `store`.
void DrawSPhotoFromSmallPhotoAreaAddr2(const uint8_t* store, int slot, int spare0, int spare1, int x, int y, int w,
                                       int h, int alpha);
