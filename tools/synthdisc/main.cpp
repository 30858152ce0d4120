// synthdisc [--iso IMAGE] FOLDER
// Writes the synthetic game disc's MURA3.FHD and IMG_BD.BIN into FOLDER
// and, with --iso, an ISO 9660 image of the two to IMAGE (xorriso makes it).
#include "tools/synthdisc/synthdisc.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::filesystem::path folder, iso;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--iso") == 0 && i + 1 < argc) {
            iso = argv[++i];
        } else if (argv[i][0] != '-' && folder.empty()) {
            folder = argv[i];
        } else {
            folder.clear();
            break;
        }
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: synthdisc [--iso IMAGE] FOLDER\n");
        return 2;
    }
    std::string error;
    if (!SynthDisc::Write(folder, iso, &error)) {
        std::fprintf(stderr, "synthdisc: %s\n", error.c_str());
        return 1;
    }
    std::printf("synthdisc: wrote %s%s%s\n", folder.c_str(), iso.empty() ? "" : " and ", iso.c_str());
    return 0;
}
