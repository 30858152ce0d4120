// Play snapshots: the file's reader as outside input, the layout hash, the
// skip list, the writer's names and the application of a captured game
// through the warp job.
#include "port/debug/vantor_warp_snap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/ingame/ingame_wrk.h"
#include "tests/port/debug/warp_fixture.h"

namespace VantorWarpSnapCases {

namespace {

using namespace VantorWarp;

// A snapshot file of an image of `body` bytes with their checksum (or the
// one given), a character and a floor index.
std::vector<uint8_t> SnapBytes(const std::vector<uint8_t>& body, int64_t checksum = -2, uint8_t player = 0,
                               int32_t floor = 0) {
    // The body is summed as signed bytes, so 0x80 counts as -128: {1, 2, 0x80, 0xFF, 7} gives 1 +
    // 2 - 128 - 1 + 7 = -119, stored as 0xFFFFFF89.
    int32_t sum = 0;
    for (uint8_t b : body) sum += int8_t(b);
    // -2 asks for the computed sum. The parameter is 64 bits wide, so an unsigned 0xFFFFFFFE stays
    // distinct from that marker, while -1 and 0xFFFFFFFF both store four 0xFF bytes.
    const uint32_t stored = checksum == -2 ? uint32_t(sum) : uint32_t(checksum);
    SnapHead head{};
    std::memcpy(head.magic, "VNSNAP", 6);
    head.version = 4;
    head.head_size = 88;
    // The image length counts the four checksum bytes that follow the body, so a body of 5 gives
    // an image of 9.
    head.image_length = uint32_t(body.size() + 4);
    head.extra_size = 108;
    head.area = 48;
    SnapExtra extra{};
    extra.player = player;
    extra.floor = floor;
    // The order is head, body, checksum, extra. The tests below patch bytes by offset and rely on
    // it: the extra part starts at 88 + body + 4.
    std::vector<uint8_t> bytes(88);
    std::memcpy(bytes.data(), &head, 88);
    bytes.insert(bytes.end(), body.begin(), body.end());
    // The checksum goes in low byte first.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(stored >> (8 * i)));
    const auto* e = reinterpret_cast<const uint8_t*>(&extra);
    bytes.insert(bytes.end(), e, e + 108);
    return bytes;
}

// Passes no output structure, for the tests that need nothing but the verdict.
SnapParse Parse(const std::vector<uint8_t>& bytes) { return ParseSnapshot(bytes.data(), bytes.size(), nullptr); }

// The stream is a temporary, so it is flushed and closed at the end of its statement and the file
// is complete before its path is returned. An existing file of the same name is overwritten.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantor_warp_snap_test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

class Snapshot : public WarpTest::Fixture {};

// The whole file is 88 + 9 + 108 = 205 bytes. The cases step around that size: one byte more is
// accepted, one byte less is not a snapshot, and a file shorter than its head is unreadable.
TEST_F(Snapshot, TheReaderTakesExactlyTheWholeFileAndIgnoresWhatFollows) {
    const std::vector<uint8_t> body = {1, 2, 0x80, 0xFF, 7};
    std::vector<uint8_t> file = SnapBytes(body);
    ASSERT_EQ(file.size(), 88u + 9u + 108u);
    SnapFile out;
    ASSERT_EQ(ParseSnapshot(file.data(), file.size(), &out), SnapParse::kOk);
    EXPECT_EQ(out.image.size(), 9u);
    EXPECT_EQ(out.head.area, 48);

    std::vector<uint8_t> longer = file;
    longer.push_back(0x55);
    EXPECT_EQ(Parse(longer), SnapParse::kOk);
    // At 204 bytes the head is still whole, so this verdict is about the lengths it names; at 87
    // even the head is cut.
    file.pop_back();
    EXPECT_EQ(Parse(file), SnapParse::kNotSnapshot);
    file.resize(87);
    EXPECT_EQ(Parse(file), SnapParse::kUnreadable);
}

TEST_F(Snapshot, FilesThatAreNotSnapshotsOfThisVersionAreTold) {
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> value;
    };
    // Four body bytes make an image of 8, so the extra part starts at 88 + 8 = 96 and the file is
    // 204 bytes long. The last offsets in the table are built on this.
    const std::vector<uint8_t> good = SnapBytes({0, 0, 0, 0});
    // Each row overwrites one field at a byte offset, low byte first. For the largest length, a
    // 32-bit 0xFFFFFFFF + 196 would wrap to 195, which is below the 204 bytes present and would
    // pass a plain size comparison.
    const Case cases[] = {
        {"magic", 0, {'X'}},
        {"version", 7, {3}},
        {"head size", 8, {87}},
        {"extra size", 16, {107}},
        {"an image too short for its checksum", 12, {3, 0, 0, 0}},
        // Length + 196 must not wrap: the largest length is far beyond the file.
        {"a length past the file", 12, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a character above 2", 88 + 8, {3}},
        {"a floor index above 15", 88 + 8 + 104, {16, 0, 0, 0}},
        {"a negative floor index", 88 + 8 + 104, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    // The unpatched file must parse first; otherwise every row below could fail for a reason of
    // its own making.
    ASSERT_EQ(Parse(good), SnapParse::kOk);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.at, c.value.data(), c.value.size());
        EXPECT_EQ(Parse(bytes), SnapParse::kNotSnapshot) << c.what;
    }
}

TEST_F(Snapshot, TheChecksumFollowsTheMemoryCardRule) {
    // Stored all-ones is accepted for a body of zeros although the sum is 0. A single nonzero
    // byte, as in the next line, takes that exception away.
    EXPECT_EQ(Parse(SnapBytes({0, 0, 0, 0}, 0xFFFFFFFF)), SnapParse::kOk) << "a blank save";
    EXPECT_EQ(Parse(SnapBytes({1, 0, 0, 0}, 0xFFFFFFFF)), SnapParse::kChecksum);
    // Here all-ones is the true sum, -1. Unsigned bytes would give 128 + 127 = 255 and a mismatch.
    EXPECT_EQ(Parse(SnapBytes({0x80, 0x7F}, -1)), SnapParse::kOk) << "signed bytes: -128 + 127";
    EXPECT_EQ(Parse(SnapBytes({5, 6}, 12)), SnapParse::kChecksum);
}

TEST_F(Snapshot, TheLayoutHashIsFnv1aOverTheSizes) {
    // One block of size 0 hashes four zero bytes, so an empty block still changes the result; with
    // no blocks at all the FNV offset basis comes back untouched.
    EXPECT_EQ(LayoutHash({{nullptr, 0}}), 0x4B95F515u);
    EXPECT_EQ(LayoutHash({}), 0x811C9DC5u);
    // The same sizes in another order are another layout, since the image is written block after
    // block.
    EXPECT_NE(LayoutHash({{nullptr, 8}, {nullptr, 4}}), LayoutHash({{nullptr, 4}, {nullptr, 8}}));
    // 8 + 0 + 4 bytes of blocks and 4 of checksum make 16.
    EXPECT_EQ(ImageLength({{nullptr, 8}, {nullptr, 0}, {nullptr, 4}}), 16u);
    const std::vector<SaveBlock> game = SaveBlocks();
    // Adding, removing or resizing a save block changes these totals and the layout hash with
    // them, so snapshots taken before such a change no longer match the running game.
    EXPECT_EQ(game.size(), 60u);
    EXPECT_EQ(ImageLength(game), 69034u) << "the native play file";
}

TEST_F(Snapshot, TheSkipListIsEveryRunOfDigits) {
    const struct {
        const char* text;
        std::vector<int> list;
    } cases[] = {
        {"3,7 12", {3, 7, 12}}, {"-3", {3}}, {"0", {0}}, {"", {}}, {"a1b22c", {1, 22}}, {",,", {}},
    };
    // Anything that is not a digit separates numbers, the minus sign included, so "-3" lists block
    // 3. Empty text and a null pointer both give an empty list.
    for (const auto& c : cases) EXPECT_EQ(ParseSnapSkip(c.text), c.list) << c.text;
    EXPECT_TRUE(ParseSnapSkip(nullptr).empty());
}

TEST_F(Snapshot, ALoadRequestReportsWhatIsWrongWithTheFile) {
    SnapEntry entry;
    entry.name = "missing";
    // The present file is written so that the folder exists; the suffix then names a file beside
    // it that does not. A missing file and an empty one get the same message.
    entry.path = WriteFile("present.vns", {}) + ".gone";
    RequestLoad(entry);
    EXPECT_EQ(Vantor_WarpStatus(), "Could not read " + entry.path + ".");
    entry.path = WriteFile("empty.vns", {});
    RequestLoad(entry);
    EXPECT_EQ(Vantor_WarpStatus(), "Could not read " + entry.path + ".");
    entry.name = "short";
    std::vector<uint8_t> file = SnapBytes({1, 2, 3});
    // Without its last byte the file still has a full head but no longer holds all that the head
    // announces.
    file.pop_back();
    entry.path = WriteFile("short.vns", file);
    RequestLoad(entry);
    EXPECT_STREQ(Vantor_WarpStatus(), "short is not a snapshot of this version.");
    entry.name = "sum";
    // The bytes add up to 6, so the stored 7 passes the format checks and fails at the checksum.
    entry.path = WriteFile("sum.vns", SnapBytes({1, 2, 3}, 7));
    RequestLoad(entry);
    EXPECT_STREQ(Vantor_WarpStatus(), "sum: the checksum does not match.");
    // None of the refusals above has started a job.
    EXPECT_EQ(Vantor_WarpIdle(), 1);
    entry.name = "good";
    entry.path = WriteFile("good.vns", SnapBytes({1, 2, 3}));
    RequestLoad(entry);
    EXPECT_STREQ(Vantor_WarpStatus(), "Requested load good.");
    EXPECT_EQ(g_job.kind, kJobSnapshot);
    EXPECT_EQ(g_job.image.size(), 7u);
}

class SnapshotJob : public WarpTest::Fixture {
protected:
    // Captures the live game as a snapshot job would carry it.
    void Capture() {
        // The head stays local, so the block count and layout hash are copied to the job, which
        // compares the layout before it writes the image over the new game.
        SnapHead head{};
        NewJob(kJobSnapshot);
        GatherGame(g_job.image, head, g_job.extra);
        g_job.blocks = head.blocks;
        g_job.hash = head.hash;
        g_job.description = "load test";
    }
    // The job from the title to the loading's step 2.
    void ToTheLoading() {
        AtTitle();
        RunJob();
        // A failed ASSERT leaves this helper but not the calling test, and loading_ would still be
        // null. The callers therefore check the job's step again before they use it.
        ASSERT_EQ(g_job.step, 2);
        loading_ = Chain({0, 9, 30});
        RunJob();
    }
    // The loading phase's node, set by ToTheLoading. Tests raise its step by hand to let the job
    // go on.
    GPHASE_NODE* loading_ = nullptr;
};

TEST_F(SnapshotJob, ACapturedGameComesBackExceptTheSkippedBlocks) {
    InPlay();
    ingame_wrk.points = 4321;
    ingame_wrk.chapter = 6;
    plyr_wrk[0].pos[0] = 77.0f;
    plyr_wrk[0].mh_no = 2;
    std::vector<SaveBlock> blocks = SaveBlocks();
    // The test marks the first byte of block 0, so that block must not be empty.
    ASSERT_GT(blocks[0].size, 0);
    auto* first = static_cast<uint8_t*>(blocks[0].data);
    first[0] = 9;
    Capture();
    EXPECT_EQ(g_job.image.size(), ImageLength(blocks));
    EXPECT_EQ(g_job.extra.floor, 2);

    // The new game that the job overwrites.
    ingame_wrk.points = 0;
    ingame_wrk.chapter = 0;
    first[0] = 1;
    plyr_wrk[0].pos[0] = 0.0f;
    // Set before the image is applied, so that block 0 is left out while the other blocks are
    // written.
    setenv("VANTOR_SNAP_SKIP", "0", 1);
    ToTheLoading();
    ASSERT_EQ(g_job.step, 3);
    EXPECT_EQ(ingame_wrk.points, 4321u);
    EXPECT_EQ(ingame_wrk.chapter, 6);
    EXPECT_EQ(first[0], 1) << "block 0 is listed: the new game keeps it";
    // The captured blocks are back by now; the job still waits for the loading's step 3 before it
    // places the player and ends.
    loading_->step = 3;
    RunJob();
    EXPECT_EQ(g_job.kind, kJobNone);
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], 77.0f);
    EXPECT_EQ(g_cat_log_frames, 100);
    EXPECT_EQ(std::string(Vantor_WarpStatus()).rfind("Done: load test. Now area ", 0), 0u) << Vantor_WarpStatus();
}

