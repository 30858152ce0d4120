// Save storages: reading a save folder safely, the region and folder-level
// verdicts, slot judgements, and opening cards, archives and new files.
#include "vantor/vantor_save_transfer.h"

#include "support/gamedata.h"
#include "support/save_dir.h"
#include "support/save_slot.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_save_region.h"
#include "vantor/vantor_save_tables.h"
#include "vantor/vantor_save_transfer_internal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace VantorSaveStorageCases {

namespace fs = std::filesystem;
using namespace VantorSave;
using VantorSave::Bytes;
using VantorSave::FileMap;
using VantorSave::Folder;
using VantorSave::Storage;
using VantorSave::GetI32;
using VantorSave::PutI32;
using VantorSave::PutU32;
using TestData::TempDir;
using TestSaveDir::Directory;
using TestSaveDir::Open;
using TestSaveDir::ReadBytes;
using TestSaveDir::WriteBytes;

// Wrapper for folders that must be accepted for inspection. A true result with an empty error
// still allows a folder problem or slot problems, because those verdicts are carried in the
// returned Folder and not in the return value.
Folder InspectOk(const FileMap& files, bool native) {
    Folder folder;
    std::string error;
    EXPECT_TRUE(InspectFiles(files, native, folder, error)) << error;
    EXPECT_TRUE(error.empty());
    return folder;
}

TEST(SaveStorage, SoundDirectoriesOfEveryRegionInspectCleanly) {
    // Counting from kEurope to kJapan needs the region constants to be consecutive, with these two
    // at the ends.
    for (int region = kEurope; region <= kJapan; ++region) {
        const Folder folder = InspectOk(Directory(region, {0, 2}), false);
        EXPECT_EQ(folder.region, region);
        EXPECT_EQ(folder.problem, "");
        EXPECT_TRUE(folder.slots[0].used);
        EXPECT_EQ(folder.slots[0].problem, "");
        EXPECT_EQ(folder.slots[0].owner, "Ysa");
        EXPECT_EQ(folder.slots[2].owner, "Ivo");
        EXPECT_EQ(folder.slots[0].minutes, 34u);
        // rfind with position 0 is a prefix test. The chapter text is left open because the
        // expectation has to hold for each region's directory.
        EXPECT_EQ(folder.slots[0].title.rfind("Ysa | chapter ", 0), 0u) << folder.slots[0].title;
        EXPECT_NE(folder.slots[0].title.find(" | room 5"), std::string::npos);
        EXPECT_EQ(folder.slots[0].notice, RegionNotice(region, kEurope));
        // An unused slot is a sound state: it has a title but no problem text.
        EXPECT_FALSE(folder.slots[1].used);
        EXPECT_EQ(folder.slots[1].title, "Empty");
        EXPECT_EQ(folder.slots[1].problem, "");
    }
}

TEST(SaveStorage, RegionMustBeExactlyOne) {
    // Copying the European header under the US name puts two region headers in one folder, while
    // erasing it from the second map leaves none. Both counts must give the same refusal.
    FileMap both = Directory(kEurope, {0});
    both["BASLUS-63107MURA-BD"] = both.at("BESLES-71942MURA-BD");
    FileMap none = Directory(kEurope, {0});
    none.erase("BESLES-71942MURA-BD");
    for (const FileMap& files : {both, none}) {
        Folder folder;
        // This marker shows whether a refused inspection writes to its output. Clearing the folder
        // before the region check would lose the marker.
        folder.problem = "untouched";
        std::string error;
        EXPECT_FALSE(InspectFiles(files, false, folder, error));
        EXPECT_EQ(error, "Choose a save with one supported Nocturne Lens III region.");
        EXPECT_EQ(folder.problem, "untouched");
    }
}

