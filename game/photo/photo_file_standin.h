// Stand-ins for the photo drawing the film page calls until it is built: the
// expanded picture of the photo asked for and a slot's thumbnail. Each keeps
// the name and signature of the real call and logs the call to the stand-in
// log; nothing is drawn. The unit that owns them replaces this file (both
// together fail the link).
#pragma once

#include <cstdint>

// The picture expanded by the last UncompressPhoto, w x h at (x, y).
void DrawPhotoFromWorkArea(int u, int v, float x, float y, float w, float h, uint8_t alpha);
// The thumbnail of picture slot n, w x h at (x, y).
void DrawSPhotoFromSmallPhotoArea2(int n, int u, int v, float x, float y, float w, float h, uint8_t alpha);
