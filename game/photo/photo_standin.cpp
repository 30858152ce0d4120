#include "game/photo/photo_standin.h"

#include "game/game_standin_log.h"

#define PHOTO_STANDIN(name) \
    void name() { StandinLog(#name); }

PHOTO_STANDIN(PhotoDatInit)
PHOTO_STANDIN(PhotoObjLoadRestore)
PHOTO_STANDIN(PhotoObjMain)
PHOTO_STANDIN(DevelopFilmInit)
PHOTO_STANDIN(DevelopFilmNewGame)
PHOTO_STANDIN(DevelopFilmEnd)
PHOTO_STANDIN(CineInit)
PHOTO_STANDIN(CineMenuStateClear)
PHOTO_STANDIN(CineMain)
PHOTO_STANDIN(CineDraw)
PHOTO_STANDIN(CineEnd)
PHOTO_STANDIN(DevelopFilmItemUpdate)
PHOTO_STANDIN(DevelopReq)
PHOTO_STANDIN(CineMenuReq)
PHOTO_STANDIN(CineFilmStop)

int PhotoObjIsPhotographed(int) { return StandinQuery("PhotoObjIsPhotographed", 0); }
int DevelopFilmGetState(int) { return StandinQuery("DevelopFilmGetState", 0); }
int DevelopFilmIsRemain() { return StandinQuery("DevelopFilmIsRemain", 0); }
int CineFilmIsPlay() { return StandinQuery("CineFilmIsPlay", 0); }
int CineFlagCheck(int, int) { return StandinQuery("CineFlagCheck", 0); }
int CineMenuGetState() { return StandinQuery("CineMenuGetState", 0); }
int CineFilmGetHaveNum() { return StandinQuery("CineFilmGetHaveNum", 0); }
int PhotoModeFuncIsOn(int) { return StandinQuery("PhotoModeFuncIsOn", 0); }
int PhotoModeLensIsEquip(int) { return StandinQuery("PhotoModeLensIsEquip", 0); }

int DevelopFilmShoot(int, int, int) { return StandinQuery("DevelopFilmShoot", 1); }
int DevelopFilmGetAll() { return StandinQuery("DevelopFilmGetAll", 0); }
int CineFilmPlayReq(int, int) { return StandinQuery("CineFilmPlayReq", 0); }
int CineFilmSelect(int row) {
    StandinLog("CineFilmSelect");
    return row;
}
int CineFilmTblGetFile(int) { return StandinQuery("CineFilmTblGetFile", -1); }
