// Transfer batches: the mapping rules, imports into the PC save folder with
// and without one, exports to new and existing console saves.
#include "vantor/vantor_save_transfer.h"

#include "support/save_dir.h"
#include "vantor/vantor_save_region.h"
#include "vantor/vantor_save_tables.h"

#include <gtest/gtest.h>

namespace VantorSaveBatchCases {

using namespace VantorSave;
using VantorSave::Bytes;
using VantorSave::FileMap;
using VantorSave::Folder;
using VantorSave::Storage;
using VantorSave::GetI32;
using VantorSave::PutI32;
using VantorSave::PutU32;
using TestSaveDir::Directory;
using TestSaveDir::Open;
using TestSaveDir::ReadBytes;
using TestSaveDir::WriteBytes;

// A bad slot or a missing icon file does not make the inspection fail. The problem is kept in the
// folder and reported later by BuildBatch, which is why damaged directories can pass through here
// too.
Folder Inspected(const FileMap& files, bool native) {
    Folder folder;
    std::string error;
    EXPECT_TRUE(InspectFiles(files, native, folder, error)) << error;
    return folder;
}

// A null target stands for a destination that does not exist yet. exporting chooses the direction:
// false goes into the PC folder, true out to a console save.
std::string BatchError(const Folder& source, const Folder* target, const std::vector<SlotMapping>& mappings,
                       bool exporting, const RegionOptions& options = {}) {
    Folder out;
    std::string error;
    EXPECT_FALSE(BuildBatch(source, target, mappings, exporting, out, error, options));
    return error;
}

TEST(SaveBatch, MappingRules) {
    const Folder source = Inspected(Directory(kEurope, {0, 1, 2}), false);
    // Six mappings are over the limit and also repeat the same slots, so the count has to be
    // checked before duplicates for the expected message to appear.
    const std::vector<SlotMapping> six(6, SlotMapping{0, 0});
    EXPECT_EQ(BatchError(source, nullptr, {}, false), "Select between one and five saves.");
    EXPECT_EQ(BatchError(source, nullptr, six, false), "Select between one and five saves.");
    EXPECT_EQ(BatchError(source, nullptr, {{0, -1}}, false), "Assign a destination slot to each selected save.");
    EXPECT_EQ(BatchError(source, nullptr, {{5, 0}}, false), "Assign a destination slot to each selected save.");
    EXPECT_EQ(BatchError(source, nullptr, {{0, 1}, {0, 2}}, false),
              "Each source and destination slot can be used only once.");
    EXPECT_EQ(BatchError(source, nullptr, {{0, 1}, {1, 1}}, false),
              "Each source and destination slot can be used only once.");
    EXPECT_EQ(BatchError(source, nullptr, {{3, 1}}, false), "Cannot transfer an empty slot.");
    Folder out;
    std::string error;
    // Sources and destinations are checked for repeats separately, so a swap is allowed although
    // both lists name slots 0 and 1.
    EXPECT_TRUE(BuildBatch(source, nullptr, {{0, 1}, {1, 0}}, false, out, error, {})) << error;
    EXPECT_TRUE(out.slots[0].used);
    EXPECT_TRUE(out.slots[1].used);

    // A damaged source slot reports its problem; a damaged folder its own.
    FileMap broken = Directory(kEurope, {0});
    broken.at("BESLES-71942MURA-BD")[30] = 2;
    // The header is sealed again so that its checksum holds and the altered slot record is what
    // gets reported.
    Seal(broken.at("BESLES-71942MURA-BD"));
    EXPECT_EQ(BatchError(Inspected(broken, false), nullptr, {{0, 0}}, false),
              "Slot metadata does not match gameplay data.");
    // Slot 0 is still damaged here, so this also shows that a folder's problem is reported ahead
    // of a slot's.
    broken.erase("icon.sys");
    EXPECT_EQ(BatchError(Inspected(broken, false), nullptr, {{0, 0}}, false), "Missing PS2 save icons.");
}

TEST(SaveBatch, ImportIntoMissingPcFolder) {
    const FileMap files = Directory(kUsa, {0, 3});
    const Folder source = Inspected(files, false);
    Folder out;
    std::string error;
    ASSERT_TRUE(BuildBatch(source, nullptr, {{3, 1}}, false, out, error, {})) << error;
    // The source is a US save, yet a PC folder created from nothing takes the European region and
    // its directory name.
    EXPECT_EQ(out.region, kEurope);
    EXPECT_EQ(out.problem, "");
    EXPECT_EQ(out.files.at("Mura3System"), files.at("Mura3System"));
    EXPECT_EQ(out.files.at("icon.sys"), files.at("icon.sys"));
    EXPECT_EQ(out.files.at("mura-b-game.ico"), files.at("mura-b-game.ico"));
    const Bytes& header = out.files.at("BESLES-71942MURA-BD");
    // The header keeps one 36-byte record per slot. Slot 0 was in use at the source but not
    // selected, so it must come out as empty as the slots that never held a save.
    for (int slot : {0, 2, 3, 4}) {
        for (size_t i = 0; i < 36; ++i) EXPECT_EQ(header[36 * slot + i], 0) << slot;
        EXPECT_EQ(out.files.at("Mura3Play" + std::to_string(slot)), EmptySlot(NativeSize()));
        EXPECT_FALSE(out.slots[slot].used);
    }
    // Slot 1's record, bytes 36 to 71, is the source's slot 3 record, which starts at 3 * 36 =
    // 108.
    EXPECT_TRUE(std::equal(header.begin() + 36, header.begin() + 72, files.at("BASLUS-63107MURA-BD").begin() + 108));
    EXPECT_TRUE(out.slots[1].used);
    EXPECT_EQ(out.slots[1].problem, "");
    EXPECT_EQ(out.files.at("Mura3Play1").size(), NativeSize());
    EXPECT_TRUE(Checksum(header));
}

TEST(SaveBatch, ImportIntoExistingPcFolderKeepsTheRest) {
    const FileMap pc_files = Directory(kEurope, {0, 2}, true, 5);
    const Folder pc = Inspected(pc_files, true);
    const Folder source = Inspected(Directory(kJapan, {4}), false);
    Folder out;
    std::string error;
    ASSERT_TRUE(BuildBatch(source, &pc, {{4, 2}}, false, out, error, {})) << error;
    EXPECT_EQ(out.files.size(), pc_files.size());
    // Slot 2 is already in use in the PC folder and is the one replaced. The others, used or
    // empty, must keep their exact bytes.
    for (const char* kept : {"Mura3System", "Mura3Play0", "Mura3Play1", "Mura3Play3", "Mura3Play4"}) {
        EXPECT_EQ(out.files.at(kept), pc_files.at(kept)) << kept;
    }
    EXPECT_NE(out.files.at("Mura3Play2"), pc_files.at("Mura3Play2"));
    EXPECT_EQ(out.slots[2].owner, "Lessa");
    EXPECT_TRUE(Checksum(out.files.at("BESLES-71942MURA-BD")));
}

TEST(SaveBatch, ExportRegionsAndRates) {
    const Folder pc = Inspected(Directory(kEurope, {0}, true), true);
    const Folder us_card = Inspected(Directory(kUsa, {1}), false);
    RegionOptions options;
    options.region = kJapan;
    // With an existing destination the output region is not a free choice: it has to equal the
    // region of the card.
    EXPECT_EQ(BatchError(pc, &us_card, {{0, 0}}, true, options),
              "Destination region differs from the selected output region.");
    options.region = kUsa;
    Folder out;
    std::string error;
    ASSERT_TRUE(BuildBatch(pc, &us_card, {{0, 3}}, true, out, error, options)) << error;
    // The slot already on the card is carried over byte for byte, while the imported one is
    // converted to the US size.
    EXPECT_EQ(out.files.at("Mura3Play1"), us_card.files.at("Mura3Play1"));
    EXPECT_EQ(out.files.at("Mura3Play3").size(), RegionalSize(kUsa));
    EXPECT_TRUE(out.slots[3].used);

    // A European slot whose inspection settled on rate 30 is imported at 30;
    // forcing 25 makes its long mission time overflow.
    Bytes native = TestSaveDir::NativeSlot(9);
    const size_t at = BlockOffset(25, true) + 8 * static_cast<size_t>(BuiltInTables().timed_missions[0]) + 4;
    // Going from rate 25 to 30 multiplies times by 6/5, so 2,000,000,000 would become
    // 2,400,000,000, past the int32 limit of 2,147,483,647. At rate 30 the value is kept as it is.
    PutI32(native, at, 2000000000);
    Seal(native);
    FileMap eu = Directory(kEurope, {});
    ASSERT_TRUE(ExportRegion(native, kEurope, eu["Mura3Play0"], error, 30));
    // Has to follow the export, because inspection compares the slot's header record with the
    // gameplay data just written.
    TestSaveDir::MatchRecord(eu, kEurope, 0);
    const Folder eu_folder = Inspected(eu, false);
    ASSERT_EQ(eu_folder.slots[0].rate, 30u);
    ASSERT_TRUE(BuildBatch(eu_folder, nullptr, {{0, 0}}, false, out, error, {})) << error;
    EXPECT_EQ(GetI32(out.files.at("Mura3Play0"), at), 2000000000);
    options = {};
    // A rate given in the options overrides the one found by inspection, so the same folder that
    // was imported above is now refused.
    options.sourceRate = 25;
    EXPECT_EQ(BatchError(eu_folder, nullptr, {{0, 0}}, false, options), "Invalid mission-record time.");
}

}  // namespace VantorSaveBatchCases
