// Card paths, shared by the card units.
#pragma once

#include <string>

namespace VantorMc {

// "memcard/mc<port>-<slot>/" under the user folder (created), or the same
// relative path under the working directory.
std::string CardRoot(int port, int slot);

// The game's name with leading separators, a trailing '*' and then one
// trailing separator removed.
std::string NormalizeName(const char* name);

// The host path of a card name. False for a name that would leave the card
// folder (a ".." part or a backslash); such names are never opened.
bool CardPath(int port, int slot, const char* name, std::string* out);

// Where a file opened with create is written until it is closed; such files
// are hidden from listings and from the free-space count.
std::string TempPathFor(const std::string& path);
bool IsHiddenName(const std::string& file_name);

}  // namespace VantorMc
