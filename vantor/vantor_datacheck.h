// Game-data discovery and the file-table check, shared by the path module's
// files and reached by tests.
#pragma once

#include "vantor/vantor_iso.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VantorPath {

// Check results shared by the image check, the table check and the picker.
enum CheckResult {
    kCheckOk = 0,
    kCheckUnreadable = 1,
    kCheckNotIso = 2,
    kCheckMissingFiles = 3,
    kCheckCutShort = 4,
    kCheckBadTable = 5,
    kCheckNoTableBeside = 6,
    // The game, at a path the settings file cannot keep.
    kCheckPathLineBreak = 7,
    kCheckPathTooLong = 8,
};

constexpr uint32_t kTableMagic = 0x46484400;
constexpr uint32_t kTableFileCount = 7724;
constexpr uint64_t kMaxTableBytes = 16u * 1024u * 1024u;

// The parent of a path, or "" (a root folder is never produced).
std::string ParentOf(const std::string& path);

// The search roots for an executable folder `base` (null or empty: none;
// "assets://..." is skipped): base and up to seven ancestors, then ".",
// "./..", "./../..", "./../../..".
std::vector<std::string> SearchRootsFrom(const char* base);
// The same for this process's executable folder.
void AppendSearchRoots(std::vector<std::string>* list);

bool DirExists(const std::string& path);
// path when it opens for reading, else path + ";1" when that does, else "".
std::string ExistingIsoSpelling(const std::string& path);
bool LooksLikeDataRoot(const std::string& folder);
bool IsRegularFile(const std::string& path);

// The candidate folders in the order they are tried.
std::vector<std::string> DataCandidatesFrom(const char* base);
// The first candidate holding the data, as it stands in the list, or "".
std::string DiscoverDataDir();

// 0 accepted, 4 a listed file ends past image_size, 5 malformed table.
int CheckFileTable(const uint8_t* table, size_t size, uint64_t image_size);

// The image check; on success lists the image's root directory.
int FindGameInImage(const std::string& path, std::vector<VantorIso9660::Entry>* entries);

// The check of a file the player picked: a disc image, or an IMG_BD.BIN with
// MURA3.FHD beside it. On success `place` is what the settings keep for it
// (the image, or the folder holding IMG_BD.BIN).
int CheckPickedFile(const std::string& path, std::string* place);

}  // namespace VantorPath
