// Stand-in for what the title menu calls of the photo album, which is not
// built yet. It keeps the name and signature of the real call; the unit that
// owns it replaces this file (both together fail the link).
#pragma once

// Opens the album from the title (0, 0) or over a game. Stand-in: the
// arguments are remembered.
void AlbumSetIngame(int ingame, int arg);
// The arguments of the last call, {-1, -1} before any.
void AlbumGetIngame(int* ingame, int* arg);
