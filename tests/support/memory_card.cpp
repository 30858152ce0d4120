/*
 * Builds repeatable memory-card images and file sets for tests, and reads or patches single values
 * inside them. Callers give offsets as if the card held only data bytes; ImageAt turns them into
 * real positions just before each access, so one test can patch a raw and an ECC image alike.
 * Write holds the save clock at kWriteTime while the card is written, so the clock does not vary
 * from run to run.
 */
#include "support/memory_card.h"

#include "vantor/vantor_save_clock.h"

#include "vantor/vantor_memory_card_format.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace TestMemoryCard {

size_t ClusterAt(uint32_t relative) { return (kOffset + relative) * VantorSave::kCardClusterBytes; }

// Only an image of exactly the ECC size is remapped. There a byte of page p moves on by p spare
// areas, so page 0 stays where it is.
size_t ImageAt(const Bytes& image, size_t at) {
    if (image.size() != VantorSave::kCardEccSize) return at;
    return at / VantorSave::kCardPageData * (VantorSave::kCardPageData + VantorSave::kCardPageSpare) +
           at % VantorSave::kCardPageData;
}

uint32_t GetWord(const Bytes& image, size_t at) {
    return static_cast<uint32_t>(VantorSave::GetLe(image.data() + ImageAt(image, at), 4));
}

void PutWord(Bytes& image, size_t at, uint32_t value) { VantorSave::PutLe(image.data() + ImageAt(image, at), value, 4); }

void PutByte(Bytes& image, size_t at, uint8_t value) { image[ImageAt(image, at)] = value; }

FileMap Files(size_t count, size_t first_size, uint8_t seed) {
    static const char* const kNames[] = {"Mura3Play0", "Mura3Play1", "Mura3Play2",  "Mura3Play3",
                                         "Mura3Play4", "Mura3System", "icon.sys", "mura-b-game.ico"};
    FileMap files;
    for (size_t i = 0; i < count; ++i) {
        const std::string name = i < std::size(kNames) ? kNames[i] : "extra" + std::to_string(i);
        Bytes bytes(first_size + 700 * i);
        // The pattern wraps at 256 and differs per file: with seed 1, file 0 starts 1, 8, 15 and
        // file 1 starts 32, 39, 46.
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 7 + i * 31 + seed);
        files[name] = std::move(bytes);
    }
    return files;
}

namespace {
// The clock lambda captures nothing, so the pinned time reaches it through this variable.
std::time_t g_fixed_time = 0;
}  // namespace

FixedSaveClock::FixedSaveClock(std::time_t time) {
    g_fixed_time = time;
    VantorSave::SetSaveClock([](std::time_t* now) {
        *now = g_fixed_time;
        return true;
    });
}

// Drops the hook instead of restoring an earlier one, so pins do not nest: one held around a call
// to Write ends with that call.
FixedSaveClock::~FixedSaveClock() { VantorSave::SetSaveClock(nullptr); }

Bytes Write(const Bytes& image, const FileMap& files, bool ecc, const std::string& directory) {
    Bytes out;
    std::string error;
    const FixedSaveClock clock(kWriteTime);
    EXPECT_TRUE(VantorSave::WriteMemoryCard(image, files, out, error, ecc, directory))
        << error;
    return out;
}

std::string Read(const Bytes& image, FileMap& files, bool& found, const std::string& directory) {
    std::string error;
    if (VantorSave::ReadMemoryCard(image, files, found, error, directory)) {
        EXPECT_TRUE(error.empty());
        return "";
    }
    EXPECT_FALSE(error.empty());
    return error;
}

}  // namespace TestMemoryCard
