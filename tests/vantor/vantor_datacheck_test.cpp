/*
 * Checks how game data is found and recognised: as a folder, inside a disc image, or through a
 * file the player picks. The path helpers produce the folders to try, CheckFileTable compares a
 * table's contents with the size of the data, and FindGameInImage reaches the same verdicts for an
 * ISO image built by the test. Results are small codes shared between these checks: 0 is success,
 * 4 means the data is too short for its table, and 5 means the table is refused. Cases that change
 * the environment or the stored settings do so inside RunIsolated.
 */
#include "vantor/vantor_datacheck.h"

#include "vantor/vantor_config.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_path_internal.h"

#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace TestData;
using VantorPath::CheckFileTable;

TEST(DataCheck, ParentOfAndFolderForm) {
    // A trailing slash is dropped before the last part is cut off, so "/home/u/game/" gives
    // "/home/u". A path with nothing above it gives an empty string, even "/home", and backslashes
    // separate but are left as they are.
    const std::pair<const char*, const char*> parents[] = {
        {"/home/u/game/", "/home/u"}, {"/home", ""}, {"game", ""}, {"a\\b\\c", "a\\b"}, {"./x", "."}, {"", ""}};
    for (const auto& [in, out] : parents) EXPECT_EQ(VantorPath::ParentOf(in), out) << in;
    // The result ends in exactly one slash and backslashes are turned round. An empty path becomes
    // "./", because adding a slash to it would name the root directory.
    const std::pair<const char*, const char*> forms[] = {
        {"a", "a/"}, {"/x//", "/x/"}, {"/", "/"}, {"C:\\g\\", "C:/g/"}, {"", "./"}, {".", "./"}};
    for (const auto& [in, out] : forms) EXPECT_EQ(VantorPath::FolderForm(in), out) << in;
}

TEST(DataCheck, CandidatesAreTriedRootsFirst) {
    // Seven roots come first: the executable's folder with its parents, then the working directory
    // with three levels above it. The same seven follow with "data" appended, so a root that holds
    // the game itself wins over any data subfolder.
    const std::vector<std::string> expected = {"/opt/g/bin/",
                                               "/opt/g",
                                               "/opt",
                                               ".",
                                               "./..",
                                               "./../..",
                                               "./../../..",
                                               "/opt/g/bin/data",
                                               "/opt/g/data",
                                               "/opt/data",
                                               "./data",
                                               "./../data",
                                               "./../../data",
                                               "./../../../data"};
    EXPECT_EQ(VantorPath::DataCandidatesFrom("/opt/g/bin/"), expected);
    // At most eight levels of the executable's folder.
    EXPECT_EQ(VantorPath::SearchRootsFrom("/a/b/c/d/e/f/g/h/i/j/").size(), 8u + 4u);
    const std::vector<std::string> cwd_only = {".", "./..", "./../..", "./../../.."};
    EXPECT_EQ(VantorPath::SearchRootsFrom(nullptr), cwd_only);
    EXPECT_EQ(VantorPath::SearchRootsFrom("assets://x/"), cwd_only);
}

TEST(DataCheck, FolderShapes) {
    TempDir d;
    const fs::path p = d.path();
    // A data root needs the table together with either the data image or a real data folder. "iso"
    // has the first pair, with version suffixes, and "tree2" the second. "notable" lacks the
    // table, "tableonly" has nothing beside it, and "binfile" has a plain file where the folder
    // belongs.
    WriteText(p / "iso/MURA3.FHD;1", "t");
    WriteText(p / "iso/IMG_BD.BIN;1", "i");
    WriteText(p / "tree2/MURA3.FHD", "t");
    fs::create_directories(p / "tree2/bin2/data");
    WriteText(p / "notable/IMG_BD.BIN", "i");
    fs::create_directories(p / "notable/bin/data");
    WriteText(p / "tableonly/MURA3.FHD", "t");
    WriteText(p / "binfile/MURA3.FHD", "t");
    WriteText(p / "binfile/bin/data", "a file, not a folder");
    const std::pair<const char*, bool> cases[] = {{"iso", true},       {"tree2", true},    {"notable", false},
                                                  {"tableonly", false}, {"binfile", false}, {"missing", false}};
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(VantorPath::LooksLikeDataRoot((p / name).string()), expected) << name;
        EXPECT_EQ(Vantor_PathLooksLikeDataDir((p / name).c_str()), expected ? 1 : 0) << name;
    }
    EXPECT_EQ(Vantor_PathLooksLikeDataDir(nullptr), 0);
    EXPECT_EQ(Vantor_PathLooksLikeDataDir(""), 0);
    // The caller asks for the plain name and gets the spelling that exists on disk, or an empty
    // string if there is none.
    EXPECT_EQ(VantorPath::ExistingIsoSpelling((p / "iso/MURA3.FHD").string()), (p / "iso/MURA3.FHD;1").string());
    EXPECT_EQ(VantorPath::ExistingIsoSpelling((p / "iso/NONE").string()), "");
}

