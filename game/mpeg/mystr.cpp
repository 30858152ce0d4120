/*
 * Reads a movie from one of two sources chosen at the start: a host file opened directly, or the
 * sector stream when cddatIsCmpFile holds or the open fails. Read and stop ask whether the host
 * stream is open, so no source flag is kept here.
 */
#include "game/mpeg/mystr.h"

#include "game/file/file_cache.h"
#include "game/file/filetable.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_movie_stream.h"

static int s_chunk_requested = 0;

int MyStrStart(int file, int buffers, int sectors) {
    s_chunk_requested = 0;
    if (!cddatIsCmpFile(file)) {
        char path[256];
        GetFileNameBuffer(file, path);
        const Vantor_MovieStreamSource source{path, GetFileStartSector(file), GetFileSize(file)};
        if (Vantor_MovieStreamOpen(&source)) return 1;
        Vantor_LogPrintf("movie: file %d not readable directly -- using the IOP stream path\n", file);
    }
    return FileStreamStart(file, buffers, sectors);
}

int MyStrRead(void* dst, int n) {
    if (Vantor_MovieStreamIsOpen()) return Vantor_MovieStreamRead(dst, n);
    // The first call requests the chunk and later calls poll for it, so callers repeat with the
    // same dst and n until n comes back.
    if (!s_chunk_requested) {
        FileStreamRead(dst, n, 0);
        s_chunk_requested = 1;
    }
    if (FileStreamIsAct()) return 0;
    s_chunk_requested = 0;
    return n;
}

int MyStrStop(void) {
    if (Vantor_MovieStreamIsOpen()) {
        Vantor_MovieStreamClose();
        return 1;
    }
    return FileStreamStop();
}
