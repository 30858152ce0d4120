// Just enough ISO 9660 to find the game's files in a disc image: the primary
// volume descriptor, directory records and lookup by name. No Joliet or Rock
// Ridge names, no multi-extent files, no interleaving.
#pragma once

#include "vantor/vantor_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VantorIso9660 {

struct Entry {
    std::string name;  // bare identifier: no ";version", no trailing "."
    uint64_t offset = 0;
    uint64_t size = 0;
    bool directory = false;
};

class Image {
public:
    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // 0 usable, 1 cannot be opened, sized or its first descriptor read,
    // 2 not an ISO 9660 image.
    int Open(const std::string& path);

    // True only when the whole range lies inside the image and was read.
    bool Read(uint64_t offset, void* buffer, size_t length);

    // A directory's entries in on-disc order, without "." and "..". Records
    // whose names could reach outside the tree (a separator, "." or "..")
    // are left out.
    std::vector<Entry> List(const Entry& directory);

    // Looks a path up component by component, ignoring ASCII case, version
    // suffixes, one trailing "." and empty components; "" is the root.
    bool Find(const std::string& path, Entry* out);

    const std::string& Path() const { return path_; }
    uint64_t Size() const { return size_; }
    uint32_t BlockSize() const { return block_size_; }
    const Entry& Root() const { return root_; }

private:
    std::string path_;
    Vantor_File* file_ = nullptr;
    uint64_t size_ = 0;
    uint32_t block_size_ = 0;
    Entry root_;
};

// The bare form of an identifier: cut at the first ';', then one trailing
// '.' removed.
std::string BareName(const std::string& identifier);

}  // namespace VantorIso9660
