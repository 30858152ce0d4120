// Folders and path resolution. Every folder handed out is in folder form:
// forward slashes and exactly one trailing '/', so callers append file names
// directly. The path functions return 1 only when the result was written
// into the caller's buffer; on failure the buffer holds an empty text.
#pragma once

#include <cstddef>

extern "C" {

// Where everything the port writes lives: VANTOR_USER_DIR, else the host's
// preferences folder, else "Vantor/" under the working directory.
const char* Vantor_PathUserDir(void);

// Host path of a file under the user folder; ".." parts are dropped, so the
// result never leaves the folder. Nothing is created.
int Vantor_PathResolveUser(const char* path, char* out, size_t out_size);
// The same, after creating the folders above the file (not the last part).
int Vantor_PathPrepareUser(const char* path, char* out, size_t out_size);

}  // extern "C"
