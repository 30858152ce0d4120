// A new save directory exported from a PC save folder without icons takes
// the game's icon record and the icon model from the game data.
#include "port/port_save_icons.h"

#include "game/system/mc_path.h"
#include "support/card.h"
#include "support/save_dir.h"
#include "support/sound_system.h"
#include "vantor/vantor_save_region.h"

#include <gtest/gtest.h>

namespace PortSaveIconsCases {

using namespace VantorSave;
using VantorSave::Bytes;
using VantorSave::Folder;

TEST(PortSaveIcons, NewUsCardTakesTheGamesIcons) {
    TestCard::SetUpGame();
    SetGameIcons(PortSaveIcons::Icons());
    Folder pc;
    std::string error;
    ASSERT_TRUE(InspectFiles(TestSaveDir::Directory(kEurope, {0}, true), true, pc, error)) << error;
    RegionOptions options;
    options.region = kUsa;
    Folder out;
    ASSERT_TRUE(BuildBatch(pc, nullptr, {{0, 2}}, true, out, error, options)) << error;
    EXPECT_TRUE(out.files.count("BASLUS-63107MURA-BD"));
    EXPECT_EQ(out.files.at("Mura3Play0").size(), RegionalSize(kUsa));
    Bytes record(MC_ICON_SYS_SIZE);
    MemoryCardSetIconSysData(record.data(), 0);
    EXPECT_EQ(out.files.at("icon.sys"), record);
    EXPECT_EQ(out.files.at("mura-b-game.ico"), TestSound::Noise(TestCard::kIconGameSize, 3851));
    EXPECT_TRUE(out.slots[2].used);
}

}  // namespace PortSaveIconsCases
