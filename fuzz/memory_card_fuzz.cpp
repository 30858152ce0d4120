// Feeds memory-card images to the card reader and writer. The input is a
// flags byte and a list of patches over a freshly written card, so that
// small inputs reach deep into a valid card:
//   byte 0: bit 0 patch the ECC form of the card (else the raw form),
//           bit 1 recompute the ECC codes of the patched pages afterwards,
//           bit 2 ask the writer for ECC output,
//           bit 3 run the writer over the patched card too (see below)
//   then patches: a 24-bit little-endian offset into the image (taken modulo
//   its size), a length byte and that many bytes; up to 3 bytes after the
//   last whole patch are not read.
// The card holds the game's save directory (an empty file, a one-cluster and
// a three-cluster file) and another game's directory with a subdirectory.
// No input may make the reader or the writer read or write outside their
// buffers or throw out of them; a refusal leaves the outputs as they were,
// and a card the writer hands out has the size of the form asked for.
// Both forms of the card are built once; each input patches them in place
// and the patched pages are put back afterwards, so that an input costs the
// reading of its card, not copies of 8 MiB. A write makes a fresh 8 MiB
// image, which under the sanitizers costs as much as a hundred readings:
// of the inputs whose bit 3 asks for it, one in sixteen (those whose hash
// of all bytes has its top four bits clear) runs the writer, so that the
// mutations of such an input still mostly read.
//
// The target compiles the card reader and writer. Seeds:
// fuzz/corpus/memory_card_fuzz/ (made by fuzz/corpus/make_memory_card_seeds.py).
// Run with -max_len=4096.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// One form of the base card, patched in place by an input and put back.
struct Base {
    Bytes pristine;
    Bytes image;
    size_t stride;
};

Base MakeBase(bool ecc) {
    Base base{BaseCard(ecc), {}, ecc ? VantorSave::kCardPageStride : VantorSave::kCardPageData};
    base.image.resize(base.pristine.size());
    std::memcpy(base.image.data(), base.pristine.data(), base.image.size());
    return base;
}

// FNV-1a over the input: which inputs that ask for the writer get it.
bool Writes(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return (data[0] & 8) && hash >> 28 == 0;
}

Base& BaseOf(bool ecc) {
    static Base raw = MakeBase(false);
    static Base with_ecc = MakeBase(true);
    return ecc ? with_ecc : raw;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VantorSave::SetSaveClock([](std::time_t* now) {
        *now = kTime;
        return true;
    });
    if (size == 0) return 0;
    static const FileMap save = SaveFiles();
    const uint8_t flags = data[0];
    const bool ecc_in = flags & 1;
    Base& base = BaseOf(ecc_in);
    Bytes& image = base.image;
    const size_t stride = base.stride;
    std::vector<size_t> touched;
    for (size_t at = 1; at + 4 <= size;) {
        const size_t offset = (data[at] | data[at + 1] << 8 | data[at + 2] << 16) % image.size();
        const size_t length = std::min<size_t>({data[at + 3], size - at - 4, image.size() - offset});
        std::memcpy(image.data() + offset, data + at + 4, length);
        for (size_t p = offset / stride; p <= (offset + (length ? length - 1 : 0)) / stride; ++p) touched.push_back(p);
        at += 4 + length;
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    if (ecc_in && (flags & 2))
        for (size_t p : touched) VantorSave::SealPage(image.data() + p * stride);

    FileMap files{{"kept", {1}}};
    bool found = false;
    std::string error;
    if (VantorSave::ReadMemoryCard(image, files, found, error, kSave)) {
        Expect(error.empty());
    } else {
        Expect(!error.empty() && files.size() == 1 && files.count("kept"));
    }

    if (Writes(data, size)) {
        Bytes out{7};
        const bool ecc_out = flags & 4;
        if (VantorSave::WriteMemoryCard(image, save, out, error, ecc_out, kSave)) {
            // The writer has read the card back itself.
            Expect(error.empty() && out.size() == (ecc_out ? VantorSave::kCardEccSize : VantorSave::kCardRawSize));
        } else {
            Expect(!error.empty() && out == Bytes{7});
        }
    }

    // The card as it was for the next input.
    for (size_t p : touched) std::memcpy(image.data() + p * stride, base.pristine.data() + p * stride, stride);
    return 0;
}
