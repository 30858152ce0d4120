// The identity of the user's font data: a fingerprint of the two font files,
// computed once when the file table is installed.
#include "vantor/vantor_fonts.h"

#include <SDL3/SDL_log.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <array>

#include "game/file/filetable.h"
#include "game/file/load_service.h"
#include "vantor/vantor_font_internal.h"

namespace VantorFonts {

namespace {

constexpr std::array<int, 2> kFontFiles = {2758, 2759};
constexpr int64_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr char kTag[] = "vantor-font-packs-v1:nl3";

std::string identity[1];
bool prepared = false;

std::string Sha256Hex(const uint8_t* data, size_t size) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, size, data);
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * sizeof digest);
    for (uint8_t b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

// The bytes of font file n as the game would load them; false when it
// cannot be read or is empty or too large.
bool ReadFontFile(int n, std::vector<uint8_t>& out) {
    if (n < 0 || n >= GetFileNum()) return false;
    const int size = GetFileSize(n);
    const bool compressed = cddatIsCmpFile(n) != 0;
    const int stored = compressed ? GetFileCmpSize(n) : 0;
    if (size <= 0 || size > kMaxFileBytes) return false;
    if (compressed && (stored <= 0 || stored > kMaxFileBytes)) return false;
    char path[256];
    Vantor_CdFilePath(n, path, sizeof path);

    std::vector<uint8_t> buffer(static_cast<size_t>(std::max(size, stored)), 0);
    Vantor_FileLoadRequest request{};
    request.file = n;
    request.sector = GetFileStartSector(n);
    request.bytes = compressed ? stored : size;
    request.total = request.bytes;
    request.table_size = size;
    request.plain_name = path;
    request.compressed_name = path;
    request.compressed = compressed ? 1 : 0;
    if (!Vantor_FileLoadReadData(&request, buffer.data(), nullptr)) return false;
    buffer.resize(static_cast<size_t>(size), 0);
    out = std::move(buffer);
    return true;
}

}  // namespace

const std::string& Identity() { return identity[CurrentSet()]; }

std::string Fingerprint(const std::vector<std::vector<uint8_t>>& files) {
    if (files.empty()) return {};
    std::vector<std::string> digests;
    for (const std::vector<uint8_t>& file : files) {
        size_t size = file.size();
        while (size > 0 && file[size - 1] == 0) --size;
        if (size == 0) return {};
        digests.push_back(Sha256Hex(file.data(), size));
    }
    std::sort(digests.begin(), digests.end());
    std::string stream(kTag, sizeof kTag);  // the tag and its 0 byte
    for (const std::string& d : digests) stream += d;
    return Sha256Hex(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
}

void Prepare() {
    if (prepared) return;
    prepared = true;
    std::vector<std::vector<uint8_t>> files;
    for (int n : kFontFiles) {
        std::vector<uint8_t> bytes;
        if (!ReadFontFile(n, bytes)) break;
        files.push_back(std::move(bytes));
    }
    if (files.size() == kFontFiles.size()) identity[0] = Fingerprint(files);
    SDL_Log("Vantor: original font set %d -> %s", 0,
            identity[0].empty() ? "unavailable; using original fonts" : identity[0].c_str());
}

int CurrentSet() { return 0; }

}  // namespace VantorFonts
