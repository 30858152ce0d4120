// Shared by the font identity and the font pictures.
#pragma once

#include <cstdint>
#include <string>

#include "vantor/vantor_fonts.h"

namespace VantorFonts {

// The fingerprint of the font set in use; empty when there is none.
const std::string& Identity();

// The part of LoadOverride after the picture has been found: checks the
// PNG header of `file` against the atlas of the bank, then decodes it.
bool LoadPicture(const char* file, int32_t bank, int32_t width, int32_t height, Image& image);

}  // namespace VantorFonts
