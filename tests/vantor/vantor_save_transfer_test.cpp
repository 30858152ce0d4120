// Staged transfers: imports into the PC save folder, exports to new cards and
// archives, the preconditions, and failures injected at the file seam.
#include "vantor/vantor_save_transfer.h"

#include "support/gamedata.h"
#include "support/save_dir.h"
#include "vantor/vantor_save_region.h"
#include "vantor/vantor_save_transfer_internal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace VantorSaveTransferCases {

namespace fs = std::filesystem;
using namespace VantorSave;
using VantorSave::Bytes;
using VantorSave::FileMap;
using VantorSave::Folder;
using VantorSave::Storage;
using TestData::TempDir;
using TestSaveDir::Directory;
using TestSaveDir::Open;
using TestSaveDir::ReadBytes;
using TestSaveDir::WriteBytes;

// Names in a folder that start with ".vantor-".
std::vector<std::string> Leftovers(const fs::path& folder) {
    // Looks at direct children alone. Tests pass the parent of the destination, since staging
    // folders are made beside it and not inside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".vantor-", 0) == 0) names.push_back(name);
    }
    return names;
}

// The seam refuses the operations the rule picks with the rule's errno.
std::function<int(const char*, const fs::path&)> g_rule;
// A capturing lambda reaches the seam through this plain function and the global rule. Returning 0
// lets the operation go ahead.
int Seam(const char* operation, const fs::path& path) { return g_rule ? g_rule(operation, path) : 0; }

// Just one guard may be alive at a time, because the destructor clears the seam and the rule
// instead of restoring earlier ones. Declare it after the locals its rule captures, so that it is
// destroyed before them.
struct SeamGuard {
    explicit SeamGuard(std::function<int(const char*, const fs::path&)> rule) {
        g_rule = std::move(rule);
        SetFileSeam(Seam);
    }
    ~SeamGuard() {
        SetFileSeam(nullptr);
        g_rule = nullptr;
    }
};

// A US card, the PC save folder under a user folder, and the import between.
struct Sides {
    // dir must stay the first member: card and pc are built from its path, and members are
    // initialised in the order of declaration.
    TempDir dir;
    fs::path card = dir.path() / "cards" / "us.ps2";
    fs::path pc = dir.path() / "memcard" / "mc0-0" / "BESLES-71942MURA-BD";
    FileMap card_files = Directory(kUsa, {0, 2});
    FileMap pc_files = Directory(kEurope, {1}, true, 3);

    // With pc_exists false not even the parents of pc are created, so an import has to make the
    // whole path.
    explicit Sides(bool pc_exists = true) {
        fs::create_directories(card.parent_path());
        Bytes image;
        std::string error;
        EXPECT_TRUE(WriteMemoryCard({}, card_files, image, error, false, RegionFolder(kUsa))) << error;
        WriteBytes(card, image);
        if (pc_exists) {
            TestSaveDir::WriteFolder(pc, pc_files);
            // A file that is not part of the save, used to check that replacing the folder carries
            // it over.
            WriteBytes(pc / "user-notes.txt", Bytes{'h', 'i'});
        }
    }
    bool Import(std::string& error, const std::vector<SlotMapping>& mappings = {{2, 0}}) {
        // Both sides are read anew on each call, so changes a test makes to the disk beforehand
        // are part of what the transfer starts from.
        const Storage source = Open(card, StorageKind::ExistingFile, false);
        const Storage target = Open(pc, StorageKind::Directory, true);
        return TransferBatch(source, target, mappings, false, {}, error, false, SaveArchiveFormat{}, {});
    }
};