TEST_F(SnapshotJob, AMoveIntoTheOtherWorldReentersTheCapturedGame) {
    Room(13, {});
    InPlay();
    ingame_wrk.world = 0;
    ingame_wrk.current_char = 0;
    ingame_wrk.points = 99;
    // The map side is global state and is put back to 0 at the end of the test.
    MapAreaSideSet(1);
    const VantorWarpSpot spot{48, -1, -1, 10, 20, 0, 0, 0, 0};
    // The game is in world 0 and area 48 lies in world 1, so this captures the running game and
    // takes it through the title instead of teleporting.
    Vantor_WarpGoTo(&spot);
    ASSERT_EQ(g_job.kind, kJobWorldMove);
    EXPECT_STREQ(Vantor_WarpStatus(), "Requested move to area 48 (real world).");
    EXPECT_EQ(g_job.extra.world, 1);
    EXPECT_EQ(g_job.extra.dream, 0);
    EXPECT_EQ(g_job.extra.world_side, 1) << "the current map side";
    // Wiped after the capture, so the 99 found later can come only from the image.
    ingame_wrk.points = 0;
    ToTheLoading();
    ASSERT_EQ(g_job.step, 3);
    EXPECT_EQ(ingame_wrk.points, 99u);
    EXPECT_EQ(ingame_wrk.world, 1);
    void* block = nullptr;
    MapAreaGetSaveData(&block);
    EXPECT_EQ(static_cast<uint32_t*>(block)[0], 48u);
    EXPECT_EQ(static_cast<uint32_t*>(block)[1], 1u);
    // Placement fails in a room without rectangles: the job ends on its
    // status, without the done status.
    MapAreaNoSet(13);
    // -32768 asks for the middle of the room, which needs rectangles; the spot's own 10 and 20
    // would not.
    g_job.params.x = -32768;
    loading_->step = 3;
    RunJob();
    EXPECT_EQ(g_job.kind, kJobNone);
    EXPECT_STREQ(Vantor_WarpStatus(), "Area 13 has no registration data to stand on.");
    MapAreaSideSet(0);
}

