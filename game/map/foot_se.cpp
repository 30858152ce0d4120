// Footsteps.
#include "game/map/foot_se.h"

#include "game/effect/ingame_effect.h"
#include "game/file/filetable.h"
#include "game/ingame/story_door.h"
#include "game/player/player.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/MapRoomFile.h"
#include "game/map/map_rectangle.h"
#include "game/sound/snd_bank.h"
#include "game/sound/sound3d.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_rand.h"

// Keeps a small pool of sound banks in step with the floors of the loaded rooms and plays steps
// from it. FootSeInit records which floor types have a file at all, foot_seSetRoom turns the
// rooms' floor lists into a list of files, and foot_seSetNewFiles swaps the banks in
// foot_se_manage to match. Playing never opens a bank: foot_sePlay searches the slots for the file
// and stays silent when it is not open. FootSeInit must run before the rooms are set, or no type
// counts as existing.
uint64_t foot_se_exist = 0;
int32_t foot_se_manage[FOOT_SE_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

constexpr int kBankOpen = 4;
constexpr int kRoomTypes = 8;

// The range test has to come before the shift, since shifting by a negative count or by 64 and
// more is undefined.
bool Exists(int type) { return type >= 0 && type < FOOT_SE_TYPES && (foot_se_exist >> type & 1) != 0; }

// The body file of an open bank, -1 otherwise.
int OpenFile(int bank) {
    int file = -1;
    return bank >= 0 && SndBankGetFileNo(bank, &file) == kBankOpen ? file : -1;
}

}  // namespace

// Forgets the slots without releasing their banks, so banks still held must go through
// foot_seRelease first.
void FootSeInit() {
    foot_se_exist = 0;
    for (int32_t& s : foot_se_manage) s = -1;
    for (int t = 0; t < FOOT_SE_TYPES; ++t) {
        const int size = GetFileSize(FOOT_SE_FILE + 2 * t);
        if (size != -1 && size != 0) foot_se_exist |= uint64_t(1) << t;
    }
}

void foot_seRelease() {
    for (int32_t& s : foot_se_manage) {
        if (s >= 0) SndBankRelease(s);
        s = -1;
    }
}

void foot_seSetRoom() {
    // One mark for each type merges floors that both rooms share, so a type takes a single slot.
    bool needed[FOOT_SE_TYPES] = {};
    for (MAP_ROOM_DAT& rec : MapLoadBuff) {
        if (rec.room < 0) continue;
        void* rcb = MapLoadGetRoomData(&rec, ROOM_DATA_RCB);
        if (rcb == nullptr) continue;
        int list[kRoomTypes];
        const int n = RcbGetSeNoList(rcb, list);
        for (int i = 0; i < n && i < kRoomTypes; ++i)
            if (list[i] >= 0 && list[i] < FOOT_SE_TYPES) needed[list[i]] = true;
    }
    int files[FOOT_SE_SLOTS];
    int count = 0;
    for (int t = 0; t < FOOT_SE_TYPES; ++t) {
        if (!needed[t] || !Exists(t)) continue;
        // Types are taken in rising order, so with more than 12 needed the highest ones go without
        // a bank. The limit also keeps count within the arrays of foot_seSetNewFiles.
        if (count == FOOT_SE_SLOTS) {
            Vantor_LogPrintf("<<<Warning foot_seSetRoom: no bank slot left for floor type %d\n", t);
            continue;
        }
        // Floor type 3 gives body file 7163 + 6 = 7169, with its header in 7170.
        files[count++] = FOOT_SE_FILE + 2 * t;
    }
    foot_seSetNewFiles(files, count);
}

void foot_seSetNewFiles(const int* files, int count) {
    bool kept[FOOT_SE_SLOTS] = {};
    bool present[FOOT_SE_SLOTS] = {};
    for (int i = 0; i < count; ++i) {
        for (int s = 0; s < FOOT_SE_SLOTS; ++s) {
            // A kept slot is skipped so that it cannot answer for two files. A bank that is not in
            // the open state reads as -1 and does not match.
            if (kept[s] || OpenFile(foot_se_manage[s]) != files[i]) continue;
            kept[s] = true;
            present[i] = true;
            break;
        }
    }
    // Releasing comes before opening, so that the freed banks and slots can serve the new files.
    for (int s = 0; s < FOOT_SE_SLOTS; ++s) {
        if (kept[s]) continue;
        if (foot_se_manage[s] >= 0) SndBankRelease(foot_se_manage[s]);
        foot_se_manage[s] = -1;
    }
    for (int i = 0; i < count; ++i) {
        if (present[i]) continue;
        if (SndBankGetFreeBankNum() == 0) return;
        for (int32_t& s : foot_se_manage) {
            if (s >= 0) continue;
            s = SndBankNew(files[i], files[i] + 1, -1);
            break;
        }
    }
}

// Volume becomes 86 to 115 percent: r1 = 45 leaves 15, thus 100 percent. Pitch changes only when
// r2 / 128 divides by three, then to 86 to 110 percent: r2 = 24 gives 86.
void foot_seVary(int volume, int pitch, uint32_t r1, uint32_t r2, int* out_volume, int* out_pitch) {
    *out_volume = (115 - int(r1 % 30)) * volume / 100;
    *out_pitch = (r2 / 128) % 3 == 0 ? (110 - int(r2 % 25)) * pitch / 100 : pitch;
}

void foot_sePlay(int file, const float* pos, int volume, int pitch) {
    int bank = -1;
    for (int32_t s : foot_se_manage) {
        if (OpenFile(s) == file) {
            bank = s;
            break;
        }
    }
    if (bank < 0) return;
    const uint32_t r1 = Vantor_Rand();
    const uint32_t r2 = Vantor_Rand();
    int v = 0, p = 0;
    foot_seVary(volume, pitch, r1, r2, &v, &p);
    float at[4] = {pos[0], pos[1], pos[2], 1.0f};
    SND_3D_SET source = {at, nullptr, nullptr};
    SndBankPlay(bank, 0, 1, 0, v, p, 0, &source);
}

void FootSePlayFloor(const float* pos, int number, int volume, int pitch) {
    // While the doors are in move mode, the room found at the position replaces the caller's
    // number; without a room the number stands.
    if (MapDoorModeIsMove() != 0) {
        const PLYR_WRK* p = PlyrGetCurWrk();
        const int room = MapDoorAreaAtPos(p != nullptr ? p->floor : 0, pos);
        if (room >= 0) number = MapDoorRoomMhGet(MapLoadGetBuffID(room));
    }
    // MrecGetSeNo takes no arguments and answers for the place set here, so the two calls must
    // stay in this order.
    MrecSetSEInfo(pos, number);
    const int type = MrecGetSeNo();
    if (!Exists(type)) return;
    const int file = FOOT_SE_FILE + 2 * type;
    // The particle is asked for before the bank is looked up, so it appears even when the step
    // makes no sound.
    IgEffectFootStepReq(pos, file);
    foot_sePlay(file, pos, volume, pitch);
}

// Takes a body file number, not a floor type, and skips the floor lookup, the existence test and
// the particle.
void FootSePlayId(int file, const float* pos, int volume, int pitch) { foot_sePlay(file, pos, volume, pitch); }