TEST(SaveTransfer, ImportIntoExistingPcFolder) {
    Sides sides;
    const Bytes card_before = ReadBytes(sides.card);
    // A dangling link under a name the batch writes (the folder reads as if
    // the file were missing) is replaced, never followed.
    fs::remove(sides.pc / "Mura3Play4");
    fs::create_symlink(sides.dir.path() / "victim", sides.pc / "Mura3Play4");
    std::string error;
    // A mapping is the source slot followed by the target slot: card slot 2 goes to PC slot 0, and
    // card slot 0 to PC slot 4.
    ASSERT_TRUE(sides.Import(error, {{2, 0}, {0, 4}})) << error;
    EXPECT_EQ(error, "");
    // symlink_status does not follow links, so this sees anything created at the link's target.
    // Writing through the link would have made a file there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(sides.dir.path() / "victim")));
    EXPECT_FALSE(fs::is_symlink(sides.pc / "Mura3Play4"));
    EXPECT_EQ(ReadBytes(sides.pc / "user-notes.txt"), (Bytes{'h', 'i'}));
    EXPECT_EQ(ReadBytes(sides.card), card_before);
    EXPECT_TRUE(Leftovers(sides.pc.parent_path()).empty());
    const Storage pc = Open(sides.pc, StorageKind::Directory, true);
    EXPECT_TRUE(pc.folder.slots[0].used);
    // Ivo is the owner in slot 2 of the test directories, which proves that the mapping was
    // followed and not the slot number.
    EXPECT_EQ(pc.folder.slots[0].owner, "Ivo");
    EXPECT_EQ(pc.folder.files.at("Mura3Play1"), sides.pc_files.at("Mura3Play1"));
    // The system file stays that of the PC folder; the card's own copy is not brought over when
    // the destination already has one.
    EXPECT_EQ(pc.folder.files.at("Mura3System"), sides.pc_files.at("Mura3System"));
}

TEST(SaveTransfer, ImportCreatesMissingPcFolderWithOneRename) {
    Sides sides(false);
    std::vector<std::string> operations;
    // This rule refuses nothing and just records the names of the operations.
    SeamGuard seam([&](const char* operation, const fs::path&) {
        operations.push_back(operation);
        return 0;
    });
    std::string error;
    ASSERT_TRUE(sides.Import(error, {{0, 0}, {2, 4}})) << error;
    // With no old folder to move aside, the finished staging folder is put in place by a single
    // rename2, so the destination appears complete or not at all. The zero below shows that the
    // plain rename was not needed.
    EXPECT_EQ(std::count(operations.begin(), operations.end(), "rename2"), 1);
    EXPECT_EQ(std::count(operations.begin(), operations.end(), "rename"), 0);
    EXPECT_TRUE(Leftovers(sides.pc.parent_path()).empty());
    const Storage pc = Open(sides.pc, StorageKind::Directory, true);
    EXPECT_TRUE(pc.folder.slots[0].used);
    EXPECT_TRUE(pc.folder.slots[4].used);
    // There was no PC folder to supply icons, so they are taken over from the card.
    EXPECT_EQ(pc.folder.files.at("icon.sys"), sides.card_files.at("icon.sys"));
}

