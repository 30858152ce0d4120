// Memory-card images: reading the game's save out of an ECC card whose
// files fill most of its clusters (the whole card is parsed and every page a
// chain reaches has its ECC codes checked), and writing a five-slot save
// into such a card with ECC output (parse, write, ECC codes for every page,
// read-back). Items are cards: the targets are 30 reads and 10 writes a
// second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "vantor/vantor_memory_card.h"
#include "vantor/vantor_save_codec.h"

namespace {

using VantorSave::Bytes;
using VantorSave::FileMap;

constexpr const char* kSave = "BESLES-71942MURA-BD";

Bytes Patterned(size_t size, uint32_t seed) {
    Bytes bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

// The game's save directory: five native slots, the system file and icons.
FileMap FiveSlots() {
    FileMap files;
    for (uint32_t slot = 0; slot < 5; ++slot)
        files["Mura3Play" + std::to_string(slot)] = Patterned(VantorSave::NativeSize(), slot);
    files["Mura3System"] = Patterned(8192, 10);
    files["icon.sys"] = Patterned(964, 11);
    files["mura-b-game.ico"] = Patterned(33688, 12);
    return files;
}

// An ECC card whose other games fill 6,600 of the 8,000 clusters the
// writer hands out.
const Bytes& FilledCard() {
    static const Bytes card = [] {
        Bytes image;
        std::string error;
        for (int game = 0; game < 6; ++game) {
            FileMap files;
            for (uint32_t f = 0; f < 10; ++f)
                files["file" + std::to_string(f)] = Patterned(110 * 1024, static_cast<uint32_t>(100 * game) + f);
            Bytes out;
            if (!VantorSave::WriteMemoryCard(image, files, out, error, true, "BESLES-0000" + std::to_string(game)))
                return Bytes{};
            image = std::move(out);
        }
        return image;
    }();
    return card;
}

void BM_ReadMemoryCard(benchmark::State& state) {
    Bytes card;
    std::string error;
    if (FilledCard().empty() || !VantorSave::WriteMemoryCard(FilledCard(), FiveSlots(), card, error, true, kSave)) {
        state.SkipWithError("building the card failed");
        return;
    }
    FileMap files;
    bool found = false;
    // Warm up: the first calls pay for the allocator's fresh pages.
    for (int i = 0; i < 3; ++i) VantorSave::ReadMemoryCard(card, files, found, error, kSave);
    for (auto _ : state) {
        if (!VantorSave::ReadMemoryCard(card, files, found, error, kSave) || files.size() != 8) {
            state.SkipWithError("reading the card failed");
            return;
        }
        benchmark::DoNotOptimize(files);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadMemoryCard)->Unit(benchmark::kMillisecond);

void BM_WriteMemoryCard(benchmark::State& state) {
    const FileMap save = FiveSlots();
    if (FilledCard().empty()) {
        state.SkipWithError("building the card failed");
        return;
    }
    Bytes out;
    std::string error;
    for (int i = 0; i < 3; ++i) VantorSave::WriteMemoryCard(FilledCard(), save, out, error, true, kSave);
    for (auto _ : state) {
        if (!VantorSave::WriteMemoryCard(FilledCard(), save, out, error, true, kSave)) {
            state.SkipWithError("writing the card failed");
            return;
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteMemoryCard)->Unit(benchmark::kMillisecond);

}  // namespace
