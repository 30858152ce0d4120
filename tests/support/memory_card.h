// Memory-card image fixtures: cards written by the card writer at a fixed
// time, and patches at data-byte offsets that land on the right byte of a
// raw or an ECC image.
#pragma once

#include "vantor/vantor_memory_card.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace TestMemoryCard {

using VantorSave::Bytes;
using VantorSave::FileMap;

constexpr const char* kSaveDirectory = "BESLES-71942MURA-BD";
// A freshly formatted card's allocation offset: relative cluster r is data
// bytes (41 + r) x 1024.
constexpr size_t kOffset = 41;
// The time every fixture card is written at.
constexpr std::time_t kWriteTime = 1700000000;

size_t ClusterAt(uint32_t relative);
// Where data byte `at` lies in a raw or an ECC image.
size_t ImageAt(const Bytes& image, size_t at);
uint32_t GetWord(const Bytes& image, size_t at);
void PutWord(Bytes& image, size_t at, uint32_t value);
void PutByte(Bytes& image, size_t at, uint8_t value);

// `count` files of sizes growing by 700 bytes from `first_size`, named
// like the game's save files, with patterned bytes.
FileMap Files(size_t count, size_t first_size = 100, uint8_t seed = 1);

// Pins the save clock to `time` while it lives (the system clock after).
class FixedSaveClock {
public:
    explicit FixedSaveClock(std::time_t time);
    ~FixedSaveClock();
    FixedSaveClock(const FixedSaveClock&) = delete;
    FixedSaveClock& operator=(const FixedSaveClock&) = delete;
};

// Writes files into image (empty: a fresh card) at kWriteTime; fails the
// calling test when the write fails.
Bytes Write(const Bytes& image, const FileMap& files, bool ecc, const std::string& directory = kSaveDirectory);

// Reads a directory; the error text on failure, "" on success.
std::string Read(const Bytes& image, FileMap& files, bool& found, const std::string& directory = kSaveDirectory);

}  // namespace TestMemoryCard
