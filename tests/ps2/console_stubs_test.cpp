// The console library calls that only keep state or answer fixed results.
#include "ps2/libdma.h"
#include "ps2/libexcep.h"
#include "ps2/libscf.h"
#include "ps2/libvif.h"
#include "ps2/sifdev.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A channel number outside the table gives null, and asking twice for channel 1 gives the same
// object. The rest of the case relies on that, because it reads what send and reset did through
// the pointer taken here.
TEST(Dma, ChannelsAndSendKeepOnlyBookkeeping) {
    EXPECT_EQ(sceDmaGetChan(16), nullptr);
    EXPECT_EQ(sceDmaGetChan(-1), nullptr);
    sceDmaChan* chan = sceDmaGetChan(1);
    ASSERT_NE(chan, nullptr);
    EXPECT_EQ(sceDmaGetChan(1), chan);

    // Bit 8 is set together with the eight bits below it, so the send must clear that one alone:
    // 0x1FF less 0x100 leaves 0x0FF.
    chan->chcr = 0x1FF;
    int tag = 0;
    sceDmaSend(chan, &tag);
    EXPECT_EQ(chan->tadr, &tag);
    EXPECT_EQ(chan->chcr, 0x0FFu);  // STR cleared, the rest kept
    EXPECT_EQ(sceDmaSync(chan, 0, 0), 0);
    // Passes simply by returning, since a null channel has to be tolerated.
    sceDmaSend(nullptr, &tag);

    sceDmaEnv env;
    // A pattern other than zero keeps a get that copies nothing from matching the zeroed copy.
    std::memset(&env, 0x5A, sizeof env);
    EXPECT_EQ(sceDmaPutEnv(&env), 0);
    sceDmaEnv back{};
    EXPECT_EQ(sceDmaGetEnv(&back), &back);
    EXPECT_EQ(std::memcmp(&env, &back, sizeof env), 0);

    // The reset works on the channel in place and also clears the stored environment, which still
    // held the 0x5A pattern.
    EXPECT_EQ(sceDmaReset(1), 0);
    EXPECT_EQ(chan->tadr, nullptr);
    EXPECT_EQ(chan->chcr, 0u);
    sceDmaGetEnv(&back);
    EXPECT_EQ(back.sts, 0);
}

TEST(Vif, PacketPositions) {
    sceVif1Packet p;
    sceVif1PkInit(&p, 0x00500000);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p.pBase), 0x00500000u);
    const auto start = reinterpret_cast<uintptr_t>(p.pCurrent);
    struct Case {
        uint32_t n;
        // Sizes are in bytes and round up to 16, so 17 moves the position by 32 and 0 leaves it
        // alone.
        uintptr_t advance;
    } cases[] = {{1, 16}, {16, 16}, {17, 32}, {0, 0}};
    for (const Case& c : cases) {
        sceVif1PkReset(&p);
        sceVif1PkReserve(&p, c.n);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p.pCurrent) - start, c.advance) << c.n;
    }
    sceVif1PkOpenGifTag(&p, 0x1234);
    sceVif1PkOpenDirectCode(&p);
    EXPECT_EQ(p.pDirectCode, p.pCurrent);
    sceVif1PkEnd(&p);
    EXPECT_EQ(p.flag & 1u, 1u);
    sceVif1PkTerminate(&p);
    EXPECT_EQ(p.pGifTag, 0u);
    EXPECT_EQ(p.pDirectCode, nullptr);

    // Uncached-segment buffers are replaced by a host buffer.
    sceVif1PkInit(&p, 0x20500000);
    EXPECT_NE(reinterpret_cast<uintptr_t>(p.pBase), 0x20500000u);
    EXPECT_NE(p.pBase, nullptr);
    sceVif1PkReserve(nullptr, 4);
}

TEST(SystemConfig, FixedAnswers) {
    EXPECT_EQ(sceScfGetLanguage(), SCE_ENGLISH_LANGUAGE);
    EXPECT_EQ(sceDopen("host0:"), -1);
    sce_dirent entry;
    // Filled beforehand so that the zero mode and the empty name must come from the call.
    std::memset(&entry, 0x77, sizeof entry);
    EXPECT_EQ(sceDread(3, &entry), 0);
    EXPECT_EQ(entry.d_stat.st_mode, 0u);
    EXPECT_EQ(entry.d_name[0], '\0');
    EXPECT_EQ(sceDclose(3), 0);
    // The result is the printed length: "exception 5" is 11 characters and the newline makes 12.
    EXPECT_EQ(sceExcepConsPrintf("exception %d\n", 5), 12);
}

}  // namespace
