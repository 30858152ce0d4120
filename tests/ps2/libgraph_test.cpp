/*
 * Checks the graphics library's register records word by word, then sends an image through
 * emulated GS memory and back, and finally runs the vertical-blank callback on its real thread.
 * Records are filled with 0xCC before the call that builds them, so a field the call leaves
 * unwritten shows up as a wrong value. The callback test shares a semaphore and the last argument
 * between the handler's thread and the test.
 */
#include "ps2/libgraph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vantor/renderer/gs_memory.h"
#include "vantor/vantor_pacing.h"
#include "vantor/vantor_prim.h"

namespace {

// Reads the 64-bit word at the given index, counted in words, not bytes. Copying avoids any demand
// on the record's alignment.
uint64_t Word(const void* record, int index) {
    uint64_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + index * 8, 8);
    return v;
}

TEST(LibGraph, LoadImageRecord) {
    sceGsLoadImage li;
    std::memset(&li, 0xCC, sizeof(li));
    EXPECT_EQ(sceGsSetDefLoadImage(&li, 0x1234, 10, SCE_GS_PSMT4, 5, 6, 64, 64), 0);
    // A GIF tag with one loop and four registers. The four 0xE nibbles in the next word mark
    // address-and-data pairs, which follow as words 2 to 9 with the value before its register
    // address.
    EXPECT_EQ(Word(&li, 0), 1 | (uint64_t{4} << 60));
    EXPECT_EQ(Word(&li, 1), 0xEEEEu);
    EXPECT_EQ(Word(&li, 2), (uint64_t{0x1234} << 32) | (uint64_t{10} << 48) | (uint64_t{20} << 56));
    EXPECT_EQ(Word(&li, 3), 0x50u);
    EXPECT_EQ(Word(&li, 4), (uint64_t{5} << 32) | (uint64_t{6} << 48));
    EXPECT_EQ(Word(&li, 6), 64 | (uint64_t{64} << 32));
    EXPECT_EQ(Word(&li, 8), 0u);
    EXPECT_EQ(Word(&li, 9), 0x53u);
    // 64 x 64 pixels of 4 bits are 2048 bytes, or 128 units of 16 bytes.
    EXPECT_EQ(li.giftag1.NLOOP, 128u);
    EXPECT_EQ(li.giftag1.EOP, 1u);
    EXPECT_EQ(li.giftag1.FLG, 2u);
    EXPECT_EQ(Word(&li, 11), 0u);

    sceGsSetDefLoadImage(&li, 0, 10, SCE_GS_PSMCT32, 0, 0, 640, 448);
    EXPECT_EQ(li.giftag1.NLOOP, 6144u);  // 71,680 masked to 15 bits
    sceGsSetDefLoadImage(&li, 0, 1, SCE_GS_PSMCT24, 0, 0, 3, 1);
    // Three pixels of 3 bytes are 9 bytes, rounded up to one 16-byte unit.
    EXPECT_EQ(li.giftag1.NLOOP, 1u);
    sceGsSetDefLoadImage(&li, 0, 1, SCE_GS_PSMCT32, 0, 0, 0, 16);
    EXPECT_EQ(li.giftag1.NLOOP, 0u);
}

TEST(LibGraph, StoreImageRecordAndRoundTrip) {
    sceGsStoreImage si;
    std::memset(&si, 0xCC, sizeof(si));
    sceGsSetDefStoreImage(&si, 300, 2, SCE_GS_PSMT8, 7, 9, 20, 10);
    for (int i : {0, 1, 2, 3, 10, 11}) EXPECT_EQ(Word(&si, i), 0u) << i;
    // A store puts the buffer address, width and format in the low half of the word, where the
    // load record has them in the high half.
    EXPECT_EQ(Word(&si, 4), 300 | (uint64_t{2} << 16) | (uint64_t{19} << 24));
    EXPECT_EQ(Word(&si, 6), 7 | (uint64_t{9} << 16));
    EXPECT_EQ(Word(&si, 8), 20 | (uint64_t{10} << 32));
    // The direction word is 1 here and 0 in the load record.
    EXPECT_EQ(Word(&si, 12), 1u);
    EXPECT_EQ(Word(&si, 13), 0x53u);

    std::vector<uint8_t> src(200), dst(200, 0);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 3 + 1);
    sceGsLoadImage li;
    sceGsSetDefLoadImage(&li, 300, 2, SCE_GS_PSMT8, 7, 9, 20, 10);
    EXPECT_EQ(sceGsExecLoadImage(&li, src.data()), 0);
    EXPECT_EQ(sceGsExecStoreImage(&si, dst.data()), 0);
    EXPECT_EQ(dst, src);
}