// A folder-level problem is not a refused inspection: InspectFiles still returns true, and the
// same sentence is set on the folder and on all five slots.
TEST(SaveStorage, FolderLevelProblemsMarkEverySlotUnavailable) {
    struct Case {
        const char* what;
        std::function<void(FileMap&)> spoil;
        const char* problem;
    };
    // The header length must match exactly, so one row cuts it to 183 bytes and the next adds a
    // byte. The icon rows expect two sentences: an absent icon.sys gives "Missing PS2 save
    // icons.", while a present but unusable icon file gives "Missing or invalid PS2 save icons."
    const std::vector<Case> cases = {
        {"short header", [](FileMap& f) { f["BESLES-71942MURA-BD"].resize(183); },
         "Invalid save header or system file checksum/layout."},
        {"long header", [](FileMap& f) { f["BESLES-71942MURA-BD"].push_back(0); },
         "Invalid save header or system file checksum/layout."},
        {"system trailer", [](FileMap& f) { f["Mura3System"][19] ^= 1; },
         "Invalid save header or system file checksum/layout."},
        {"no system", [](FileMap& f) { f.erase("Mura3System"); }, "Missing game file: Mura3System"},
        {"no icons", [](FileMap& f) { f.erase("icon.sys"); }, "Missing PS2 save icons."},
        {"bad icon", [](FileMap& f) { f["icon.sys"][0] = 'X'; }, "Missing or invalid PS2 save icons."},
        {"empty model", [](FileMap& f) { f["mura-b-game.ico"].clear(); }, "Missing or invalid PS2 save icons."},
    };
    for (const Case& c : cases) {
        // The directory is rebuilt for each case, since the spoiler edits it in place and damage
        // would otherwise add up from row to row.
        FileMap files = Directory(kEurope, {0, 3});
        c.spoil(files);
        const Folder folder = InspectOk(files, false);
        EXPECT_EQ(folder.problem, c.problem) << c.what;
        // The files come back exactly as given, damage included, so a verdict does not alter or
        // drop data.
        EXPECT_EQ(folder.files, files) << c.what;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(folder.slots[i].title, "Unavailable save") << c.what;
            EXPECT_EQ(folder.slots[i].problem, c.problem) << c.what;
            // The used flags survive the folder-level verdict: slots 0 and 3 were built as used
            // and must still say so under the "Unavailable save" title.
            EXPECT_EQ(folder.slots[i].used, i == 0 || i == 3) << c.what << " slot " << i;
        }
    }
    // An empty system file (never written) is accepted.
    FileMap files = Directory(kEurope, {0});
    files["Mura3System"] = EmptySlot(20);
    EXPECT_EQ(InspectOk(files, false).problem, "");
}

TEST(SaveStorage, NativeFolderNeedsNoIconsAndTakesNativeSlots) {
    const FileMap pc = Directory(kEurope, {1}, true);
    const Folder native = InspectOk(pc, true);
    EXPECT_EQ(native.problem, "");
    EXPECT_EQ(native.slots[1].problem, "");
    // The same files judged as a console folder: the missing icons now become a folder-level
    // problem, so the native argument decides whether icons are required.
    EXPECT_EQ(InspectOk(pc, false).problem, "Missing PS2 save icons.");
    // A US folder never takes a native-size slot.
    FileMap us = Directory(kUsa, {0});
    us["Mura3Play0"] = TestSaveDir::NativeSlot(4);
    // Passing native as true does not widen what a US folder accepts. The refusal lands on the
    // slot whose size is wrong.
    EXPECT_EQ(InspectOk(us, true).slots[0].problem, "Unsupported slot size for the declared region.");
}

TEST(SaveStorage, SlotJudgements) {
    FileMap files = Directory(kEurope, {0, 1, 2});
    // This reference points into the map, so the later edits to files must leave the header's own
    // entry in place.
    Bytes& header = files.at("BESLES-71942MURA-BD");
    // Valid minutes end at 59, so 60 is the first value that must make the slot's metadata
    // invalid. The hours in the next record have no such limit.
    PutU32(header, TestSaveDir::RecordAt(0) + 4, 60);  // minutes 60
    PutU32(header, TestSaveDir::RecordAt(1), 100000);  // hours are not bounded
    header[TestSaveDir::RecordAt(2) + 30] = 1;         // record says Lessa, data says Ivo
    header[TestSaveDir::RecordAt(3) + 33] = 0;         // unused but written
    // Slot 3 receives slot 0's gameplay file while its availability flag is 0, which makes a
    // written file behind an empty record.
    files["Mura3Play3"] = files.at("Mura3Play0");
    files.erase("Mura3Play4");
    // The opposite mismatch to slot 3: the record claims a save, but the gameplay file was erased.
    header[TestSaveDir::RecordAt(4) + 33] = 1;
    // Sealing has to follow the last header edit. A header with a stale checksum is a folder-level
    // problem, and that one sentence would replace all the slot verdicts expected below.
    Seal(header);
    const Folder folder = InspectOk(files, false);
    EXPECT_EQ(folder.slots[0].problem, "Invalid slot metadata or availability flag.");
    EXPECT_EQ(folder.slots[0].title, "Unavailable save");
    EXPECT_EQ(folder.slots[1].problem, "");
    EXPECT_EQ(folder.slots[1].hours, 100000u);
    EXPECT_EQ(folder.slots[2].problem, "Slot metadata does not match gameplay data.");
    // A metadata mismatch does not hide the owner, which is still read from the gameplay file.
    EXPECT_EQ(folder.slots[2].owner, "Ivo");
    EXPECT_EQ(folder.slots[3].problem, "Empty slot metadata does not match its gameplay file.");
    // With its flag at 0 the slot keeps the title "Empty" although it has a problem, so the title
    // alone does not show that a slot is sound.
    EXPECT_EQ(folder.slots[3].title, "Empty");
    EXPECT_EQ(folder.slots[4].problem, "Missing gameplay slot file.");
    EXPECT_EQ(folder.slots[4].title, "Unavailable save");
}

