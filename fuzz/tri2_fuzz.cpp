// Feeds arbitrary bytes to the TRI2 run check as a run of files (the first
// byte gives the file count): a run the check accepts is measured, visited
// and uploaded into GS memory, and nothing may be read outside the bytes.
//
// The target compiles game/graph3d/gra3dTRI2.cpp and ps2/libgraph.cpp
// (include paths: the checkout); fuzz/graph3d_edges.cpp and fuzz/gs_edges.cpp
// supply what they call beyond that. Seeds: fuzz/corpus/tri2_fuzz/. Run with
// -max_len=16384.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/graph3d/gra3dTRI2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int count = data[0] % 8;
    // A copy of exactly the run's size, 16-byte aligned like a loaded file.
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (!gra3dCheckTRI2Run(bytes.data(), bytes.size(), count)) return 0;
    auto* first = reinterpret_cast<SGDTRI2FILEHEADER*>(bytes.data());
    TRI2SIZEDATA s = {0, 0xFFFFFFFF, 0, 0, 0};
    auto* file = bytes.data();
    for (int i = 0; i < count; ++i) {
        gra3dGetTRI2SizeData(&s, &s, reinterpret_cast<SGDTRI2FILEHEADER*>(file));
        file += 16 * (reinterpret_cast<SGDTRI2FILEHEADER*>(file)->qwords + 1);
    }
    int images = 0;
    gra3dHostForEachTRI2Image(count, first, [](sceGsLoadImage*, void* n) { ++*static_cast<int*>(n); }, &images);
    gra3dHostLoadTRI2(count, first);
    return 0;
}
