// The sound side's file-stream and file-load services, and the bounded
// retries of its disc reads.
#include "game/file/file_cache.h"
#include "game/iop/iop.h"
#include "ps2/libsd.h"
#include "ps2/sifrpc.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TestSound::Bytes;

// Reads files of a synthetic data image back through two routes, the ring-buffered FileStream
// calls and the load RPC, and compares the bytes delivered with the data set's own copy. One
// System serves every test, and the fixture starts it before each body. A stream test runs start,
// reads, then stop, so the next test can start a stream of its own. Failures the services handle
// themselves are checked through the log text.
constexpr uint32_t kFile = 20;      // 10000 bytes
constexpr uint32_t kBigFile = 21;   // 40 KiB
constexpr uint32_t kOutside = 22;   // sectors past the end of the image


// At namespace scope, as every data set of a program with more than one.
TestSound::System load_files([](TestSound::DataSet& set) {
    set.Add(kFile, TestSound::Noise(10000, 1));
    set.Add(kBigFile, TestSound::Noise(40960, 2));
    set.Add(kOutside, TestSound::Noise(6000, 3)).in_image = false;
});

TestSound::System& S() {
    return load_files;
}

class LoadServices : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test reads from a sound system
    // that did not start.
    void SetUp() override { ASSERT_TRUE(S().Start()); }
};

// Resumes one character after each hit, so overlapping matches would count separately.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(LoadServices, AStreamReadPastTheEndDeliversTheRestRoundedTo16ThenNothing) {
    const Bytes& want = S().set.File(kFile).bytes;
    ASSERT_EQ(FileStreamStart(int(kFile), 4, 1), 1);
    Bytes out(12000, 0xEE);
    EXPECT_EQ(FileStreamRead(out.data(), 3000, 1), 3000);
    EXPECT_EQ(FileStreamRead(out.data() + 3000, 4000, 1), 4000);
    // 7000 of the 10000 bytes are gone; the remaining 3000 round up to 3008, the next multiple of
    // 16. Up to 8 padding bytes therefore land after the data, and offset 10008 is the first that
    // must keep its 0xEE fill.
    EXPECT_EQ(FileStreamRead(out.data() + 7000, 5000, 1), 3008);
    EXPECT_EQ(FileStreamRead(out.data() + 10008, 100, 1), 0);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin()));
    EXPECT_EQ(out[10008], 0xEE);
    EXPECT_EQ(FileStreamIsAct(), 0);
    EXPECT_EQ(FileStreamStop(), 1);
}

TEST_F(LoadServices, ReadsAcrossAndExactlyToSlotEnds) {
    const Bytes& want = S().set.File(kBigFile).bytes;
    ASSERT_EQ(FileStreamStart(int(kBigFile), 3, 1), 1);
    Bytes out(want.size());
    size_t at = 0;
    // With slots of one 2048-byte sector, the first read takes a whole slot, 100 + 1948 ends
    // exactly on the next boundary, and 5000 spans two full slots and 904 bytes of a third.
    for (const int n : {2048, 100, 1948, 5000, 2048, 2000}) {
        ASSERT_EQ(FileStreamRead(out.data() + at, n, 1), n);
        at += size_t(n);
    }
    while (at < out.size()) {
        const int n = FileStreamRead(out.data() + at, 4096, 1);
        ASSERT_GT(n, 0);
        at += size_t(n);
    }
    EXPECT_EQ(out, want);
    FileStreamStop();
}

