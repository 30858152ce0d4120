// Replacement high-resolution font pictures for the game's glyph banks.
#pragma once

namespace VantorFonts {

// Prepares the font packs for the installed game data; called once the file
// table is installed. Only the first call does any work.
void Prepare();

}  // namespace VantorFonts