// A table whose file 7723 is the last in the data image.
std::vector<uint8_t> TableEndingAt(uint32_t sector, uint32_t stored) {
    TableSpec spec;
    spec.files[0] = {16, 16u << 1, 0, 0, "", "first"};
    // The second field holds the size shifted left by one, with the low bit used separately: 100
    // becomes 201.
    spec.files[7723] = {stored, (stored << 1) | 1, sector, 0, "", "last"};
    return BuildTable(spec);
}

TEST(DataCheck, FileTableCheck) {
    const std::vector<uint8_t> good = TableEndingAt(10, 100);
    // Sector 10 starts at 10 * 2048 = 20480, so the last file ends at 20580. Data of exactly that
    // size passes and one byte less gives 4.
    const uint64_t end = 10 * 2048 + 100;
    EXPECT_EQ(CheckFileTable(good.data(), good.size(), end), 0);
    EXPECT_EQ(CheckFileTable(good.data(), good.size(), end - 1), 4);
    EXPECT_EQ(CheckFileTable(good.data(), 47, end), 5);
    EXPECT_EQ(CheckFileTable(nullptr, 0, end), 5);

    std::vector<uint8_t> t = good;
    // The word at offset 12 has to agree with the 7724 entries, numbered 0 to 7723. One less is
    // refused here, and one more in PickingAFile.
    PutU32(t, 12, 7723);
    EXPECT_EQ(CheckFileTable(t.data(), t.size(), end), 5);
    t = good;
    t[0] ^= 1;
    EXPECT_EQ(CheckFileTable(t.data(), t.size(), end), 5);

    // Each table must lie wholly inside the file: ending at its last byte is
    // fine, one byte further is not; huge offsets do not wrap around.
    for (size_t field : {16u, 24u, 32u}) {
        t = good;
        // An array of 7724 four-byte entries takes 30896 bytes, so this offset makes it end on the
        // table's last byte. The moved array now overlaps other contents, so the check only asks
        // that the result is not 5.
        PutU32(t, field, static_cast<uint32_t>(t.size() - 7724 * 4));
        EXPECT_NE(CheckFileTable(t.data(), t.size(), UINT64_MAX), 5) << field;
        PutU32(t, field, static_cast<uint32_t>(t.size() - 7724 * 4 + 1));
        EXPECT_EQ(CheckFileTable(t.data(), t.size(), UINT64_MAX), 5) << field;
        // In 32 bits, 0xFFFFFFFF + 30896 would wrap to 30895 and could look like a place inside
        // the table.
        PutU32(t, field, 0xFFFFFFFFu);
        EXPECT_EQ(CheckFileTable(t.data(), t.size(), UINT64_MAX), 5) << field;
    }

    // An absent file is skipped whatever its sector says.
    t = good;
    const TableLayout layout = LayoutOf(t);
    // File 5 is not among the two that TableEndingAt fills in, and 4 * 5 is the byte offset of its
    // entry in each array.
    PutU32(t, layout.sectors + 4 * 5, 0xFFFFFFFFu);
    PutU32(t, layout.cmp_sizes + 4 * 5, 0xFFFFFFFEu);
    EXPECT_EQ(CheckFileTable(t.data(), t.size(), end), 0);
    // A present one is not, and its end is formed in 64 bits.
    PutU32(t, layout.sizes + 4 * 5, 1);
    // A non-zero size word makes file 5 present, and its sector alone puts its start near 8.8
    // million million bytes, far beyond the data.
    EXPECT_EQ(CheckFileTable(t.data(), t.size(), end), 4);
}