TEST(SaveTransfer, Preconditions) {
    Sides sides;
    const Storage card = Open(sides.card, StorageKind::ExistingFile, false);
    const Storage pc = Open(sides.pc, StorageKind::Directory, true);
    Storage fresh;
    fresh.kind = StorageKind::NewFile;
    fresh.path = sides.dir.path() / "new.ps2";
    std::string error;
    // Each call must be refused. The lambda returns the sentence, so the checks below read as a
    // list of cases.
    const auto transfer = [&](const Storage& from, const Storage& to, bool exporting) {
        EXPECT_FALSE(TransferBatch(from, to, {{0, 0}}, exporting, sides.dir.path() / "out.ps2", error, false,
                                   SaveArchiveFormat{}, {}));
        return error;
    };
    EXPECT_EQ(transfer(fresh, pc, false), "Source contains no supported Nocturne Lens III saves.");
    // The PC side is the target of an import and the source of an export, so these two calls put a
    // storage that is not the PC folder in each of those places.
    EXPECT_EQ(transfer(card, fresh, false), "Choose PC saves on the PC side of the transfer.");
    EXPECT_EQ(transfer(card, fresh, true), "Choose PC saves on the PC side of the transfer.");
    // This folder has to exist for the ".." in the alias to resolve. The alias then names the same
    // folder with different text, which a comparison of path strings would miss.
    fs::create_directory(sides.dir.path() / "memcard" / "other");
    const fs::path alias = sides.dir.path() / "memcard" / "other" / ".." / "mc0-0" / "BESLES-71942MURA-BD";
    const Storage same = Open(alias, StorageKind::Directory, false);
    EXPECT_EQ(transfer(pc, same, true), "Source and destination must be different folders.");
    WriteBytes(sides.pc / "Mura3System", EmptySlot(20));
    // The sentence ends in a space because a plain change gives no further reason to append. The
    // next case shows the same sentence followed by the read error.
    EXPECT_EQ(transfer(card, pc, false), "Source or destination changed; refresh and review the slots again. ");
    fs::remove(sides.card);
    // The PC folder is still changed as well, but the text comes from the missing card, so the
    // source's failure is the one reported.
    EXPECT_EQ(transfer(card, pc, false),
              "Source or destination changed; refresh and review the slots again. Choose an existing memory-card file.");
}

TEST(SaveTransfer, ExportToNewCardAndArchive) {
    Sides sides;
    const Storage pc = Open(sides.pc, StorageKind::Directory, true);
    Storage fresh;
    fresh.kind = StorageKind::NewFile;
    RegionOptions options;
    options.region = kJapan;
    std::string error;
    // The PC folder has no icons: they would come from the game data.
    const FileMap with_icons = Directory(kEurope, {1}, false, 3);
    WriteBytes(sides.pc / "icon.sys", with_icons.at("icon.sys"));
    WriteBytes(sides.pc / "mura-b-game.ico", with_icons.at("mura-b-game.ico"));
    // Opened again after the icons were added, because the first snapshot no longer matches the
    // folder and would be refused as changed.
    const Storage pc_icons = Open(sides.pc, StorageKind::Directory, true);
    const fs::path out = sides.dir.path() / "exports" / "jp.ps2";
    ASSERT_TRUE(TransferBatch(pc_icons, fresh, {{1, 3}}, true, out, error, true, SaveArchiveFormat{}, options))
        << error;
    // 8650752 bytes is 16384 pages of 528, that is 512 data bytes and 16 spare bytes each. The
    // plain image checked in the storage tests has 8388608.
    EXPECT_EQ(fs::file_size(out), 8650752u);
    EXPECT_TRUE(Leftovers(out.parent_path()).empty());
    const Storage card = Open(out, StorageKind::ExistingFile, false);
    EXPECT_EQ(card.folder.region, kJapan);
    EXPECT_TRUE(card.folder.slots[3].used);
    EXPECT_EQ(card.folder.slots[3].problem, "");

    const fs::path archive = sides.dir.path() / "jp.psu";
    ASSERT_TRUE(TransferBatch(pc_icons, fresh, {{1, 0}}, true, archive, error, false, SaveArchiveFormat::Psu, options))
        << error;
    EXPECT_TRUE(Open(archive, StorageKind::ExistingFile, false).folder.slots[0].used);
    (void)pc;
}

