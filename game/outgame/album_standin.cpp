/*
 * Keeps the last pair of arguments so that a later call can read them.
 */
#include "game/outgame/album_standin.h"

namespace {

int album_ingame = -1;
int album_arg = -1;

}  // namespace

void AlbumSetIngame(int ingame, int arg) {
    album_ingame = ingame;
    album_arg = arg;
}

void AlbumGetIngame(int* ingame, int* arg) {
    *ingame = album_ingame;
    *arg = album_arg;
}
