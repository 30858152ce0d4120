// The title room's catalogue: the areas it can show and the music it can
// play, and whether the game's data holds them.
#include "game/outgame/title_room.h"

#include "game/file/filetable.h"

// Two constant tables, indexed by area number and by music choice, answer the lookups here, which
// keep no state and can be called in any order. Range checks come before table reads, so a bad
// index yields a fallback such as "?", an empty text, 0 or false. The disc checks turn an index
// into file numbers and ask the file table for their sizes. Position is meaning in the area table:
// RS101 is area 1, RRE01 is area 47, and the empty entries keep the numbering intact.
const char* const title_room_code[TITLE_ROOM_AREAS] = {
    "",
    "RS101", "RS102", "RS103", "RS104", "RS105", "RS106",
    "RS201", "RS202", "RS203", "RS204", "RS205", "RS206", "RS207", "RS208", "RS209", "RS210", "RS211", "RS212",
    "RS213",
    "RS301", "RS302", "RS303", "RS304", "RS305", "RS306", "RS307", "RS308",
    "RS401", "RS402", "RS403", "RS404", "RS405", "RS406", "RS407", "RS408", "RS409", "RS410",
    "RS501", "RS502", "RS503", "RS504", "RS505", "RS506", "RS507", "RS508", "RS509",
    "RRE01", "RRE02", "RRE03", "RRE04", "RRE05", "RRE06",
    "", "", "", "", "", "",
};

// Entry 0 carries file 0 instead of a stream number, so it must stay first: the disc check singles
// it out by index. The other files go up in twos because each body is followed by its header, as
// with 4009 and 4010.
const TITLE_ROOM_TRACK title_room_track[TITLE_ROOM_TRACKS] = {
    {0, "Original", "the title theme, as the game plays it"},
    {4009, "BGM_00_TITLE", "title theme"},
    {4011, "BGM_01_MENU1", "menu"},
    {4013, "BGM_02_MENU2", "menu"},
    {4015, "BGM_03_MENU3", "menu (save and load)"},
    {4017, "BGM_04_CLEAR", "game clear"},
    {4019, "BGM_05_SELECT", "select"},
    {4021, "BGM_06_START", "mission start"},
    {4023, "BGM_07_SUCCESS", "success"},
    {4025, "BGM_08_FAILURE", "failure"},
    {4027, "BGM_09_GAMEOVER", "game over"},
    {4029, "BGM_10_OMAKE", "extras"},
    {3859, "KAN_00_AME", "rain"},
    {3861, "KAN_01_GENKAN", "entrance hall"},
    {3863, "KAN_02_IRORI", "hearth"},
    {3865, "KAN_03_NAKANIWA1", "courtyard"},
    {3867, "KAN_04_GENKAN2", "entrance hall"},
    {3869, "KAN_05_NAKANIWA2", "courtyard"},
    {3871, "KAN_06_YORU", "night"},
    {3873, "KAN_07_KINPAKU", ""},
    {3875, "KAN_08_TOUSYU", ""},
    {3877, "KAN_09_DAIKUROUKA", ""},
    {3879, "KAN_10_OSHIRASAMA", ""},
    {3881, "KAN_11_SHIKIRI", ""},
    {3883, "KAN_12_OONAKANIWA", "great courtyard"},
    {3885, "KAN_13_YUKASHITA", "under the floor"},
    {3887, "KAN_14_MIZUROUKA", "water corridor"},
    {3889, "KAN_15_RASEN", "spiral"},
    {3891, "KAN_16_MIZUHIROMA", "water hall"},
    {3893, "KAN_17_IVO1", "Ivo"},
    {3895, "KAN_18_IVO2", "Ivo"},
    {3897, "KAN_19_NANIKAIRU", ""},
    {3899, "KAN_20_ROUSOKU", "candles"},
    {3901, "KAN_21_YUKI", "snow"},
    {3903, "KAN_22_KOMORI1", ""},
    {3905, "KAN_23_KOMORI2", ""},
    {3907, "KAN_24_KOMORI3", ""},
    {3909, "KAN_25_MUON1", ""},
    {3911, "KAN_26_MUON2", ""},
    {3913, "KAN_27_H_GENKAN", "entrance hall"},
    {3915, "KAN_28_H_NAWA", ""},
    {3917, "KAN_29_H_HIROMA", "great hall"},
    {3919, "KAN_30_H_IKESU", "pond"},
    {3921, "KAN_31_H_ZASHIKIROU", ""},
    {3923, "KAN_32_H_NAWADONO", ""},
    {3925, "KAN_33_M_KUSABI", ""},
    {3927, "KAN_34_M_DOZOU", "storehouse"},
    {3929, "KAN_35_M_HIROMA", "great hall"},
    {3931, "KAN_36_M_DOMAROUKA", ""},
    {3933, "KAN_37_M_FUTAGO", "twins"},
    {3935, "KAN_38_MIKOHEYA", ""},
    {3937, "KAN_39_MISOGI", ""},
    {3939, "KAN_40_VELMAR01", ""},
    {3941, "KAN_41_VELMAR02", ""},
    {3943, "KAN_42_IVO3", "Ivo"},
    {3945, "KAN_SE_14_KAZE2", "wind"},
};

