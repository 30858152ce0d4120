// Costume tables: the conversion of costume-0 model files, the entries by
// kind and variant, saved choices out of range, and the costume accessory.
#include "game/player/plyr_costume.h"

#include <gtest/gtest.h>

#include "player_fixture.h"

namespace PlyrCostumeCases {

using Costume = PlayerFixture::Player;

// PlyrSetCostume takes the character and then the costume. With costume 2 chosen for character 0,
// its file 6539 becomes 6784, while a number that is no costume-0 file comes back unchanged.
TEST_F(Costume, ConversionFollowsTheChosenCostumeEntryByEntry) {
    PlyrSetCostume(0, 2);
    EXPECT_EQ(PlyrCostumeMdlConv(6539), 6784);
    EXPECT_EQ(PlyrCostumeMdlConv(6544), 6544) << "the second kind is shared";
    EXPECT_EQ(PlyrCostumeMdlConv(6523), 6785);
    EXPECT_EQ(PlyrCostumeMdlConv(6784), 6784) << "not a costume-0 file";
    EXPECT_EQ(PlyrCostumeMdlConv(1234), 1234);
    PlyrSetCostume(2, 4);
    EXPECT_EQ(PlyrCostumeMdlConv(6535), 6807) << "the last costumes repeat the third";
    // PlyrGetMdlChr knows costume-0 files alone: 6784 gives -1 although it is what character 0's
    // file was converted to above.
    EXPECT_EQ(PlyrGetMdlChr(6540), 1);
    EXPECT_EQ(PlyrGetMdlChr(6784), -1);
}

TEST_F(Costume, EntriesByKindAndSavedValuesOutOfRange) {
    PlyrSetCostume(1, 3);
    PlyrSetCostumeSub(1, 1);
    EXPECT_EQ(PlyrGetCostumeMdlDat(1, 0)->mdl, 6800);
    EXPECT_EQ(PlyrGetCostumeMdlDat(1, 1)->mdl, 6546);
    EXPECT_EQ(PlyrGetCostumeMdlDat(1, 2)->mdl, 6801);
    // An unknown kind such as 9 falls back to the character's costume-0 model.
    EXPECT_EQ(PlyrGetCostumeMdlDat(1, 9)->mdl, 6540);
    // 255 in place of a character means the current one, here 1.
    PlyrSetCurrent(1);
    EXPECT_EQ(PlyrGetCostumeMdlDat(255, 2)->sub, 6530);

    // Written straight into the record, past the setters. The lookup itself then resets both
    // choices to 0 in the record, besides returning a usable entry.
    plyr_wrk[0].costume = 5;      // from a damaged save
    plyr_wrk[0].costume_sub = 4;  // character 0 has 4 variants
    EXPECT_EQ(PlyrGetCostumeMdlDat(0, 2)->mdl, 6522);
    EXPECT_EQ(plyr_wrk[0].costume, 0);
    EXPECT_EQ(plyr_wrk[0].costume_sub, 0);
    // The limit depends on the character: 2 is a valid variant for character 0 but one too many
    // here.
    plyr_wrk[2].costume_sub = 2;  // character 2 has 2
    EXPECT_EQ(PlyrGetCostumeMdlDat(2, 2)->mdl, 6534);
    plyr_wrk[0].costume = 200;
    EXPECT_EQ(PlyrCostumeMdlConv(6539), 6539);
}

TEST_F(Costume, AccessoryModelsVoiceBanksAndMotionFiles) {
    // -1 means that no accessory is worn; the same choice number leads to different models for
    // different characters.
    EXPECT_EQ(PlyrGetAcsModelNo(0), -1);
    PlyrSetAcs(0, 2);
    PlyrSetAcs(2, 1);
    EXPECT_EQ(PlyrGetAcsModelNo(0), 10);
    EXPECT_EQ(PlyrGetAcsModelNo(2), 17);
    PlyrSetAcs(3, 4);  // ignored
    // -1 answers with the choice of character 0, and the call for character 3 has not disturbed
    // it.
    EXPECT_EQ(PlyrGetAcs(-1), 2);
    EXPECT_EQ(PlyrGetMdlDat(1)->se_bank, 7039);
    EXPECT_EQ(PlyrGetMotFile(0, 1), 6808);
    EXPECT_EQ(PlyrGetMotFile(0, 0), 6809);
}

}  // namespace PlyrCostumeCases
