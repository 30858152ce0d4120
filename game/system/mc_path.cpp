/*
 * Builds the card's directory names, file paths and icon records, and works out how much room each
 * directory should take. Everything comes from constant tables indexed by kind, and out-of-range
 * kinds or indexes get empty text, -1 or a fixed fallback instead of a table read. Names are put
 * together as strings and cut to the caller's buffer. The cluster totals are finally compared with
 * the latest directory listing in MemoryCardCheckDirBroken.
 */
#include "game/system/mc_path.h"

#include "game/file/filetable.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_save.h"
#include "vantor/vantor_save_codec.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kKinds = MC_SAVE_KIND_NUM;

const char* const game_dir_name[kKinds] = {
    "BESLES-71942MURA-BD",  "BESLES-71942MURA-BA1", "BESLES-71942MURA-BA2",
    "BESLES-71942MURA-BA3", "BESLES-71942MURA-BA4", "BESLES-71942MURA-BA5",
};

// The order fixes the file numbers used elsewhere: 0 system data, 1 head, then slot + 2. The
// length must agree with data_file_num, which is the bound DataFileName checks.
const char* const game_file_name[] = {
    "Mura3System", "BESLES-71942MURA-BD", "Mura3Play0", "Mura3Play1", "Mura3Play2", "Mura3Play3", "Mura3Play4",
};
const char* const album1_file_name[] = {"BESLES-71942MURA-BA1", "Mura3Album0"};
const char* const album2_file_name[] = {"BESLES-71942MURA-BA2", "Mura3Album1"};
const char* const album3_file_name[] = {"BESLES-71942MURA-BA3", "Mura3Album2"};
const char* const album4_file_name[] = {"BESLES-71942MURA-BA4", "Mura3Album3"};
const char* const album5_file_name[] = {"BESLES-71942MURA-BA5", "Mura3Album4"};
const char* const* const data_file_name[kKinds] = {
    game_file_name, album1_file_name, album2_file_name, album3_file_name, album4_file_name, album5_file_name,
};

const int data_file_num[kKinds] = {7, 2, 2, 2, 2, 2};
// The data files plus icon.sys and one icon file: 7 + 2 = 9 for the game, 2 + 2 = 4 for an album.
const int dir_file_num[kKinds] = {9, 4, 4, 4, 4, 4};
const int icon_data_label[kKinds] = {3851, 3852, 3852, 3852, 3852, 3852};
const char* const mc_icon_name[kKinds] = {
    "mura-b-game.ico",   "mura-b-album0.ico", "mura-b-album1.ico",
    "mura-b-album2.ico", "mura-b-album3.ico", "mura-b-album4.ico",
};
// The second title lines, written in full-width letters when stored.
const char* const mc_icon_sub_title[kKinds] = {
    "GameData", "AlbumData1", "AlbumData2", "AlbumData3", "AlbumData4", "AlbumData5",
};
constexpr const char* kIconTitle = "Project Mura 3";
constexpr int kIconIndexNum = 3;  // list view, copying, deleting: one file for all three

const uint32_t mc_bgcolor[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {176, 64, 64, 0}};
const uint32_t mc_lightdir[3][4] = {
    {0xBE4CCCCC, 0x3F000000, 0x3F000000, 0},
    {0x3E999999, 0xBECCCCCC, 0xBDCCCCCC, 0},
    {0x3E999999, 0xBF000000, 0x3F000000, 0},
};
const uint32_t mc_lightcol[3][4] = {
    {0x3ECCCCCC, 0x3ECCCCCC, 0x3ECCCCCC, 0},
    {0x3E800000, 0x3E999999, 0x3E999999, 0},
    {0x3E199999, 0x3E4CCCCC, 0x3E4CCCCC, 0},
};
const uint32_t mc_ambient[4] = {0x3E999999, 0x3E999999, 0x3E999999, 0};

bool ValidKind(int kind) { return kind >= 0 && kind < kKinds; }

// The data file's name, or null for a kind or index out of range.
const char* DataFileName(int kind, int index) {
    // The kind is tested first because it indexes data_file_num in the last test.
    if (!ValidKind(kind) || index < 0 || index >= data_file_num[kind]) return nullptr;
    return data_file_name[kind][index];
}

