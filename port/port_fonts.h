// The game's font files for the fingerprint of the HD font packs
// (vantor/vantor_fonts.h).
#pragma once

#include "vantor/vantor_fonts.h"

namespace PortFonts {

// The font set's files and their reader, for VantorFonts::SetFontFiles.
VantorFonts::FontFiles FontFiles();

}  // namespace PortFonts
