/*
 * Captures a game in play into one byte image, writes it to a file, and puts such an image back
 * into the running game. Loading has two halves: RequestLoad reads and checks the file and parks
 * it in g_job without touching the game, and ApplyImage later copies it over the live save blocks.
 * Both directions walk the list from SaveBlocks in the same order, so the order and sizes of the
 * blocks are part of the format, and a hash of the sizes guards it. The snapshot list is a cache
 * that RefreshList rebuilds only after it was marked dirty.
 */
#include "port/debug/vantor_warp_snap.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "port/debug/vantor_warp_internal.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/outgame/option.h"
#include "game/player/player.h"
#include "game/system/mc_save.h"
#include "vantor/vantor_config_internal.h"
#include "vantor/vantor_path.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "snapshot records are kept in host order");

namespace VantorWarp {

namespace {

std::vector<SnapEntry> g_snaps;
// Starts true so that the first RefreshList reads the folder.
bool g_list_dirty = true;

// Word 0 is the area and word 1 the side. The pointer leads to the game's own data: ApplyImage
// writes through it to change the destination.
uint32_t* AreaBlock() {
    void* block = nullptr;
    MapAreaGetSaveData(&block);
    return static_cast<uint32_t*>(block);
}

// An empty file counts as a failure, like one that cannot be opened or measured. After a failed
// read the vector may already be resized, so its content only counts when the result is true.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size > 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

}  // namespace

std::vector<SaveBlock> SaveBlocks() {
    MC_SAVE_DATA list[MC_SAVE_DATA_MAX];
    SetMemoryCardSaveDataInfo(list, 0, 2);
    std::vector<SaveBlock> blocks;
    for (int i = 0; i < MC_SAVE_DATA_MAX; ++i) {
        // A null address together with size -1 ends the list; a null address with another size is
        // an ordinary entry.
        if (!list[i].address && list[i].size == -1) break;
        const bool sized = list[i].address && list[i].size >= 0;
        // Entries without usable data stay in the list with size 0. Dropping them would shift the
        // indexes that VANTOR_SNAP_SKIP names and change the block count and the layout hash.
        blocks.push_back({list[i].address, sized ? list[i].size : 0});
    }
    return blocks;
}

// The blocks may only be copied between the save preparation and its counterparts, and the head
// and extra record are filled after these, when the current player is available again. Needs a
// game in play, since the player is used without a null check.
void GatherGame(std::vector<uint8_t>& image, SnapHead& head, SnapExtra& extra) {
    const std::vector<SaveBlock> blocks = SaveBlocks();
    // The length includes 4 bytes for the checksum: blocks of 100 and 28 bytes give 132, the copy
    // loop ends with at = 128, and the checksum over those 128 bytes goes into the last 4.
    const uint64_t length = ImageLength(blocks);
    image.assign(size_t(length), 0);
    IngameSaveInit();
    EventEnd();
    size_t at = 0;
    for (const SaveBlock& block : blocks) {
        if (block.size <= 0) continue;
        std::memcpy(image.data() + at, block.data, size_t(block.size));
        at += size_t(block.size);
    }
    SetMemoryCardDataCheckSum(image.data() + at, CalcMemoryCardDataCheckSum(image.data(), int(at)));
    EventAfterSave();
    // The save preparation takes the host addresses out of the in-game and
    // character records; its counterpart puts them back, or the game would
    // go on without a current player.
    IngameSaveEnd();

    const PLYR_WRK* player = Player();
    std::memcpy(head.magic, kSnapMagic, sizeof head.magic);
    head.zero = 0;
    head.version = uint8_t(kSnapVersion);
    head.head_size = uint32_t(kSnapHeadSize);
    head.image_length = uint32_t(length);
    head.extra_size = uint32_t(kSnapExtraSize);
    head.blocks = uint32_t(blocks.size());
    head.hash = LayoutHash(blocks);
    head.area = MapAreaNoGet();
    head.side = int32_t(AreaBlock()[1]);
    head.world = ingame_wrk.world;
    head.chapter = ingame_wrk.chapter;
    // The head keeps this byte as a signed number, so 255 becomes -1 there, while the extra record
    // keeps 255 for putting it back.
    head.title = int8_t(ingame_wrk.shown_chapter);
    head.player = PlyrGetCurNo();
    head.hours = ingame_wrk.play_time.hour;
    head.minutes = ingame_wrk.play_time.minute;
    head.seconds = ingame_wrk.play_time.second;
    head.time = int64_t(std::time(nullptr));
    std::memcpy(head.pos, player->pos, sizeof head.pos);

    extra.player = ingame_wrk.current_char;
    extra.chapter = ingame_wrk.chapter;
    extra.title = ingame_wrk.shown_chapter;
    extra.world = ingame_wrk.world;
    extra.byte4 = ingame_wrk.night_count;
    extra.world_side = player->world_side;
    extra.dream = player->dream;
    extra.points = ingame_wrk.points;
    extra.best_score = ingame_wrk.best_score;
    extra.play_time[0] = ingame_wrk.play_time.hour;
    extra.play_time[1] = ingame_wrk.play_time.minute;
    extra.play_time[2] = ingame_wrk.play_time.second;
    extra.play_time[3] = ingame_wrk.play_time.frame;
    extra.difficulty = uint32_t(ingame_wrk.difficulty);
    extra.word1 = uint32_t(ingame_wrk.item_table);
    extra.word2 = uint32_t(ingame_wrk.map_place);
    std::memcpy(extra.lock, ingame_wrk.lock_tbl, sizeof extra.lock);
    std::memcpy(extra.pos, player->pos, sizeof extra.pos);
    std::memcpy(extra.rot, player->rot, sizeof extra.rot);
    extra.floor = player->mh_no;
}

// Gives an empty path when the name cannot be resolved; SaveSnapshot and RefreshList test for
// that. Saving asks for the preparing call, reading for the one that only resolves.
std::filesystem::path UserPath(const std::string& relative, bool create) {
    char out[1024];
    const int ok = create ? Vantor_PathPrepareUser(relative.c_str(), out, sizeof out)
                          : Vantor_PathResolveUser(relative.c_str(), out, sizeof out);
    if (!ok) return {};
    return std::filesystem::path(out);
}

void SaveSnapshot() {
    // Being in play includes having a current player, which GatherGame relies on.
    if (!InPlay()) {
        SetStatus("Snapshots are taken during play (Story_Normal), not in menus or scenes.");
        return;
    }
    SnapHead head{};
    SnapExtra extra{};
    std::vector<uint8_t> image;
    GatherGame(image, head, extra);

    // The name is built from the head's own time, so the file name and the list agree.
    const time_t when = time_t(head.time);
    struct tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char relative[96];
    std::snprintf(relative, sizeof relative, "%s/%s_area%02d_ch%02d.vns", kSnapFolder, stamp, head.area, head.chapter);
    std::filesystem::path path = UserPath(relative, true);
    if (path.empty()) {
        SetStatus(std::string("Could not write ") + relative + ".");
        return;
    }
    // A snapshot of the same second, area and chapter keeps its file.
    std::error_code ec;
    const std::filesystem::path wanted = path;
    // Numbers start at 2: when "..._ch02.vns" exists, "..._ch02-2.vns" is tried, then "-3", up to
    // "-999". The stem comes from the first name, so suffixes do not pile up. If the last one is
    // taken too, the check before the write refuses to replace it.
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
        path = wanted.parent_path() / (wanted.stem().string() + "-" + std::to_string(n) + ".vns");

    // The three parts follow each other without gaps: an image of 132 bytes makes a file of 88 +
    // 132 + 108 = 328.
    std::string bytes(kSnapHeadSize + image.size() + kSnapExtraSize, '\0');
    std::memcpy(bytes.data(), &head, kSnapHeadSize);
    std::memcpy(bytes.data() + kSnapHeadSize, image.data(), image.size());
    std::memcpy(bytes.data() + kSnapHeadSize + image.size(), &extra, kSnapExtraSize);
    g_list_dirty = true;
    if (std::filesystem::exists(path, ec) || !VantorConfig::WriteFileAtomically(path.string(), bytes)) {
        SetStatus("Write failed: " + path.string());
        return;
    }
    SetStatus("Saved " + path.filename().string() + ".");
}

// The file is read and parsed in full before NewJob, so an unreadable or damaged one leaves a job
// under way as it was and only changes the status.
void RequestLoad(const SnapEntry& entry) {
    std::vector<uint8_t> bytes;
    if (!ReadWhole(entry.path, bytes) || bytes.size() < kSnapHeadSize) {
        SetStatus("Could not read " + entry.path + ".");
        return;
    }
    SnapFile file;
    switch (ParseSnapshot(bytes.data(), bytes.size(), &file)) {
        case SnapParse::kOk: break;
        case SnapParse::kChecksum: SetStatus(entry.name + ": the checksum does not match."); return;
        default: SetStatus(entry.name + " is not a snapshot of this version."); return;
    }
    NewJob(kJobSnapshot);
    // Filled in after NewJob, which starts from a fresh job and would drop anything set earlier.
    g_job.image = std::move(file.image);
    g_job.blocks = file.head.blocks;
    g_job.hash = file.head.hash;
    g_job.extra = file.extra;
    g_job.description = "load " + entry.name;
    SetStatus("Requested " + g_job.description + ".");
}

bool ApplyImage() {
    const std::vector<SaveBlock> blocks = SaveBlocks();
    // The length alone is not enough: blocks of 100 and 28 bytes and blocks of 28 and 100 both
    // give 132, but their hashes are taken over the sizes in order. The test stands before the
    // first write, so a refusal leaves the game unchanged.
    if (ImageLength(blocks) != g_job.image.size() || LayoutHash(blocks) != g_job.hash ||
        blocks.size() != g_job.blocks) {
        return false;
    }
    const std::vector<int> skip = ParseSnapSkip(std::getenv("VANTOR_SNAP_SKIP"));
    size_t at = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const SaveBlock& block = blocks[i];
        if (block.size <= 0) continue;
        if (std::find(skip.begin(), skip.end(), int(i)) == skip.end())
            std::memcpy(block.data, g_job.image.data() + at, size_t(block.size));
        // A skipped block still moves the offset on; otherwise each later block would be filled
        // from the bytes of the one before it.
        at += size_t(block.size);
    }
    // These fields are set after the block copy, which could overwrite them, and they are set even
    // when their block is on the skip list.
    const SnapExtra& e = g_job.extra;
    ingame_wrk.chapter = e.chapter;
    ingame_wrk.shown_chapter = e.title;
    ingame_wrk.world = e.world;
    ingame_wrk.night_count = e.byte4;
    ingame_wrk.points = e.points;
    ingame_wrk.best_score = e.best_score;
    ingame_wrk.play_time = {e.play_time[0], e.play_time[1], e.play_time[2], e.play_time[3]};
    ingame_wrk.difficulty = int32_t(e.difficulty);
    ingame_wrk.item_table = int32_t(e.word1);
    ingame_wrk.map_place = int32_t(e.word2);
    std::memcpy(ingame_wrk.lock_tbl, e.lock, sizeof e.lock);
    // The image's copy of the in-game work carries an address of the
    // process that saved it: the current character sets it again.
    ingame_wrk.plyr = nullptr;
    // Characters 0 to 2 are accepted and a higher number falls back to 0. This has to come before
    // Player() is asked, since the pointer was just cleared.
    PlyrSetCurrent(e.player <= 2 ? e.player : 0);
    PLYR_WRK* player = Player();
    player->world_side = e.world_side;
    player->dream = e.dream;
    // The image names the area that was left, so a world move puts its destination over it, after
    // the copy and before the restoring calls below.
    if (g_job.kind == kJobWorldMove) {
        uint32_t* area = AreaBlock();
        area[0] = uint32_t(g_job.params.area);
        area[1] = uint32_t(g_job.params.side);
    }
    // The game's own after-load steps run last, when the blocks, the extra fields and the area
    // have their final values.
    EventAfterLoad();
    title_start_flg.restore = 1;
    IngameLoadRestore();
    OptionApplySound();
    return true;
}

