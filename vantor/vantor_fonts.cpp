#include "vantor/vantor_fonts.h"

namespace VantorFonts {

// The font packs are not in place yet: there is nothing to prepare.
void Prepare() {}

}  // namespace VantorFonts
