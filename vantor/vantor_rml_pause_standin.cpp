// Stand-in for the pause menu until it is built: it has no document, so it
// never opens and the game runs its own pause window.
#include "vantor/vantor_rml_pause.h"

namespace VantorRmlPause {

bool Init(Rml::Context*) { return false; }
void Frame() {}
void Shutdown() {}

}  // namespace VantorRmlPause