// The rows are cleared and refilled by RefreshList, so a reference to one does not outlive a
// rescan.
std::vector<SnapEntry>& Snapshots() { return g_snaps; }
void MarkListDirty() { g_list_dirty = true; }

// Costs next to nothing while the list is unmarked. The mark is cleared first, so a missing folder
// gives an empty list that stays so until the next mark.
void RefreshList() {
    if (!g_list_dirty) return;
    g_list_dirty = false;
    const std::vector<SaveBlock> blocks = SaveBlocks();
    const uint32_t hash = LayoutHash(blocks);
    const uint64_t length = ImageLength(blocks);
    g_snaps.clear();
    const std::filesystem::path folder = UserPath(kSnapFolder, false);
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return;
    const bool in_play = InPlay();
    std::filesystem::directory_iterator it(folder, ec), end;
    // The error_code forms end the walk quietly when the folder cannot be read further, keeping
    // the rows found so far.
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".vns" || !it->is_regular_file(ec)) continue;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) continue;
        uint8_t bytes[kSnapHeadSize];
        // Only the head is read, which keeps a scan short. A damaged image therefore still gets a
        // row and is found out by RequestLoad.
        const bool read = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
        std::fclose(file);
        if (!read || !SnapMagicOk(bytes)) continue;
        SnapEntry entry;
        entry.path = path.string();
        entry.name = path.stem().string();
        std::memcpy(&entry.head, bytes, sizeof bytes);
        // In play the hash and length must match the running game's blocks; outside play they are
        // not compared here, and ApplyImage decides later. The answer holds for the moment of the
        // scan, so it takes a new mark to have it worked out again.
        entry.loadable = entry.head.head_size == kSnapHeadSize &&
                         (!in_play || (entry.head.hash == hash && entry.head.image_length == length));
        g_snaps.push_back(std::move(entry));
    }
    // Newest first; snapshots of the same second keep the order in which the folder gave them.
    std::stable_sort(g_snaps.begin(), g_snaps.end(),
                     [](const SnapEntry& a, const SnapEntry& b) { return a.head.time > b.head.time; });
}

}  // namespace VantorWarp
