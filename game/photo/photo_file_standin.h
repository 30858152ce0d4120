// Stand-ins for the photo drawing until the camera's own unit builds it: the
// picture expanded by the last UncompressPhoto and a slot's thumbnail, from
// the camera's file or from a photo store (16 thumbnails of 4,096 bytes,
// then 16 packed pictures). Each keeps the name and signature of the real
// call and logs the call to the stand-in log; nothing is drawn. The unit
// that owns them replaces this file (both together fail the link).
#pragma once

#include <cstdint>

// The picture expanded by the last UncompressPhoto, w x h at (x, y).
void DrawPhotoFromWorkArea(int u, int v, float x, float y, float w, float h, uint8_t alpha);
// The thumbnail of picture slot n, w x h at (x, y).
void DrawSPhotoFromSmallPhotoArea2(int n, int u, int v, float x, float y, float w, float h, uint8_t alpha);
// Draws the picture the last UncompressPhoto asked for, unpacked from
// `store` on the first call after the request.
void DrawPhotoFromWorkAreaAddr(const uint8_t* store, int spare0, int spare1, int x, int y, int w, int h, int alpha);
// Draws the thumbnail of slot n of `store`.
void DrawSPhotoFromSmallPhotoAreaAddr2(const uint8_t* store, int slot, int spare0, int spare1, int x, int y, int w,
                                       int h, int alpha);
