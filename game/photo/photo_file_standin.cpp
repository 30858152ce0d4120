/*
 * Gives the four photo drawing calls bodies that log only their own name; the parameters are
 * unnamed because they are ignored, so a null picture pointer is accepted too.
 */
#include "game/photo/photo_file_standin.h"

#include "game/game_standin_log.h"

void DrawPhotoFromWorkArea(int, int, float, float, float, float, uint8_t) { StandinLog("DrawPhotoFromWorkArea"); }

void DrawSPhotoFromSmallPhotoArea2(int, int, int, float, float, float, float, uint8_t) {
    StandinLog("DrawSPhotoFromSmallPhotoArea2");
}

void DrawPhotoFromWorkAreaAddr(const uint8_t*, int, int, int, int, int, int, int) {
    StandinLog("DrawPhotoFromWorkAreaAddr");
}

void DrawSPhotoFromSmallPhotoAreaAddr2(const uint8_t*, int, int, int, int, int, int, int, int) {
    StandinLog("DrawSPhotoFromSmallPhotoAreaAddr2");
}
