// Feeds arbitrary bytes to the disc-image reader and to the image check that
// looks for the game's files in it. The input is the image from byte 32768
// on (the descriptors); the system area before it, which the reader never
// interprets, is zeros. Listing, lookup and reading must stay inside the
// image, terminate, and never hand out a name that could leave the tree.
#include "vantor/vantor_datacheck.h"
#include "vantor/vantor_iso.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr off_t kSystemArea = 32768;

void Require(bool ok) {
    if (!ok) std::abort();
}

// The image lives in an anonymous in-memory file, reopened by path as the
// reader would open a disc image.
const std::string& ImagePath(int* fd_out) {
    static int fd = memfd_create("vantor-iso-fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    *fd_out = fd;
    return path;
}

bool SafeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Walks the tree breadth-first with bounds on depth and on the listings made,
// since a directory may contain itself.
void Walk(VantorIso9660::Image& image) {
    struct Item {
        VantorIso9660::Entry entry;
        std::string path;
        int depth;
    };
    std::vector<Item> queue{{image.Root(), "", 0}};
    std::vector<uint8_t> buffer(4096);
    for (size_t next = 0, listings = 0; next < queue.size() && listings < 16; ++next) {
        const Item item = queue[next];
        if (!item.entry.directory) {
            const size_t n = item.entry.size < buffer.size() ? static_cast<size_t>(item.entry.size) : buffer.size();
            image.Read(item.entry.offset, buffer.data(), n);
            continue;
        }
        if (item.depth >= 4) continue;
        ++listings;
        for (const VantorIso9660::Entry& e : image.List(item.entry)) {
            Require(SafeName(e.name));
            if (queue.size() < 64) queue.push_back({e, item.path + "/" + e.name, item.depth + 1});
        }
    }
    // The first names in the root are found again by lookup, in upper case
    // with a trailing "." and a version (a name that ends in "." keeps it).
    for (size_t i = 1; i < queue.size() && i < 5; ++i) {
        if (queue[i].depth != 1) continue;
        std::string upper = queue[i].entry.name;
        for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        VantorIso9660::Entry found;
        Require(image.Find(upper + ".;1", &found));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd;
    const std::string& path = ImagePath(&fd);
    if (fd < 0) std::abort();
    // The system area is never written, so it stays zeros.
    Require(ftruncate(fd, kSystemArea + static_cast<off_t>(size)) == 0);
    if (size > 0) Require(pwrite(fd, data, size, kSystemArea) == static_cast<ssize_t>(size));

    VantorIso9660::Image image;
    const int opened = image.Open(path);
    Require(opened >= 0 && opened <= 2);
    if (opened != 0) return 0;
    Walk(image);
    VantorIso9660::Entry e;
    for (const char* p : {"", "IMG_BD.BIN", "MURA3.FHD;1", "a/b/c", "/x//y/", "..", "a/../b"}) image.Find(p, &e);
    std::vector<VantorIso9660::Entry> root;
    const int found = VantorPath::FindGameInImage(path, &root);
    Require(found >= 0 && found <= 5);
    return 0;
}