namespace {

// These bounds are the positions of RRE01 and RRE06 in the code table and must move with them.
constexpr int kFirstHouseArea = 47;
constexpr int kLastHouseArea = 52;

// A size of 0 or -1 both count as absent, so an empty entry is not offered either.
bool FileThere(int file) {
    const int size = GetFileSize(file);
    return size != 0 && size != -1;
}

}  // namespace

int TitleRoomCount() { return TITLE_ROOM_AREAS; }

// An area within range but without a code, such as 53, also gives "?".
const char* TitleRoomCode(int area) {
    if (area < 0 || area >= TITLE_ROOM_AREAS || title_room_code[area][0] == '\0') return "?";
    return title_room_code[area];
}

// Areas 1 to 46 take the first name and 47 to 52 the second; 0 and 53 upwards get an empty text.
const char* TitleRoomPlace(int area) {
    if (area >= 1 && area < kFirstHouseArea) return "Hall of Stillness";
    if (TitleRoomHasNight(area)) return "Toreval house";
    return "";
}

bool TitleRoomHasNight(int area) { return area >= kFirstHouseArea && area <= kLastHouseArea; }

bool TitleRoomIsOnDisc(int area) {
    if (area < 1 || area >= TITLE_ROOM_AREAS || title_room_code[area][0] == '\0') return false;
    // Both files must be present; area 1 needs 7310 and 7312.
    return FileThere(7303 + 7 * area) && FileThere(7305 + 7 * area);
}

int TitleRoomMusicCount() { return TITLE_ROOM_TRACKS; }

// An index out of range gives 0, the same value as entry 0.
int TitleRoomMusicFile(int i) { return i >= 0 && i < TITLE_ROOM_TRACKS ? title_room_track[i].file : 0; }

const char* TitleRoomMusicName(int i) { return i >= 0 && i < TITLE_ROOM_TRACKS ? title_room_track[i].name : "?"; }

const char* TitleRoomMusicNote(int i) { return i >= 0 && i < TITLE_ROOM_TRACKS ? title_room_track[i].note : ""; }

// File 0 finds entry 0, while an unlisted file gives -1, which the other music lookups accept as
// out of range.
int TitleRoomMusicIndex(int file) {
    for (int i = 0; i < TITLE_ROOM_TRACKS; ++i)
        if (title_room_track[i].file == file) return i;
    return -1;
}

bool TitleRoomMusicIsOnDisc(int i) {
    if (i < 0 || i >= TITLE_ROOM_TRACKS) return false;
    // Entry 0 has no file number to test, so it counts as present without a lookup.
    if (i == 0) return true;
    const int file = title_room_track[i].file;
    return FileThere(file) && FileThere(file + 1);
}