TEST(LibGraph, NullRecordsAndHostlessCalls) {
    EXPECT_EQ(sceGsSetDefLoadImage(nullptr, 0, 1, 0, 0, 0, 8, 8), 0);
    EXPECT_EQ(sceGsSetDefStoreImage(nullptr, 0, 1, 0, 0, 0, 8, 8), 0);
    EXPECT_EQ(sceGsSetDefAlphaEnv(nullptr, 0), 0);
    EXPECT_EQ(sceGsSetDefDBuffDc(nullptr, 0, 640, 224, 0, 0, 0), 0);
    sceGsSetDefDBuff(nullptr, 0, 640, 224, 0, 0, 0);
    sceGsSetHalfOffset(nullptr, 2048, 2048, 0);
    EXPECT_EQ(sceGsExecLoadImage(nullptr, nullptr), 0);
    EXPECT_EQ(sceGsSyncPath(0, 0), 0);

    sceGsDBuff db;
    std::memset(&db, 0xCC, sizeof(db));
    sceGsSetDefDBuff(&db, 0, 640, 224, 0, 0, 0);
    const std::vector<uint8_t> zeros(sizeof(db), 0);
    EXPECT_EQ(0, std::memcmp(&db, zeros.data(), sizeof(db)));
    sceGsSetHalfOffset(&db.draw0, 2048, 2048 - 224, 1);
    // Offsets are in sixteenths of a pixel: 2048 * 16 is 32768, and 1824 * 16 is 29184 in the high
    // half.
    EXPECT_EQ(db.draw0.xyoffset1, uint64_t{32768} | (uint64_t{16 * 1824} << 32));
    EXPECT_EQ(db.draw0.xyoffset1addr, 0x18u);
    EXPECT_EQ(sceGsSwapDBuff(&db, 1), 0);
    sceGsAlphaEnv alpha;
    std::memset(&alpha, 0xCC, sizeof(alpha));
    sceGsSetDefAlphaEnv(&alpha, 1);
    EXPECT_EQ(alpha.alpha1 | alpha.alpha1addr, 0u);
}

// The real "gs-vblank" thread with the host clock: the handler runs with 0
// on that thread, and frame pacing sees fields.
Vantor_Sema* g_fired = nullptr;
int g_last_arg = -1;
int Handler(int arg) {
    // Stored before the signal, so the value is in place when the waiting test wakes.
    g_last_arg = arg;
    Vantor_SemaSignal(g_fired);
    return 0;
}
int Other(int) { return 0; }

TEST(LibGraph, VblankCallbackThread) {
    g_fired = Vantor_SemaCreate(0);
    EXPECT_EQ(sceGsSyncVCallback(Handler), nullptr);
    ASSERT_EQ(Vantor_SemaWaitTimeout(g_fired, 5000), 1);
    // A second signal shows that the handler runs repeatedly, not once per registration.
    ASSERT_EQ(Vantor_SemaWaitTimeout(g_fired, 5000), 1);
    EXPECT_EQ(g_last_arg, 0);
    Vantor_PacingWaitField();  // returns once a field after the call has passed
    EXPECT_EQ(sceGsSyncVCallback(Other), Handler);
    EXPECT_EQ(sceGsSyncVCallback(nullptr), Other);
}

}  // namespace
