#include "game/photo/photo_standin.h"

#include "game/game_standin_log.h"

#define PHOTO_STANDIN(name) \
    void name() { StandinLog(#name); }

PHOTO_STANDIN(PhotoDatInit)

int PhotoModeFuncIsOn(int) { return StandinQuery("PhotoModeFuncIsOn", 0); }
int PhotoModeLensIsEquip(int) { return StandinQuery("PhotoModeLensIsEquip", 0); }
