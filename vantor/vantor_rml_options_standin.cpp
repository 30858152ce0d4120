// Stand-in for the options menu until it is built: it has no document, so it
// never opens and the game runs its own options screen.
#include "vantor/vantor_rml_options.h"

namespace VantorRmlOptions {

bool Init(Rml::Context*) { return false; }
void Frame() {}
void Shutdown() {}

}  // namespace VantorRmlOptions