TEST_F(SnapshotJob, AnotherLayoutEndsAsAPlainNewGame) {
    InPlay();
    ingame_wrk.points = 55;
    Capture();
    // One flipped bit stands for another layout. The job notices it at the loading, when the new
    // game has already begun, so it drops the image and lets that game run.
    g_job.hash ^= 1;
    ingame_wrk.points = 0;
    ToTheLoading();
    EXPECT_EQ(g_job.kind, kJobNone);
    EXPECT_STREQ(Vantor_WarpStatus(), "load test: saved by a build with other save blocks; this is a new game instead.");
    EXPECT_EQ(ingame_wrk.points, 0u);
}

TEST_F(SnapshotJob, SnapshotsAreTakenInPlayAndNeverReplaceOneAnother) {
    AtTitle();
    SaveSnapshot();
    EXPECT_STREQ(Vantor_WarpStatus(), "Snapshots are taken during play (Story_Normal), not in menus or scenes.");

    const std::filesystem::path folder = UserPath(kSnapFolder, false);
    std::error_code ec;
    // The error_code form keeps a missing folder from throwing.
    std::filesystem::remove_all(folder, ec);
    InPlay();
    ingame_wrk.chapter = 3;
    MapAreaNoSet(48);
    SaveSnapshot();
    const std::string first = Vantor_WarpStatus();
    // Area and chapter are the same as in the first save, so the names must differ by something
    // else for both files to survive.
    SaveSnapshot();
    ASSERT_NE(first, Vantor_WarpStatus());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 2u) << first << " / " << Vantor_WarpStatus() << " in " << folder;
    EXPECT_NE(names[0].find("_area48_ch03"), std::string::npos) << names[0];
    EXPECT_EQ(std::string(Vantor_WarpStatus()).rfind("Saved ", 0), 0u) << Vantor_WarpStatus();

    std::filesystem::create_directories(folder / "not_a_file.vns");
    // The folder was changed directly here, so the list is marked dirty before it is refreshed.
    MarkListDirty();
    RefreshList();
    ASSERT_EQ(Snapshots().size(), names.size()) << "a folder is not listed";
    EXPECT_TRUE(Snapshots()[0].loadable);
    EXPECT_EQ(Snapshots()[0].head.chapter, 3);

    // Made by a build with another layout: listed as such in play only.
    std::vector<uint8_t> other = SnapBytes({1, 2, 3});
    const std::string path = (folder / "other.vns").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(other.data()), std::streamsize(other.size()));
    MarkListDirty();
    RefreshList();
    for (const SnapEntry& row : Snapshots()) EXPECT_EQ(row.loadable, row.name != "other") << row.name;
    // Outside play there is no running layout to compare with, so every row counts as loadable; a
    // mismatch then shows when the job applies the image.
    AtTitle();
    MarkListDirty();
    RefreshList();
    for (const SnapEntry& row : Snapshots()) EXPECT_TRUE(row.loadable) << row.name;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace

}  // namespace VantorWarpSnapCases
