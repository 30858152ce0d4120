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

// Ports 0 and 1, slots 0 and 1.
inline bool ValidCard(int port, int slot) { return port >= 0 && port <= 1 && slot >= 0 && slot <= 1; }

// What a card name names once normalised.
enum class CardName {
    kInside,      // a save directory or file on the card
    kCardFolder,  // the card folder itself: "", "/", "/*", or "." parts only
    kOutside,     // a name that would leave the card folder (a ".." part or a backslash)
};

// Sorts a name and, unless it is outside, gives its host path.
CardName ResolveCardName(int port, int slot, const char* name, std::string* out);

// Where a file opened with create is written until it is closed; such files
// are hidden from listings and from the free-space count.
std::string TempPathFor(const std::string& path);
bool IsHiddenName(const std::string& file_name);

}  // namespace VantorMc