void Copy(char* destination, const std::string& text) {
    // The destination must have room for MC_NAME_MAX bytes; longer text is cut to 63 characters
    // and a NUL.
    std::snprintf(destination, MC_NAME_MAX, "%s", text.c_str());
}

std::string DirName(int kind) { return ValidKind(kind) ? game_dir_name[kind] : ""; }

// Letters, digits and spaces in their full-width Shift-JIS forms.
std::string FullWidth(const char* ascii) {
    std::string out;
    for (const char* c = ascii; *c; ++c) {
        uint8_t second = 0;
        uint8_t first = 0x82;
        // Each character becomes two bytes: 'P' is 15 after 'A', giving 0x82 0x6F, and '3' gives
        // 0x82 0x52.
        if (*c >= 'A' && *c <= 'Z') {
            second = static_cast<uint8_t>(0x60 + (*c - 'A'));
        } else if (*c >= 'a' && *c <= 'z') {
            second = static_cast<uint8_t>(0x81 + (*c - 'a'));
        } else if (*c >= '0' && *c <= '9') {
            second = static_cast<uint8_t>(0x4F + (*c - '0'));
        } else {
            // Whatever is not a letter or digit, punctuation included, turns into the full-width
            // space 0x81 0x40.
            first = 0x81;
            second = 0x40;
        }
        out += static_cast<char>(first);
        out += static_cast<char>(second);
    }
    return out;
}

std::string IconTitle(int kind) {
    std::string title = FullWidth(kIconTitle);
    if (ValidKind(kind)) title += FullWidth(mc_icon_sub_title[kind]);
    return title;
}

// Writing byte by byte, lowest first, gives the record the same layout whatever the host's byte
// order.
void PutU16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutU32Rows(uint8_t* at, const uint32_t (*rows)[4], int count) {
    for (int r = 0; r < count; ++r)
        for (int i = 0; i < 4; ++i) PutU32(at + 16 * r + 4 * i, rows[r][i]);
}

// Rounds up to whole clusters of 1024 bytes: 1024 gives 1, 1025 gives 2, and 0 or a negative size
// gives 0.
int Clusters(int bytes) { return bytes > 0 ? (bytes + 1023) / 1024 : 0; }

int IconSize(int kind) {
    // Index 0 stands for all three uses, as they share one file. A size that is not positive
    // counts as 0 so it cannot lower the totals.
    const int size = GetIconDataSize(kind, 0);
    return size > 0 ? size : 0;
}

}  // namespace

void MemoryCardSetDirName(char* destination, int kind) { Copy(destination, DirName(kind)); }

void MemoryCardMakeSearchDirPath(char* destination, int kind) { Copy(destination, DirName(kind) + "/*"); }

void MemoryCardSetFilePath(char* destination, int kind, int index) {
    const char* name = DataFileName(kind, index);
    // An index out of range leaves the path ending in the directory's slash.
    Copy(destination, "/" + DirName(kind) + "/" + (name ? name : ""));
}

void MemoryCardSetIconSysPath(char* destination, int kind) { Copy(destination, "/" + DirName(kind) + "/icon.sys"); }

void MemoryCardSetIconFilePath(char* destination, int kind, int index) {
    char name[MC_NAME_MAX];
    MemoryCardSetIconFileName(name, kind, index);
    Copy(destination, "/" + DirName(kind) + "/" + name);
}

void MemoryCardSetIconFileName(char* destination, int kind, int index) {
    const bool known = ValidKind(kind) && index >= 0 && index < kIconIndexNum;
    Copy(destination, known ? mc_icon_name[kind] : "");
}

void MemoryCardSetIconTitleName(char* destination, int kind) {
    // The longest title is 14 + 10 characters, so 48 bytes and a NUL, which fits the 68 bytes.
    std::snprintf(destination, MC_ICON_TITLE_MAX, "%s", IconTitle(kind).c_str());
}