TEST(SaveStorage, OwnerComesFromTheGameplayData) {
    FileMap files = Directory(kEurope, {0});
    // Byte 30 lies in slot 0's record, at the same place within the record as the byte changed for
    // slot 2 in SlotJudgements.
    files.at("BESLES-71942MURA-BD")[30] = 1;
    Seal(files.at("BESLES-71942MURA-BD"));
    const Folder folder = InspectOk(files, false);
    EXPECT_EQ(folder.slots[0].problem, "Slot metadata does not match gameplay data.");
    // The record was changed and the gameplay file was not, so an owner taken from the header
    // would no longer be Ysa.
    EXPECT_EQ(folder.slots[0].owner, "Ysa");
}

TEST(SaveStorage, EuropeanSlotFailingAt25IsTakenAt30) {
    Bytes native = TestSaveDir::NativeSlot(9);
    const int mission = BuiltInTables().timed_missions[0];
    // Each mission has an 8-byte entry and the write goes to its second 4-byte half: mission 3,
    // for instance, would be written at byte 28 of the block. The largest int32 value is there to
    // make the slot fail at 25, so that inspection has to settle on 30.
    PutI32(native, BlockOffset(25, true) + 8 * static_cast<size_t>(mission) + 4, INT32_MAX);
    Seal(native);
    Bytes console;
    std::string error;
    // The last argument fixes the rate at 30 for the export; the folder inspection below gets no
    // such hint and must find the rate itself.
    ASSERT_TRUE(ExportRegion(native, kEurope, console, error, 30)) << error;
    FileMap files = Directory(kEurope, {});
    files["Mura3Play0"] = console;
    // The directory was built with no used slots, so slot 0's header record must be brought into
    // line with the new gameplay file. Otherwise a metadata mismatch would be reported instead of
    // a clean slot.
    TestSaveDir::MatchRecord(files, kEurope, 0);
    const Folder folder = InspectOk(files, false);
    EXPECT_EQ(folder.slots[0].problem, "");
    EXPECT_EQ(folder.slots[0].rate, 30u);
    // An ordinary European slot is reported at 25, so 30 is the answer for data that does not hold
    // at 25 and not a general default.
    EXPECT_EQ(InspectOk(Directory(kEurope, {0}), false).slots[0].rate, 25u);
}