TEST(SaveTransfer, ExportNeverOverwrites) {
    Sides sides;
    // The existing card takes the export into a copy written to a new file.
    const Storage pc = Open(sides.pc, StorageKind::Directory, true);
    const Storage card = Open(sides.card, StorageKind::ExistingFile, false);
    const Bytes before = ReadBytes(sides.card);
    RegionOptions options;
    options.region = kUsa;
    std::string error;
    const fs::path existing = sides.dir.path() / "taken.ps2";
    WriteBytes(existing, Bytes{9});
    const fs::path folder = sides.dir.path() / "afolder";
    fs::create_directory(folder);
    const fs::path dangling = sides.dir.path() / "dangling.ps2";
    fs::create_symlink(sides.dir.path() / "nowhere.ps2", dangling);
    // An ordinary existence check follows links and reports a dangling one as absent, so the link
    // itself has to be examined. The empty path gets the same refusal as a name that is taken.
    for (const fs::path& taken : {existing, folder, dangling, fs::path()}) {
        EXPECT_FALSE(TransferBatch(pc, card, {{1, 1}}, true, taken, error, false, SaveArchiveFormat{}, options));
        EXPECT_EQ(error, "Choose a new output filename; existing cards are never overwritten.") << taken;
    }
    EXPECT_EQ(ReadBytes(existing), Bytes{9});
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(sides.dir.path() / "nowhere.ps2"));
    const fs::path out = sides.dir.path() / "changed.ps2";
    ASSERT_TRUE(TransferBatch(pc, card, {{1, 1}}, true, out, error, false, SaveArchiveFormat{}, options)) << error;
    EXPECT_EQ(ReadBytes(sides.card), before);
    const Storage changed = Open(out, StorageKind::ExistingFile, false);
    EXPECT_TRUE(changed.folder.slots[1].used);
    // The export starts from the card's present content: slot 1 is added and slot 0 keeps its
    // bytes.
    EXPECT_EQ(changed.folder.files.at("Mura3Play0"), sides.card_files.at("Mura3Play0"));
    EXPECT_TRUE(Leftovers(sides.dir.path()).empty());

    // An output that appears after the check is still not replaced.
    const fs::path late = sides.dir.path() / "late.ps2";
    // The competing file is created at the moment of the final rename, after the name was found
    // free. Thus the rename itself must refuse to replace it. The exists test keeps a second
    // rename2 call from writing the file again.
    SeamGuard seam([&](const char* operation, const fs::path&) {
        if (std::strcmp(operation, "rename2") == 0 && !fs::exists(late)) WriteBytes(late, Bytes{7});
        return 0;
    });
    EXPECT_FALSE(TransferBatch(pc, card, {{1, 1}}, true, late, error, false, SaveArchiveFormat{}, options));
    EXPECT_EQ(error, "Choose a new output filename; existing cards are never overwritten.");
    EXPECT_EQ(ReadBytes(late), Bytes{7});
    // A refusal at the last step must still remove the staged copy.
    EXPECT_TRUE(Leftovers(sides.dir.path()).empty());
}

TEST(SaveTransfer, FailuresLeaveThePreviousFolder) {
    struct Case {
        const char* operation;
        int error;
        const char* sentence;
    };
    // One failure for each stage of building the new folder. A write and a file sync share a
    // sentence, while creating and syncing a directory each have their own.
    const Case cases[] = {
        {"write", ENOSPC, "Writing save data failed; original files were retained."},
        {"fsync", EIO, "Writing save data failed; original files were retained."},
        {"open", EACCES, "Cannot create staged file: BESLES-71942MURA-BD"},
        {"mkdir", EEXIST, "Cannot create staging directory."},
        {"fsyncdir", EIO, "Cannot sync save directory."},
    };
    for (const Case& c : cases) {
        Sides sides;
        const auto before = TestSaveDir::ReadFolder(sides.pc);
        SeamGuard seam([&](const char* operation, const fs::path&) {
            // The rule refuses each call of the chosen operation, not just the first. For
            // "fsyncdir" the import therefore stops at its earliest directory sync, before the
            // swap.
            return std::strcmp(operation, c.operation) == 0 ? c.error : 0;
        });
        std::string error;
        EXPECT_FALSE(sides.Import(error)) << c.operation;
        EXPECT_EQ(error, c.sentence) << c.operation;
        EXPECT_EQ(TestSaveDir::ReadFolder(sides.pc), before) << c.operation;
        EXPECT_TRUE(Leftovers(sides.pc.parent_path()).empty()) << c.operation;
    }
}

