// Feeds arbitrary bytes to the file-table readers: the first 8 bytes are the
// data image's size (little-endian), the rest is "MURA3.FHD". The table check
// and every accessor must stay inside the table; sizes are never negative;
// a table the check accepts must place every present file inside the image.
#include "game/file/filetable.h"
#include "vantor/vantor_datacheck.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

void Accessors(int n) {
    Require(GetFileSize(n) >= -1);
    Require(GetFileSectorSize(n) >= 0);
    Require(GetFileCmpSize(n) >= 0);
    const int cmp = cddatIsCmpFile(n);
    Require(cmp == 0 || cmp == 1);
    GetFileStartSector(n);
    const int label = GetFileExtLabel(n);
    Require(label >= 0 && label <= 255);
    Require(std::strlen(GetFileName(n)) < 256);
    // Caller buffers of exactly their stated size.
    std::unique_ptr<char[]> name(new char[256]);
    GetFileNameBuffer(n, name.get());
    for (int size : {0, 1, 4, 64}) {
        std::unique_ptr<char[]> path(new char[size > 0 ? size : 1]);
        Vantor_CdFilePath(n, path.get(), size);
        if (size > 0) Require(std::strlen(path.get()) < static_cast<size_t>(size));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    uint64_t image_size;
    std::memcpy(&image_size, data, 8);
    const uint8_t* table = data + 8;
    const size_t table_size = size - 8;

    const int check = VantorPath::CheckFileTable(table, table_size, image_size);
    Require(check == 0 || check == 4 || check == 5);

    cddatInit("host0:", table, table_size);
    const int count = GetFileNum();
    for (int n = 0; n < 16; ++n) Accessors(n);
    for (int64_t n : {int64_t{count} - 1, int64_t{count}, int64_t{-1}, int64_t{INT_MIN}, int64_t{INT_MAX}})
        Accessors(static_cast<int>(n));
    cddatSearchFileName("MURA3.FHD");
    cddatSearchFileName("");

    // What the check accepts, the loader may read: every present file's
    // stored bytes lie inside the image (checked for the first and last
    // files, which is where a walk goes wrong).
    if (check == 0) {
        for (int n = 0; n < count; n = n == 63 && count > 128 ? count - 64 : n + 1) {
            if (GetFileSize(n) < 0) continue;
            const uint64_t start = static_cast<uint32_t>(GetFileStartSector(n));
            Require(start * 2048 + static_cast<uint64_t>(GetFileCmpSize(n)) <= image_size);
        }
    }
    cddatSetHeader(nullptr, 0);
    return 0;
}
