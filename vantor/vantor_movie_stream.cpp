/*
 * Serves a movie's bytes from a host file: the movie's own file, or a slice of the data image that
 * begins at the movie's start sector. A successful open leaves the handle, the slice's start, its
 * size and a read position in the file-level variables. A read seeks to start plus position, moves
 * the position on by the bytes it got and fills the rest of the buffer with zeros. Closing
 * releases the handle and sets all four back.
 */
#include "vantor/vantor_movie_stream.h"

#include "vantor/vantor_file.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_path.h"

#include <cstring>

namespace {

Vantor_File* g_handle = nullptr;
int64_t g_base = 0;
int64_t g_size = 0;
int64_t g_pos = 0;

Vantor_File* OpenResolved(const char* path) {
    if (!path || !*path) return nullptr;
    char resolved[1024];
    if (!Vantor_PathResolveData(path, resolved, sizeof resolved)) return nullptr;
    return Vantor_FileOpen(resolved, "rb");
}

// Only forgets the handle; the caller must have closed it before.
void Reset() {
    g_handle = nullptr;
    g_base = 0;
    g_size = 0;
    g_pos = 0;
}

}  // namespace

extern "C" {

int Vantor_MovieStreamOpen(const Vantor_MovieStreamSource* file) {
    if (!file || file->size <= 0) return 0;
    Vantor_MovieStreamClose();

    // The named file is tried first, so a loose file takes precedence over the image.
    if (Vantor_File* h = OpenResolved(file->path)) {
        const int64_t stream_size = Vantor_FileStreamSize(h);
        g_handle = h;
        g_base = 0;
        g_pos = 0;
        // The table rounds sizes up; a loose file is not read past its end.
        g_size = stream_size > 0 && stream_size < file->size ? stream_size : file->size;
        Vantor_LogPrintf("[movie] stream: named file '%s', %lld bytes (table says %d)\n", file->path,
                         static_cast<long long>(stream_size), file->size);
        return 1;
    }
    if (file->sector <= 0) return 0;

    Vantor_File* h = OpenResolved("\\IMG_BD.BIN;1");
    if (!h) {
        Vantor_LogPrintf("movie: no host file for '%s' and no IMG_BD.BIN -- falling back to the IOP stream path\n",
                         file->path ? file->path : "(unnamed)");
        return 0;
    }
    g_handle = h;
    g_pos = 0;
    g_size = file->size;
    // Widened before the multiplication: sector 1048576 gives 2147483648, one more than 32 signed
    // bits hold.
    g_base = static_cast<int64_t>(file->sector) * 2048;
    Vantor_LogPrintf("[movie] stream: IMG_BD.BIN sector %d (offset %lld), %d bytes\n", file->sector,
                     static_cast<long long>(g_base), file->size);
    const int64_t image_size = Vantor_FileStreamSize(h);
    // The handle is already stored, so closing the stream releases it. An image size of 0 or less
    // skips this check.
    if (image_size > 0 && g_base >= image_size) {
        Vantor_LogPrintf("movie: sector %d is past the end of IMG_BD.BIN\n", file->sector);
        Vantor_MovieStreamClose();
        return 0;
    }
    return 1;
}

int Vantor_MovieStreamRead(void* buffer, int length) {
    if (!buffer || length <= 0) return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    if (!g_handle) {
        std::memset(bytes, 0, static_cast<size_t>(length));
        return length;
    }
    int64_t n = length;
    // With a size of 5000 and a position of 4096, a request for 2048 bytes reads 904 and gets 1144
    // zeros.
    if (g_pos + length > g_size) n = g_size - g_pos;
    if (n <= 0) {
        std::memset(bytes, 0, static_cast<size_t>(length));
        return length;
    }
    // A failed seek leaves the position alone, so the next read tries the same bytes again.
    if (Vantor_FileSeek(g_handle, g_base + g_pos, 0) != 0) {
        std::memset(bytes, 0, static_cast<size_t>(length));
        return length;
    }
    const size_t got = Vantor_FileRead(g_handle, bytes, static_cast<size_t>(n));
    g_pos += static_cast<int64_t>(got);
    if (got < static_cast<size_t>(length)) std::memset(bytes + got, 0, static_cast<size_t>(length) - got);
    return length;
}

void Vantor_MovieStreamClose(void) {
    if (g_handle) Vantor_FileCloseHandle(g_handle);
    Reset();
}

int Vantor_MovieStreamIsOpen(void) { return g_handle ? 1 : 0; }

}  // extern "C"
