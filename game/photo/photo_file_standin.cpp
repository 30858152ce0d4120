#include "game/photo/photo_file_standin.h"

#include "game/game_standin_log.h"

void DrawPhotoFromWorkAreaAddr(const uint8_t*, int, int, int, int, int, int, int) {
    StandinLog("DrawPhotoFromWorkAreaAddr");
}

void DrawSPhotoFromSmallPhotoAreaAddr2(const uint8_t*, int, int, int, int, int, int, int, int) {
    StandinLog("DrawSPhotoFromSmallPhotoAreaAddr2");
}
