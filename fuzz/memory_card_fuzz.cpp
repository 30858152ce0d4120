// Feeds memory-card images to the card reader and writer. The input is a
// flags byte and a list of patches over a freshly written card, so that
// small inputs reach deep into a valid card:
//   byte 0: bit 0 patch the ECC form of the card (else the raw form),
//           bit 1 recompute the ECC codes of the patched pages afterwards,
//           bit 2 ask the writer for ECC output
//   then patches: a 24-bit little-endian offset into the image (taken modulo
//   its size), a length byte and that many bytes.
// The card holds the game's save directory (an empty file, a one-cluster and
// a three-cluster file) and another game's directory with a subdirectory.
// No input may make the reader or the writer read or write outside their
// buffers or throw out of them; a refusal leaves the outputs as they were,
// and a card the writer hands out has the size of the form asked for.
//
// The target compiles the card reader and writer. Seeds:
// fuzz/corpus/memory_card_fuzz/ (made by fuzz/corpus/make_memory_card_seeds.py).
// Run with -max_len=4096.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "vantor/vantor_memory_card.h"
#include "vantor/vantor_memory_card_format.h"
#include "vantor/vantor_save_clock.h"

namespace {

using VantorSave::Bytes;
using VantorSave::FileMap;

constexpr const char* kSave = "BESLES-71942MURA-BD";
constexpr std::time_t kTime = 1700000000;

void Expect(bool ok) {
    if (!ok) std::abort();
}

FileMap SaveFiles() {
    FileMap files;
    files["Mura3Play0"] = {};
    files["Mura3Play1"] = Bytes(700, 0x11);
    Bytes system(2500);
    for (size_t i = 0; i < system.size(); ++i) system[i] = static_cast<uint8_t>(i * 13);
    files["Mura3System"] = system;
    return files;
}

Bytes BaseCard(bool ecc) {
    VantorSave::Card card(VantorSave::FreshCard(kTime));
    VantorSave::Node& other = card.Append(card.root, "BESLES-99999OTHER", true, kTime);
    card.Rewrite(card.Append(other, "data", false, kTime), Bytes(1500, 0x22), kTime);
    VantorSave::Node& sub = card.Append(other, "sub", true, kTime);
    card.Rewrite(card.Append(sub, "deep", false, kTime), Bytes(10, 0x33), kTime);
    Bytes out;
    std::string error;
    Expect(VantorSave::WriteMemoryCard(card.Image(false), SaveFiles(), out, error, ecc, kSave));
    return out;
}

void Reseal(Bytes& image, const std::set<size_t>& pages) {
    constexpr size_t kStride = VantorSave::kCardPageData + VantorSave::kCardPageSpare;
    for (size_t p : pages) VantorSave::SealPage(image.data() + p * kStride);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VantorSave::SetSaveClock([](std::time_t* now) {
        *now = kTime;
        return true;
    });
    if (size == 0) return 0;
    static const Bytes raw = BaseCard(false);
    static const Bytes ecc = BaseCard(true);
    static const FileMap save = SaveFiles();
    const uint8_t flags = data[0];
    const bool ecc_in = flags & 1;
    Bytes image = ecc_in ? ecc : raw;
    const size_t stride = ecc_in ? VantorSave::kCardPageData + VantorSave::kCardPageSpare : VantorSave::kCardPageData;
    std::set<size_t> touched;
    for (size_t at = 1; at + 4 <= size;) {
        const size_t offset = (data[at] | data[at + 1] << 8 | data[at + 2] << 16) % image.size();
        const size_t length = std::min<size_t>({data[at + 3], size - at - 4, image.size() - offset});
        std::copy_n(data + at + 4, length, image.begin() + static_cast<std::ptrdiff_t>(offset));
        for (size_t p = offset / stride; p <= (offset + (length ? length - 1 : 0)) / stride; ++p) touched.insert(p);
        at += 4 + length;
    }
    if (ecc_in && (flags & 2)) Reseal(image, touched);

    FileMap files{{"kept", {1}}};
    bool found = false;
    std::string error;
    if (VantorSave::ReadMemoryCard(image, files, found, error, kSave)) {
        Expect(error.empty());
    } else {
        Expect(!error.empty() && files.size() == 1 && files.count("kept"));
    }

    Bytes out{7};
    const bool ecc_out = flags & 4;
    if (VantorSave::WriteMemoryCard(image, save, out, error, ecc_out, kSave)) {
        // The writer has read the card back itself.
        Expect(error.empty() && out.size() == (ecc_out ? VantorSave::kCardEccSize : VantorSave::kCardRawSize));
    } else {
        Expect(!error.empty() && out == Bytes{7});
    }
    return 0;
}
