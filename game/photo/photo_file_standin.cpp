#include "game/photo/photo_file_standin.h"

#include "game/game_standin_log.h"

void DrawPhotoFromWorkArea(int, int, float, float, float, float, uint8_t) { StandinLog("DrawPhotoFromWorkArea"); }

void DrawSPhotoFromSmallPhotoArea2(int, int, int, float, float, float, float, uint8_t) {
    StandinLog("DrawSPhotoFromSmallPhotoArea2");
}
