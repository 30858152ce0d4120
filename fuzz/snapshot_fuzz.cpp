// Feeds arbitrary bytes to the play snapshot reader as a whole file. A file
// taken as a snapshot must hold its head, its image and its extra record
// within the bytes given, with a character of 0 to 2 and a floor index of
// 0 to 15; the skip-list reader takes the same bytes as text.
//
// The target compiles the snapshot file's pure parts; the memory-card
// checksum rule is supplied by snapshot_edges.cpp. Seeds:
// fuzz/corpus/snapshot_fuzz/. Run with -max_len=4096.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "port/debug/vantor_warp_snap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VantorWarp::SnapFile file;
    if (VantorWarp::ParseSnapshot(data, size, &file) == VantorWarp::SnapParse::kOk) {
        const uint64_t whole = VantorWarp::kSnapHeadSize + uint64_t(file.head.image_length) + VantorWarp::kSnapExtraSize;
        if (whole > size || file.image.size() != file.head.image_length || file.extra.player > 2 ||
            file.extra.floor < 0 || file.extra.floor > 15) {
            std::abort();
        }
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int index : VantorWarp::ParseSnapSkip(text.c_str()))
        if (index < 0) std::abort();
    return 0;
}
