// The PC save folder: where the game's memory-card emulation keeps its save.
#include "vantor/vantor_save_transfer.h"

#include "vantor/vantor_path.h"
#include "vantor/vantor_save_region.h"

namespace VantorSave {

std::filesystem::path PcFolder() {
    return std::filesystem::path(Vantor_PathUserDir()) / "memcard" / "mc0-0" / RegionFolder(kEurope);
}

}  // namespace VantorSave
