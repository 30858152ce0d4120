// The HUD's layouts: the story menu and the camera's item menu show the HUD
// over the room. Every file of the HUD's table holds the one synthetic HUD;
// the files of one and two lens slots come once per language.
#include "tools/synthdisc/synthdisc.h"

#include "support/hud_writer.h"

#include <string>

namespace SynthDisc {

void AddHud(TestData::DataSet& set) {
    const Bytes hud = TestHud::HudLayout();
    for (uint32_t file : kHudFiles) set.Add(file, hud).name = "hud_" + std::to_string(file) + ".phf";
    for (uint32_t first : kHudLensFiles)
        for (int language = 0; language < kLanguages; ++language) {
            const uint32_t file = first + uint32_t(language);
            set.Add(file, hud).name = "hud_" + std::to_string(file) + ".phf";
        }
}

}  // namespace SynthDisc