TEST_F(LoadServices, StoppingAReaderBlockedOnAFullRingWaitsForIt) {
    // Two slots hold far less than the 40 KiB file, so the reader cannot finish and must wait for
    // space.
    ASSERT_EQ(FileStreamStart(int(kBigFile), 2, 1), 1);
    Bytes out(100);
    ASSERT_EQ(FileStreamRead(out.data(), 100, 1), 100);  // the reader has filled the ring by now
    ASSERT_EQ(FileStreamStop(), 1);
    EXPECT_GE(Count(TestSound::LogText(), "=========Wait Read End========"), 1u);
    // The ring's reader starts again for the next stream, as often as needed.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(FileStreamStart(int(kFile), 8, 1), 1);
        ASSERT_EQ(FileStreamRead(out.data(), 16, 1), 16) << i;
        FileStreamStop();
    }
    // Each pass overwrites the same 16 bytes, so this checks the data of the last restart.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 16, S().set.File(kFile).bytes.begin()));
}

TEST_F(LoadServices, AReadThatKeepsFailingIsGivenUpAndDeliversSilence) {
    ASSERT_EQ(FileStreamStart(int(kOutside), 4, 1), 1);
    // The nonzero fill proves that the zeros found below were written by the read.
    Bytes out(6000, 0xEE);
    EXPECT_EQ(FileStreamRead(out.data(), 6000, 1), 6000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; }));
    FileStreamStop();
    // One line per failed read, not one per try.
    const std::string log = TestSound::LogText();
    EXPECT_EQ(Count(log, "CD READ ERR[1] read fail count 4 start_sect = 1048576 size_sect = 1"), 1u) << log;
    // 6000 bytes span three sectors (2048 + 2048 + 1904), each read and given up separately.
    EXPECT_EQ(Count(log, "CD READ ERR"), 3u);
}

TEST_F(LoadServices, TheFileLoadServiceCopiesIntoEeAndSoundMemory) {
    RpcClientRecord client{};
    sceSifBindRpc(&client, IOP_RPC_LOAD, 0);
    ASSERT_NE(client.server, nullptr);
    const TestSound::DataFile& f = S().set.File(kFile);
    Bytes out(10016, 0xEE);
    IOP_LOAD_ARG a{};
    a.kind = 0;
    a.dest = uint64_t(uintptr_t(out.data()));
    // The ring of 2 x 4096 bytes is smaller than the 10000-byte file, so a slot has to be used
    // again before the load completes.
    a.slot_size = 4096;
    a.slot_count = 2;
    a.sector = f.sector;
    a.size = uint32_t(f.bytes.size());
    // Starts nonzero so that the 0 expected in the second word must come from the service.
    uint32_t reply[2] = {9, 9};
    ASSERT_EQ(sceSifCallRpc(&client, 0, 0, &a, sizeof a, reply, sizeof reply, nullptr, nullptr), 0);
    EXPECT_EQ(reply[1], 0u);
    EXPECT_TRUE(std::equal(f.bytes.begin(), f.bytes.end(), out.begin()));
    EXPECT_EQ(out[10008], 0xEE);

    a.kind = 1;
    // For kind 1 the destination is an offset in sound memory, not a host pointer as for kind 0.
    a.dest = 0x80000;
    ASSERT_EQ(sceSifCallRpc(&client, 0, 0, &a, sizeof a, reply, sizeof reply, nullptr, nullptr), 0);
    EXPECT_TRUE(std::equal(f.bytes.begin(), f.bytes.end(), Vantor_SpuRamPointer(0x80000, 10000)));

    a.kind = 7;
    // The call itself still returns 0 for a bad request; the refusal shows in the log.
    ASSERT_EQ(sceSifCallRpc(&client, 0, 0, &a, sizeof a, reply, sizeof reply, nullptr, nullptr), 0);
    EXPECT_NE(TestSound::LogText().find("thLoadEESPU() Load Type Is Illegal"), std::string::npos);
    // Back to a valid kind, so the slot size is the only thing left to refuse.
    a.kind = 0;
    a.slot_size = 1000;  // not whole sectors: refused
    ASSERT_EQ(sceSifCallRpc(&client, 0, 0, &a, sizeof a, reply, sizeof reply, nullptr, nullptr), 0);
    EXPECT_NE(TestSound::LogText().find("ring of 2 slots of 1000 bytes refused"), std::string::npos);
}

}  // namespace