void MemoryCardSetIconSysData(uint8_t* record, int kind) {
    // Clearing first leaves zero in all fields not written below and in the unused tail of the
    // record.
    std::memset(record, 0, MC_ICON_SYS_SIZE);
    std::memcpy(record, "PS2D", 4);
    // Byte length of the first title line, 14 characters at two bytes each, so 28. It marks where
    // the second line begins, since the stored title has no separator.
    PutU16(record + 6, static_cast<uint16_t>(FullWidth(kIconTitle).size()));
    PutU32(record + 12, 96);
    // Rows take 16 bytes each, so the blocks follow without gaps: 16 + 64 = 80, 80 + 48 = 128, 128
    // + 48 = 176, 176 + 16 = 192.
    PutU32Rows(record + 16, mc_bgcolor, 4);
    PutU32Rows(record + 80, mc_lightdir, 3);
    PutU32Rows(record + 128, mc_lightcol, 3);
    PutU32Rows(record + 176, &mc_ambient, 1);
    MemoryCardSetIconTitleName(reinterpret_cast<char*>(record + 192), kind);
    // The names start right after the 68-byte title (192 + 68 = 260), and the spacing of 64 equals
    // MC_NAME_MAX, the most each call can write.
    for (int i = 0; i < kIconIndexNum; ++i)
        MemoryCardSetIconFileName(reinterpret_cast<char*>(record + 260 + 64 * i), kind, i);
}

int GetIconDataLabel(int kind, int index) {
    if (!ValidKind(kind) || index < 0 || index >= kIconIndexNum) return -1;
    return icon_data_label[kind];
}

int GetIconDataSize(int kind, int index) { return GetFileSize(GetIconDataLabel(kind, index)); }

int GetMemoryCardDataFileNum(int kind) { return ValidKind(kind) ? data_file_num[kind] : 0; }

// The 2 added are "." and "..", so the game directory should list 11 entries and an album 6.
int GetMemoryCardAllFileNum(int kind) { return (ValidKind(kind) ? dir_file_num[kind] : 0) + 2; }

int GetMemoryCardDirSize(int kind) {
    if (!ValidKind(kind)) return 3012;
    // The album constant 5060 is icon.sys plus four clusters (964 + 4096); the game directory gets
    // seven (7168). GetMemoryCardDirSizeCluster uses the same split, 1 + 7 and 5, so change both
    // together.
    int bytes = IconSize(kind) + (kind == 0 ? MC_ICON_SYS_SIZE + 7168 : 5060);
    for (int i = 0; i < data_file_num[kind]; ++i) bytes += GetMemoryCardDataSize(kind, i);
    return bytes;
}

int GetMemoryCardDirSizeCluster(int kind) {
    if (!ValidKind(kind)) return 3;
    int clusters = Clusters(IconSize(kind)) + (kind == 0 ? 1 + 7 : 5);
    // Each file is rounded by itself because it occupies whole clusters: two files of 100 bytes
    // take 2, not 1.
    for (int i = 0; i < data_file_num[kind]; ++i) clusters += Clusters(GetMemoryCardDataSize(kind, i));
    return clusters;
}

bool MemoryCardCheckDirBroken(int kind) {
    int expected = GetMemoryCardDirSizeCluster(kind);
    if (kind == 0) {
        // The expected size assumes play files in this program's layout; a
        // European console play file is smaller.
        const int native = static_cast<int>(VantorSave::NativeSize());
        for (int i = 0; i < MC_PLAY_SLOT_NUM; ++i) {
            char name[MC_NAME_MAX];
            std::snprintf(name, sizeof name, "Mura3Play%d", i);
            const uint32_t size = GetMemoryCardCheckDirEntrySize(name);
            // A play file of any third size fails the directory at once, without comparing totals.
            if (size != VantorSave::kConsoleSlotSize && size != static_cast<uint32_t>(native)) return false;
            // Swaps the native share in the total for the real one. A native file changes nothing;
            // a console file lowers the total by the difference in clusters.
            expected += Clusters(static_cast<int>(size)) - Clusters(native);
        }
    }
    // Both the entry count and the cluster total must match, so an extra or absent file is noticed
    // even if the sizes happen to agree.
    return GetMemoryCardCheckDirFileNum() == GetMemoryCardAllFileNum(kind) &&
           expected == GetMemoryCardCheckDirSize();
}
