#include "vantor/vantor_fonts.h"

namespace VantorFonts {

// The font packs are not in place yet: there is nothing to prepare and no
// replacement picture to give.
void Prepare() {}

bool LoadOverride(int32_t, int32_t, int32_t, Image&) { return false; }

}  // namespace VantorFonts