class DiscImageCheck : public ::testing::Test {
protected:
    TempDir dir;

    // The name is used for both the source folder and the image, so it must be unique within a
    // test. EXPECT is used because ASSERT cannot return from a function that yields a value.
    fs::path Iso(const char* name, const std::function<void(const fs::path&)>& fill) {
        const fs::path src = dir.path() / (std::string(name) + "-src");
        fill(src);
        const fs::path iso = dir.path() / (std::string(name) + ".iso");
        EXPECT_TRUE(MakeIso(src, iso));
        return iso;
    }
};

TEST_F(DiscImageCheck, Results) {
    std::vector<VantorIso9660::Entry> entries;
    const fs::path good = Iso("good", [](const fs::path& s) {
        MakeDataFolder(s);
        WriteText(s / "Other.txt", "x");
    });
    EXPECT_EQ(VantorPath::FindGameInImage(good.string(), &entries), 0);
    // The list covers the whole image: the unrelated Other.txt is counted beside the two game
    // files.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(Vantor_PathLooksLikeDataDir(good.c_str()), 1);

    // Here IMG_BD.BIN is a directory. A matching name is not enough, so the result is the same as
    // when a file is absent.
    const fs::path dir_named = Iso("dirname", [](const fs::path& s) {
        WriteText(s / "MURA3.FHD", "t");
        WriteText(s / "IMG_BD.BIN/inside", "x");
    });
    EXPECT_EQ(VantorPath::FindGameInImage(dir_named.string(), nullptr), 3);
    const fs::path no_table = Iso("notable", [](const fs::path& s) { WritePatternFile(s / "IMG_BD.BIN", 4096); });
    EXPECT_EQ(VantorPath::FindGameInImage(no_table.string(), nullptr), 3);

    // The table describes more data than the image holds.
    const fs::path short_data = Iso("short", [](const fs::path& s) {
        MakeDataFolder(s);
        // Overwrites the data after the matching table was made, leaving 100 sectors, or 204800
        // bytes.
        WritePatternFile(s / "IMG_BD.BIN", 100 * 2048);
    });
    EXPECT_EQ(VantorPath::FindGameInImage(short_data.string(), nullptr), 4);

    // A directory record claiming more bytes than the image has.
    std::vector<uint8_t> bytes = ReadFile(good);
    const std::string id = "IMG_BD.BIN;1";
    auto at = std::search(bytes.begin(), bytes.end(), id.begin(), id.end());
    ASSERT_NE(at, bytes.end());
    // In an ISO 9660 directory record the name starts at byte 33 and the little-endian data length
    // at byte 10, so stepping back 33 from the name finds the record.
    const size_t record = static_cast<size_t>(at - bytes.begin()) - 33;
    PutU32(bytes, record + 10, 0x7FFFFFFF);
    WriteFile(dir.path() / "huge.iso", bytes);
    EXPECT_EQ(VantorPath::FindGameInImage((dir.path() / "huge.iso").string(), nullptr), 4);

    WriteText(dir.path() / "plain.iso", "not an image");
    EXPECT_EQ(VantorPath::FindGameInImage((dir.path() / "plain.iso").string(), nullptr), 2);
    EXPECT_EQ(VantorPath::FindGameInImage((dir.path() / "missing.iso").string(), nullptr), 1);
}