TEST(SaveStorage, FolderReadingRefusesLinksAndLargeFiles) {
    TempDir dir;
    const fs::path folder = dir.path() / "save";
    FileMap files = Directory(kEurope, {0});
    TestSaveDir::WriteFolder(folder, files);
    Folder out;
    std::string error;
    ASSERT_TRUE(Inspect(folder, false, out, error)) << error;
    EXPECT_EQ(out.files, files);

    // Other names in the folder are never read.
    WriteBytes(folder / "notes.txt", Bytes(2000000, 1));
    // The extra file has 2000000 bytes, above the 1048576-byte limit, so reading it would have
    // made this call fail as too large.
    ASSERT_TRUE(Inspect(folder, false, out, error)) << error;

    // A file of exactly 1 MiB is read; one byte more is refused.
    WriteBytes(folder / "mura-b-game.ico", Bytes(1048576, 3));
    ASSERT_TRUE(Inspect(folder, false, out, error)) << error;
    EXPECT_EQ(out.files.at("mura-b-game.ico").size(), 1048576u);
    WriteBytes(folder / "mura-b-game.ico", Bytes(1048577, 3));
    EXPECT_FALSE(Inspect(folder, false, out, error));
    EXPECT_EQ(error, "Save file is too large: mura-b-game.ico");

    // A link under a candidate name, even to a sound file, is unsafe; so are
    // a directory and a FIFO (which must not block the read).
    fs::remove(folder / "mura-b-game.ico");
    WriteBytes(dir.path() / "outside", Bytes(10, 1));
    fs::create_symlink(dir.path() / "outside", folder / "mura-b-game.ico");
    EXPECT_FALSE(Inspect(folder, false, out, error));
    EXPECT_EQ(error, "Missing or unsafe save file: mura-b-game.ico");
    // Removing a symlink deletes the link and not its target, so "outside" is still there for the
    // last check of this test.
    fs::remove(folder / "mura-b-game.ico");
    fs::create_directory(folder / "mura-b-game.ico");
    EXPECT_FALSE(Inspect(folder, false, out, error));
    EXPECT_EQ(error, "Missing or unsafe save file: mura-b-game.ico");
    fs::remove(folder / "mura-b-game.ico");
    // Nothing opens this FIFO for writing, so an ordinary blocking open for reading would wait
    // forever and hang the test.
    ASSERT_EQ(mkfifo((folder / "mura-b-game.ico").c_str(), 0600), 0);
    EXPECT_FALSE(Inspect(folder, false, out, error));
    EXPECT_EQ(error, "Missing or unsafe save file: mura-b-game.ico");
    fs::remove(folder / "mura-b-game.ico");

    // A dangling link counts as absent.
    fs::create_symlink(dir.path() / "nowhere", folder / "mura-b-game.ico");
    // Unlike the live link above, which refuses the whole folder, a dangling one lets the
    // inspection succeed and shows up as the problem of a missing icon file.
    ASSERT_TRUE(Inspect(folder, false, out, error)) << error;
    EXPECT_EQ(out.problem, "Missing PS2 save icons.");

    // The folder itself must be a real folder.
    fs::create_directory_symlink(folder, dir.path() / "link");
    // The link leads to the folder that was accepted just above, so the link itself is the sole
    // reason for this refusal.
    EXPECT_FALSE(Inspect(dir.path() / "link", false, out, error));
    EXPECT_EQ(error, "Choose an extracted Nocturne Lens III save folder.");
    EXPECT_FALSE(Inspect(dir.path() / "outside", false, out, error));
    EXPECT_EQ(error, "Choose an extracted Nocturne Lens III save folder.");
}