TEST(SaveTransfer, SwapFailuresRollBack) {
    // The final sync fails with the new folder in place: the old one returns,
    // whether the swap was one exchange or two renames.
    for (const bool exchange : {true, false}) {
        Sides sides;
        const auto before = TestSaveDir::ReadFolder(sides.pc);
        // The first two directory syncs of an import pass and the third is the one after the swap.
        // The count starts again for each of the two runs.
        int syncs = 0;
        SeamGuard seam([&](const char* operation, const fs::path&) {
            // EINVAL is how a file system without support for the exchange flag answers, which
            // sends the transfer to its two plain renames.
            if (!exchange && std::strcmp(operation, "rename2") == 0) return EINVAL;
            // Comparing with exactly 3 lets later directory syncs pass, including any made while
            // the old folder is put back.
            if (std::strcmp(operation, "fsyncdir") == 0 && ++syncs == 3) return EIO;
            return 0;
        });
        std::string error;
        EXPECT_FALSE(sides.Import(error));
        EXPECT_EQ(error, "Cannot sync save directory.");
        EXPECT_EQ(TestSaveDir::ReadFolder(sides.pc), before);
        EXPECT_TRUE(Leftovers(sides.pc.parent_path()).empty());
    }
}

TEST(SaveTransfer, DirectorySyncRefusedByTheFileSystemPasses) {
    Sides sides;
    SeamGuard seam([](const char* operation, const fs::path&) {
        // Some file systems answer EINVAL when asked to sync a directory. That is tolerated,
        // whereas the EIO used in the tests above stops the transfer.
        return std::strcmp(operation, "fsyncdir") == 0 ? EINVAL : 0;
    });
    std::string error;
    EXPECT_TRUE(sides.Import(error)) << error;
}

TEST(SaveTransfer, UnremovableRollbackIsAWarning) {
    Sides sides;
    SeamGuard seam([](const char* operation, const fs::path&) {
        return std::strcmp(operation, "remove") == 0 ? EBUSY : 0;
    });
    std::string error;
    // The result is true with a text in error: the new saves are already in place when the removal
    // fails. A caller must therefore look at error even after success.
    EXPECT_TRUE(sides.Import(error));
    EXPECT_EQ(error.rfind("Transfer complete; could not remove temporary folder ", 0), 0u) << error;
    const std::vector<std::string> left = Leftovers(sides.pc.parent_path());
    ASSERT_EQ(left.size(), 1u);
    // The warning has to name the folder that stayed behind, so that it can be found and removed
    // by hand.
    EXPECT_NE(error.find(left[0]), std::string::npos);
    EXPECT_TRUE(Open(sides.pc, StorageKind::Directory, true).folder.slots[0].used);
}

TEST(SaveTransfer, DestinationChangedWhileStaging) {
    Sides sides;
    SeamGuard seam([&](const char* operation, const fs::path&) {
        // The write comes during a directory sync, after the sides were compared at the start. It
        // can be noticed only if the destination is compared again before the swap.
        if (std::strcmp(operation, "fsyncdir") == 0) WriteBytes(sides.pc / "Mura3System", EmptySlot(20));
        return 0;
    });
    std::string error;
    EXPECT_FALSE(sides.Import(error));
    EXPECT_EQ(error, "Destination changed; refresh before transferring.");
    // The other writer's file must survive, and must not be replaced by a batch built from the
    // older content.
    EXPECT_EQ(ReadBytes(sides.pc / "Mura3System"), EmptySlot(20));
    EXPECT_TRUE(Leftovers(sides.pc.parent_path()).empty());
}

TEST(SaveTransfer, UniqueSuffixesDiffer) {
    // Both calls run in one process, so the suffix cannot rest on the process number alone.
    const std::string a = Unique();
    const std::string b = Unique();
    EXPECT_NE(a, b);
    EXPECT_NE(a.find('-'), std::string::npos);
}

}  // namespace VantorSaveTransferCases
