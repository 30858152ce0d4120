// The game's side of the save layer's new directories: the browser icon
// record of the game save and the icon model read from the game data.
#pragma once

#include "vantor/vantor_save_transfer.h"

namespace PortSaveIcons {

VantorSave::GameIcons Icons();

}  // namespace PortSaveIcons
