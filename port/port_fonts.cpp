// The game's font files as the HD font packs' fingerprint reads them:
// game files 2758 and 2759, through the file table and the file-load
// service.
#include "port/port_fonts.h"

#include <algorithm>
#include <array>

#include "game/file/filetable.h"
#include "game/file/load_service.h"

namespace PortFonts {

namespace {

constexpr std::array<int, 2> kFontFiles = {2758, 2759};
constexpr int64_t kMaxFileBytes = 16 * 1024 * 1024;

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

bool ReadFontSetFile(int index, std::vector<uint8_t>& out) {
    return index >= 0 && index < static_cast<int>(kFontFiles.size()) && ReadFontFile(kFontFiles[index], out);
}

}  // namespace

VantorFonts::FontFiles FontFiles() { return {static_cast<int>(kFontFiles.size()), ReadFontSetFile}; }

}  // namespace PortFonts
