// The options menu's pages that edit the game's own options: Game, Audio
// and Controls, handed to the menu (VantorRmlOptions::SetGamePages) at
// start-up.
#pragma once

#include "vantor/vantor_rml_options_internal.h"

namespace VantorRmlOptions {

Page GamePage();
Page AudioPage();
Page ControlsPage();

}  // namespace VantorRmlOptions
