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

// The game's data folder (for a disc image, the folder holding it), computed
// once: VANTOR_DATA_DIR (a folder, or a disc image that passes its check),
// else [paths] data_folder, else a search beside and above the executable
// and the working directory.
const char* Vantor_PathDataDir(void);
// Where the data folder came from: "VANTOR_DATA_DIR", "disc image",
// "vantor.ini", "found automatically" or "not found".
const char* Vantor_PathDataDirSource(void);
// The folder that holds "resources/"; may be empty.
const char* Vantor_PathAssetsDir(void);
// Joins a path such as "resources/gamecontrollerdb.txt" to the resources
// folder; 1 only when it opens for reading and fits into out.
int Vantor_PathResolveAsset(const char* relative, char* out, size_t out_size);
// Logs where the data image lies (once, at game start).
void Vantor_PathLogDataRoot(void);

// 1 when path is a disc image passing the image check or a folder holding
// the game's data.
int Vantor_PathLooksLikeDataDir(const char* path);
// 1 when the game can start without asking the player for its data: at once
// while VANTOR_DATA_DIR is set (whatever it names), else when the setting or
// the automatic search finds the data.
int Vantor_PathHasGameFiles(void);
// Checks a file the player picked (a disc image or an IMG_BD.BIN) and on
// success stores it as [paths] data_folder. Returns a check result:
// 0 accepted, 1 cannot be opened/sized/read (or not a regular file),
// 2 not ISO 9660, 3 IMG_BD.BIN or MURA3.FHD missing from the image root,
// 4 cut short, 5 malformed table, other edition or over 16 MiB,
// 6 IMG_BD.BIN picked without MURA3.FHD beside it.
int Vantor_PathUseGameFile(const char* path);

// Host path (or "disc:/" region name) under which a game file named by a
// console path such as "cdrom0:\MURA3.FHD;1" can be read.
int Vantor_PathResolveData(const char* path, char* out, size_t out_size);

// Host path of a file under the user folder; ".." parts are dropped, so the
// result never leaves the folder. Nothing is created.
int Vantor_PathResolveUser(const char* path, char* out, size_t out_size);
// The same, after creating the folders above the file (not the last part).
int Vantor_PathPrepareUser(const char* path, char* out, size_t out_size);

}  // extern "C"
