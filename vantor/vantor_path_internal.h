// Helpers of the path module shared by its files and reached by tests.
#pragma once

#include <cstddef>
#include <string>

namespace VantorPath {

// Forward slashes and exactly one trailing '/'. An empty text stays empty.
std::string FolderForm(const std::string& path);

// The console path without device prefix, leading separators and version
// suffix, with '/' separators.
std::string NormalizePs2Path(const char* path);

// Copies text into out (NUL included) and returns 1; when it does not fit,
// logs it, writes an empty text and returns 0.
int WriteResult(const std::string& text, char* out, size_t out_size);
// Writes an empty text into out when there is room for one.
void ClearResult(char* out, size_t out_size);

}  // namespace VantorPath
