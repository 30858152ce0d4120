// Play snapshots: the whole saved state of a game in play as the game's
// save blocks hold it, with the in-game work and the player's exact place,
// in ".vns" files under "debug/snapshots" of the user folder. A snapshot is
// applied through the game's own start path by the warp job. Game thread.
//
// File: an 88-byte head, the game-state image (the save blocks end to end
// and their 4-byte checksum), a 108-byte extra record; little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace VantorWarp {

struct SnapHead {
    char magic[6];  // "VNSNAP"
    uint8_t zero;
    uint8_t version;  // 4
    uint32_t head_size;   // 88
    uint32_t image_length;
    uint32_t extra_size;  // 108
    uint32_t blocks;
    uint32_t hash;
    int32_t area;
    int32_t side;
    int32_t world;
    int32_t chapter;
    int32_t title;
    int32_t player;
    int32_t hours;
    int32_t minutes;
    int32_t seconds;
    int64_t time;
    float pos[4];
};
static_assert(sizeof(SnapHead) == 88 && offsetof(SnapHead, time) == 64);

struct SnapExtra {
    uint8_t player;
    uint8_t chapter;
    uint8_t title;
    uint8_t world;
    uint8_t byte4;
    uint8_t world_side;
    uint8_t dream;
    uint8_t zero;
    uint32_t points;
    uint32_t best_score;
    int32_t play_time[4];
    uint32_t difficulty;
    uint32_t word1;
    uint32_t word2;
    uint8_t lock[28];
    float pos[4];
    float rot[4];
    int32_t floor;
};
static_assert(sizeof(SnapExtra) == 108 && offsetof(SnapExtra, pos) == 72 && offsetof(SnapExtra, floor) == 104);

constexpr char kSnapMagic[6] = {'V', 'N', 'S', 'N', 'A', 'P'};
constexpr uint32_t kSnapVersion = 4;
constexpr size_t kSnapHeadSize = sizeof(SnapHead);
constexpr size_t kSnapExtraSize = sizeof(SnapExtra);
constexpr const char* kSnapFolder = "debug/snapshots";

// One row of the snapshot list.
struct SnapEntry {
    std::string path;
    std::string name;
    bool loadable = false;
    SnapHead head{};
};

// One save block of the running game.
struct SaveBlock {
    void* data;
    int32_t size;
};
std::vector<SaveBlock> SaveBlocks();
// FNV-1a over the sizes, each as its 4 little-endian bytes.
uint32_t LayoutHash(const std::vector<SaveBlock>& blocks);
// 4 + the sum of the sizes.
uint64_t ImageLength(const std::vector<SaveBlock>& blocks);

// Captures the live game into an image, a head and an extra record.
void GatherGame(std::vector<uint8_t>& image, SnapHead& head, SnapExtra& extra);
void SaveSnapshot();
void RequestLoad(const SnapEntry& entry);
std::filesystem::path UserPath(const std::string& relative, bool create);
void RefreshList();
// The list and its re-read mark.
std::vector<SnapEntry>& Snapshots();
void MarkListDirty();

// Reading a whole file, with nothing of the game touched.
enum class SnapParse { kOk, kUnreadable, kNotSnapshot, kChecksum };
struct SnapFile {
    SnapHead head{};
    std::vector<uint8_t> image;
    SnapExtra extra{};
};
SnapParse ParseSnapshot(const uint8_t* data, size_t size, SnapFile* out);
// True when 8 bytes are the magic with version 4.
bool SnapMagicOk(const uint8_t* first8);

// The block indexes listed in a VANTOR_SNAP_SKIP text: every run of digits.
std::vector<int> ParseSnapSkip(const char* text);
// Applies a carried image to the live game (warp job step 2 of a snapshot
// load or a world move); false, with nothing applied, when the image was
// made for another save-block layout.
bool ApplyImage();

}  // namespace VantorWarp