TEST_F(DiscImageCheck, TableSizeLimit) {
    for (uint64_t size : {VantorPath::kMaxTableBytes, VantorPath::kMaxTableBytes + 1}) {
        const fs::path iso = Iso(size == VantorPath::kMaxTableBytes ? "limit" : "over", [&](const fs::path& s) {
            std::vector<uint8_t> table = MakeDataFolder(s);
            // Zeros after a valid table do no harm, so size alone decides: exactly kMaxTableBytes
            // gives 0 and one byte more gives 5.
            table.resize(static_cast<size_t>(size), 0);
            WriteFile(s / "MURA3.FHD", table);
        });
        EXPECT_EQ(VantorPath::FindGameInImage(iso.string(), nullptr), size == VantorPath::kMaxTableBytes ? 0 : 5);
    }
}

TEST_F(DiscImageCheck, PickingAFile) {
    const fs::path data = dir.path() / "data";
    MakeDataFolder(data);
    // The mixed-case name must still be accepted when it is picked below.
    fs::rename(data / "IMG_BD.BIN", data / "img_bd.Bin");
    const fs::path suffixed = dir.path() / "suffixed";
    const std::vector<uint8_t> table = MakeDataFolder(suffixed);
    fs::rename(suffixed / "MURA3.FHD", suffixed / "MURA3.FHD;1");
    const fs::path alone = dir.path() / "alone";
    WritePatternFile(alone / "IMG_BD.BIN", 2048);
    const fs::path other = dir.path() / "other";
    MakeDataFolder(other);
    std::vector<uint8_t> edition = table;
    PutU32(edition, 12, 7725);
    WriteFile(other / "MURA3.FHD", edition);
    const fs::path iso = Iso("pick", [](const fs::path& s) { MakeDataFolder(s); });

    TempDir user;
    RunIsolated([&] {
        // A successful pick is stored in the user folder, so it is pointed at a temporary one.
        setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
        LogCapture log;
        EXPECT_EQ(Vantor_PathUseGameFile(nullptr), 1);
        EXPECT_EQ(Vantor_PathUseGameFile(data.c_str()), 1);
        // The data file alone gives 6, because no table lies beside it.
        EXPECT_EQ(Vantor_PathUseGameFile((alone / "IMG_BD.BIN").c_str()), 6);
        EXPECT_EQ(Vantor_PathUseGameFile((other / "IMG_BD.BIN").c_str()), 5);
        EXPECT_EQ(Vantor_PathUseGameFile((dir.path() / "plain").c_str()), 1);
        // None of the refused picks may leave a trace; the settings file is not even created.
        EXPECT_EQ(StoredDataFolder(user.path()), "(no file)");

        EXPECT_EQ(Vantor_PathUseGameFile((data / "img_bd.Bin").c_str()), 0);
        // Picking a file in a folder stores the folder with its slash, while a disc image is
        // stored under its own path.
        EXPECT_EQ(std::string(vantor_config.paths_data_folder), data.string() + "/");
        EXPECT_TRUE(log.Contains("Vantor paths: the player chose " + data.string() + "/"));
        EXPECT_EQ(StoredDataFolder(user.path()), data.string() + "/");

        EXPECT_EQ(Vantor_PathUseGameFile((suffixed / "IMG_BD.BIN").c_str()), 0);
        EXPECT_EQ(Vantor_PathUseGameFile(iso.c_str()), 0);
        EXPECT_EQ(StoredDataFolder(user.path()), iso.string());
    });
}

TEST(DataCheck, HasGameFilesFollowsTheSettingAndTheEnvironment) {
    TempDir data, user, empty;
    MakeDataFolder(data.path());
    // With the variable unset below, this setting is what names the data folder.
    WriteText(user.path() / "vantor.ini", "[paths]\ndata_folder = " + data.path().string() + "\n");
    RunIsolated([&] {
        setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
        unsetenv("VANTOR_DATA_DIR");
        EXPECT_EQ(Vantor_PathHasGameFiles(), 1);
        // The variable is not examined: the game-files screen could not
        // change what the game reads while it is set.
        setenv("VANTOR_DATA_DIR", empty.path().c_str(), 1);
        EXPECT_EQ(Vantor_PathHasGameFiles(), 1);
        setenv("VANTOR_DATA_DIR", data.path().c_str(), 1);
        EXPECT_EQ(Vantor_PathHasGameFiles(), 1);
    });
}

}  // namespace
