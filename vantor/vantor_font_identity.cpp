// The identity of the user's font data: a fingerprint of the font files,
// computed once when the file table is installed.
#include "vantor/vantor_fonts.h"

#include <SDL3/SDL_log.h>
#include <nettle/sha2.h>

#include <algorithm>

#include "vantor/vantor_font_internal.h"

namespace VantorFonts {

namespace {

// The tag is hashed into each fingerprint, so changing it changes all identities.
constexpr char kTag[] = "vantor-font-packs-v1:nl3";

// An empty string means that no identity is available.
std::string identity[1];
bool prepared = false;
FontFiles font_files;

std::string Sha256Hex(const uint8_t* data, size_t size) {
    // Nettle's update takes the length before the data.
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, size, data);
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * sizeof digest);
    for (uint8_t b : digest) {
        // The high half of each byte comes first: 0xA7 gives "a7".
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

}  // namespace

const std::string& Identity() { return identity[CurrentSet()]; }

std::string Fingerprint(const std::vector<std::vector<uint8_t>>& files) {
    if (files.empty()) return {};
    std::vector<std::string> digests;
    for (const std::vector<uint8_t>& file : files) {
        size_t size = file.size();
        while (size > 0 && file[size - 1] == 0) --size;
        // One file that is empty or all zeros voids the whole fingerprint.
        if (size == 0) return {};
        // Hashed without its trailing zero bytes, so padding does not alter the identity.
        digests.push_back(Sha256Hex(file.data(), size));
    }
    // Sorting makes the result independent of the order of the files.
    std::sort(digests.begin(), digests.end());
    std::string stream(kTag, sizeof kTag);  // the tag and its 0 byte
    for (const std::string& d : digests) stream += d;
    return Sha256Hex(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
}

void Prepare() {
    if (prepared) return;
    // Set before the work, so a failed attempt is not repeated; SetFontFiles has to be called
    // earlier.
    prepared = true;
    std::vector<std::vector<uint8_t>> files;
    for (int i = 0; i < font_files.count && font_files.read; ++i) {
        std::vector<uint8_t> bytes;
        if (!font_files.read(i, bytes)) break;
        files.push_back(std::move(bytes));
    }
    // A failed read ends the loop early, the counts differ and the identity stays empty. No
    // partial set is fingerprinted.
    if (static_cast<int>(files.size()) == font_files.count) identity[0] = Fingerprint(files);
    SDL_Log("Vantor: original font set %d -> %s", 0,
            identity[0].empty() ? "unavailable; using original fonts" : identity[0].c_str());
}

int CurrentSet() { return 0; }

void SetFontFiles(const FontFiles& files) { font_files = files; }

}  // namespace VantorFonts
