/*
 * Fills a table of callbacks through which the save layer asks the game for its icon record and
 * for files of the game data. Icons() hands the table out, and the functions behind it keep no
 * state here: they look sizes and sectors up in the file table on each call. ReadFile turns such a
 * lookup into one request to the load service.
 */
#include "port/port_save_icons.h"

#include "game/file/filetable.h"
#include "game/file/load_service.h"
#include "game/system/mc_path.h"

#include <algorithm>

namespace PortSaveIcons {

namespace {

VantorSave::Bytes IconRecord() {
    VantorSave::Bytes record(MC_ICON_SYS_SIZE, 0);
    MemoryCardSetIconSysData(record.data(), 0);
    return record;
}

int IconFile() { return GetIconDataLabel(0, 0); }
int FileCount() { return GetFileNum(); }
int64_t FileSize(int file) { return GetFileSize(file); }

// The whole file; `expected` is the stored size the read must report.
bool ReadFile(int file, VantorSave::Bytes& out, int64_t& stored, int64_t& expected) {
    const int size = GetFileSize(file);
    const bool compressed = cddatIsCmpFile(file) != 0;
    const int packed = compressed ? GetFileCmpSize(file) : size;
    // An empty file or a missing packed size ends the read here, with the three outputs untouched.
    if (size <= 0 || packed <= 0) return false;
    char relative[256];
    Vantor_CdFilePath(file, relative, sizeof relative);
    // The request asks for packed bytes while the caller gets size bytes, so the buffer must cover
    // the larger. With size 1000 and packed 1200 it is 1200 long and is cut to 1000 below.
    VantorSave::Bytes buffer(static_cast<size_t>(std::max(size, packed)), 0);
    Vantor_FileLoadRequest request{};
    request.file = file;
    request.sector = GetFileStartSector(file);
    request.bytes = packed;
    request.total = packed;
    request.table_size = size;
    request.plain_name = relative;
    request.compressed_name = relative;
    request.compressed = compressed ? 1 : 0;
    int read = 0;
    if (!Vantor_FileLoadReadData(&request, buffer.data(), &read)) return false;
    // A read of unexpected length still returns true, so the caller has to compare stored with
    // expected.
    stored = read;
    expected = packed;
    buffer.resize(static_cast<size_t>(size));
    out = std::move(buffer);
    return true;
}

}  // namespace

VantorSave::GameIcons Icons() {
    VantorSave::GameIcons icons;
    icons.iconRecord = IconRecord;
    icons.iconFile = IconFile;
    icons.fileCount = FileCount;
    icons.fileSize = FileSize;
    icons.readFile = ReadFile;
    return icons;
}

}  // namespace PortSaveIcons
