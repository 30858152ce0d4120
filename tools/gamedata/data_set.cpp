/*
 * Collects numbered files, then lays them out in ascending number order as sectors of one image
 * while filling the matching table entries. Sectors and stored bytes are known only after Write,
 * which recomputes them on each call.
 */
#include "tools/gamedata/data_set.h"

#include "tools/gamedata/cmp_container.h"

namespace TestData {

namespace {

constexpr uint32_t kFirstSector = 16;

}  // namespace

// Adding a number again replaces its contents, compression and name but keeps its other settings.
// The reference stays valid as more files are added, since map nodes do not move.
DataFile& DataSet::Add(uint32_t number, Bytes bytes, bool compressed) {
    DataFile& f = files_[number];
    f.bytes = std::move(bytes);
    f.compressed = compressed;
    f.name = "f" + std::to_string(number) + ".bin";
    return f;
}

bool DataSet::Write(const fs::path& folder) {
    TableSpec spec;
    Bytes image(size_t(kFirstSector) * 2048, 0);
    bool ok = true;
    for (auto& [number, f] : files_) {
        f.stored = f.compressed ? TestCmp::Containerise(f.bytes, 0x8000) : f.bytes;
        // A file kept out of the image points far past its end.
        f.sector = f.in_image ? uint32_t(image.size() / 2048) : 0x100000;
        if (f.in_image) {
            image.insert(image.end(), f.stored.begin(), f.stored.end());
            // Pads to a whole sector: 3000 stored bytes take two, so the next file starts two
            // sectors on.
            image.resize((image.size() + 2047) & ~size_t(2047));
        }
        if (f.loose) ok = WriteFile(folder / (f.dir + f.name), f.bytes) && ok;
        TableFile t;
        t.size = uint32_t(f.bytes.size());
        t.stored_word = uint32_t(f.stored.size()) << 1 | (f.compressed ? 1 : 0);
        t.sector = f.sector;
        t.dir = f.dir;
        t.name = f.name;
        spec.files[number] = t;
    }
    image_sectors_ = uint32_t(image.size() / 2048);
    ok = WriteFile(folder / "MURA3.FHD", BuildTable(spec)) && ok;
    return WriteFile(folder / "IMG_BD.BIN", image) && ok;
}

}  // namespace TestData
