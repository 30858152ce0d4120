// A set of game files by number, written as the file table "MURA3.FHD", the
// data image "IMG_BD.BIN" and loose files of an extracted tree. Shared by
// the tests and the synthetic disc generator.
#pragma once

#include "tools/gamedata/disc_writer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TestData {

using Bytes = std::vector<uint8_t>;

struct DataFile {
    Bytes bytes;              // the file as the game sees it (decoded)
    bool compressed = false;  // stored in a container
    bool in_image = true;
    bool loose = false;  // also under dir + name in the data folder (compressed: its decoded copy)
    std::string dir = "bin/data/";
    std::string name;
    uint32_t sector = 0;  // set by Write
    Bytes stored;         // set by Write: the bytes in the image
};

// Image files start at sector 16 and follow each other, each on its own
// sectors.
class DataSet {
public:
    DataFile& Add(uint32_t number, Bytes bytes, bool compressed = false);
    // False when a file could not be written.
    bool Write(const fs::path& folder);
    DataFile& File(uint32_t number) { return files_.at(number); }
    const std::map<uint32_t, DataFile>& Files() const { return files_; }
    uint32_t ImageSectors() const { return image_sectors_; }

private:
    std::map<uint32_t, DataFile> files_;
    uint32_t image_sectors_ = 0;
};

}  // namespace TestData
