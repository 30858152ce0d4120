// Helpers and state of the path module shared by its files and reached by
// tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace VantorPath {

// Every '\' written as '/'.
std::string Slashes(std::string path);

// Forward slashes and exactly one trailing '/'; an empty text becomes "./".
std::string FolderForm(const std::string& path);

// The console path without device prefix, leading separators and version
// suffix, with '/' separators.
std::string NormalizePs2Path(const char* path);

// Copies text into out (NUL included) and returns 1; when it does not fit,
// logs it, writes an empty text and returns 0.
int WriteResult(const std::string& text, char* out, size_t out_size);
// Writes an empty text into out when there is room for one.
void ClearResult(char* out, size_t out_size);

// Set only while the data folder is computed, read only afterwards: whether
// the data comes from a disc image, and the names of the plain files of the
// image's root directory as the image spells them.
bool PlayingFromDisc();
const std::vector<std::string>& DiscFiles();

// False when no file under the folder of a game-data path can resolve,
// because the folder exists in none of the places Vantor_PathResolveData
// looks (computed once per folder); true for files of the data root. Lets a
// caller that tries loose files first skip the search for data without an
// extracted tree.
bool DataFolderMayHold(const char* path);

// Carries "vantor.ini" and "memcard" over from the executable's folder
// `base` into a user folder that lacks them.
void MigrateLegacyUserData(const std::string& user, const char* base);

}  // namespace VantorPath
