/*
 * Reports the menu bar as hidden to every caller.
 */
#include "vantor/vantor_ui_standin_input.h"

namespace VantorUi {

int MainMenuBarVisible() { return 0; }

}  // namespace VantorUi