TEST(SaveStorage, OpeningStorages) {
    TempDir dir;
    Storage storage;
    std::string error;
    // A missing PC save folder opens empty; a missing card is refused.
    ASSERT_TRUE(ReadStorage(dir.path() / "pc", StorageKind::Directory, true, storage, error)) << error;
    // The two flags answer different questions: exists says that something is at the path, found
    // says that it holds a save of the game. The blank card below sets the first without the
    // second.
    EXPECT_FALSE(storage.exists);
    EXPECT_FALSE(storage.found);
    EXPECT_FALSE(ReadStorage(dir.path() / "card.ps2", StorageKind::ExistingFile, false, storage, error));
    EXPECT_EQ(error, "Choose an existing memory-card file.");
    // A NewFile storage opens successfully with nothing at its path, where ExistingFile was
    // refused for the same situation.
    ASSERT_TRUE(ReadStorage(dir.path() / "new.ps2", StorageKind::NewFile, false, storage, error));
    EXPECT_EQ(storage.kind, StorageKind::NewFile);
    EXPECT_FALSE(storage.exists);

    // A formatted card without the game's directory.
    Bytes card;
    ASSERT_TRUE(WriteMemoryCard({}, {}, card, error, false, "OTHER")) << error;
    // 8388608 bytes is 16384 pages of 512 bytes, an image without spare bytes.
    ASSERT_EQ(card.size(), 8388608u);
    WriteBytes(dir.path() / "blank.ps2", card);
    ASSERT_TRUE(ReadStorage(dir.path() / "blank.ps2", StorageKind::ExistingFile, false, storage, error)) << error;
    EXPECT_TRUE(storage.exists);
    EXPECT_FALSE(storage.found);
    // The raw image is kept even though no save was found on the card.
    EXPECT_EQ(storage.bytes, card);

    // A card with a US save.
    const FileMap us = Directory(kUsa, {1});
    Bytes with_us;
    ASSERT_TRUE(WriteMemoryCard(card, us, with_us, error, true, RegionFolder(kUsa))) << error;
    WriteBytes(dir.path() / "us.ps2", with_us);
    ASSERT_TRUE(ReadStorage(dir.path() / "us.ps2", StorageKind::ExistingFile, false, storage, error)) << error;
    EXPECT_TRUE(storage.found);
    EXPECT_EQ(storage.folder.region, kUsa);
    EXPECT_EQ(storage.folder.files, us);
    EXPECT_TRUE(SameStorage(storage, false, error));

    // Two regions on one card are refused.
    Bytes both;
    // The European save is added on top of the image that already holds the US one, so the card
    // carries two regional directories.
    ASSERT_TRUE(WriteMemoryCard(with_us, Directory(kEurope, {0}), both, error, false, RegionFolder(kEurope)));
    WriteBytes(dir.path() / "both.ps2", both);
    EXPECT_FALSE(ReadStorage(dir.path() / "both.ps2", StorageKind::ExistingFile, false, storage, error));
    EXPECT_EQ(error, "This card has saves for multiple NL3 regions. Open an extracted regional folder/archive.");

    // Any other size is an archive.
    WriteBytes(dir.path() / "junk.psu", Bytes(100, 7));
    Storage junk;
    EXPECT_FALSE(ReadStorage(dir.path() / "junk.psu", StorageKind::ExistingFile, false, junk, error));
    std::string archive_error;
    std::string name;
    FileMap files;
    // The same 100 bytes are given straight to the archive reader. Comparing the two sentences
    // proves that ReadStorage passes the archive error on unchanged, without fixing its wording
    // here.
    EXPECT_FALSE(ReadSaveArchive(Bytes(100, 7), name, files, archive_error));
    EXPECT_EQ(error, archive_error);
    Bytes archive;
    ASSERT_TRUE(WriteSaveArchive(RegionFolder(kJapan), Directory(kJapan, {4}), SaveArchiveFormat::Psu, archive, error));
    WriteBytes(dir.path() / "jp.psu", archive);
    ASSERT_TRUE(ReadStorage(dir.path() / "jp.psu", StorageKind::ExistingFile, false, storage, error)) << error;
    EXPECT_EQ(storage.folder.region, kJapan);
    EXPECT_TRUE(storage.folder.slots[4].used);
}

TEST(SaveStorage, SameStorageSeesChanges) {
    TempDir dir;
    const fs::path folder = dir.path() / "save";
    TestSaveDir::WriteFolder(folder, Directory(kEurope, {0}));
    Storage storage;
    std::string error;
    ASSERT_TRUE(ReadStorage(folder, StorageKind::Directory, false, storage, error)) << error;
    EXPECT_TRUE(SameStorage(storage, false, error));
    WriteBytes(folder / "other.txt", Bytes(3, 1));  // not part of the save
    EXPECT_TRUE(SameStorage(storage, false, error));
    WriteBytes(folder / "Mura3System", EmptySlot(20));
    EXPECT_FALSE(SameStorage(storage, false, error));
    // A plain change is reported as false with an empty error, which tells it apart from a storage
    // that could not be read again. Callers can append the text as a reason, as the transfer
    // preconditions do.
    EXPECT_EQ(error, "");
    fs::remove_all(folder);
    // The storage was read with native as false, so a vanished folder cannot count as an empty PC
    // folder and must compare as changed.
    EXPECT_FALSE(SameStorage(storage, false, error));
    Storage fresh;
    fresh.kind = StorageKind::NewFile;
    fresh.path = dir.path() / "x";
    // A new file has no earlier content to compare, and an absent path matches the state it was
    // opened in.
    EXPECT_TRUE(SameStorage(fresh, false, error));
}

TEST(SaveStorage, PcFolderIsTheFirstCardsEuropeanDirectory) {
    // The last path part is the European header name, which is also the name the region check
    // looks for inside the folder.
    EXPECT_EQ(PcFolder(), fs::path(Vantor_PathUserDir()) / "memcard" / "mc0-0" / "BESLES-71942MURA-BD");
}

}  // namespace VantorSaveStorageCases
