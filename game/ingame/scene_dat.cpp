/*
 * Answers questions about a scene from its number: name, movie flag, volume, file numbers and
 * sound stream. File numbers are computed, while streams and rooms are searched for in constant
 * tables. Only the value field of scene_dat is written here: SceneVolDataLoadReq queues the volume
 * table, SceneVolDataApply copies its volumes into scene_dat once the load has finished, and
 * SceneVolDataFree gives the block back. A scene number outside the table gets a fallback answer
 * and never indexes past the end.
 */
#include "game/ingame/scene_dat.h"

#include <cstring>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/pack.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"

// Indexed by scene number, so rows must keep their places. The name is what the volume table's
// records are matched with.
SCENE_DAT scene_dat[SCENE_NUM] = {
    {100, 0, "0010", 1, 0}, {100, 0, "0011", 1, 0}, {100, 0, "0020", 0, 0}, {100, 0, "0030", 0, 0},
    {100, 0, "0040", 1, 0}, {100, 0, "0050", 1, 0}, {100, 0, "0060", 0, 0}, {100, 0, "0061", 1, 0},
    {100, 0, "0062", 0, 0}, {100, 0, "0070", 0, 0}, {100, 0, "0080", 0, 0}, {100, 0, "0081", 1, 0},
    {100, 0, "0090", 0, 0}, {100, 0, "0100", 1, 0}, {100, 0, "0101", 1, 0}, {100, 0, "0110", 0, 0},
    {100, 0, "0111", 0, 0}, {100, 0, "0112", 0, 0}, {100, 0, "0113", 0, 0}, {100, 0, "0120", 1, 0},
    {100, 0, "0130", 1, 0}, {100, 0, "0140", 1, 0}, {100, 0, "0150", 1, 0}, {100, 0, "5000", 1, 0},
    {100, 0, "5001", 1, 0}, {100, 0, "5002", 1, 0}, {100, 0, "5003", 1, 0}, {100, 0, "9010", 1, 0},
    {100, 0, "9011", 1, 0}, {100, 0, "9012", 1, 0}, {100, 0, "9013", 1, 0}, {100, 0, "9014", 1, 0},
    {100, 0, "9015", 1, 0}, {100, 0, "9020", 0, 0}, {100, 0, "9060", 1, 0}, {100, 0, "9070", 0, 0},
    {100, 0, "9100", 1, 0}, {100, 0, "9101", 1, 0}, {100, 0, "9102", 1, 0}, {100, 0, "9103", 1, 0},
    {100, 0, "9104", 1, 0}, {100, 0, "9105", 1, 0}, {100, 0, "9106", 1, 0}, {100, 0, "9107", 1, 0},
    {100, 0, "9108", 1, 0}, {100, 0, "9109", 1, 0}, {100, 0, "9110", 1, 0}, {100, 0, "9200", 1, 0},
    {100, 0, "9201", 1, 0}, {100, 0, "9202", 1, 0}, {100, 0, "9203", 1, 0}, {100, 0, "9204", 1, 0},
    {100, 0, "9205", 1, 0}, {100, 0, "9206", 1, 0}, {100, 0, "9220", 1, 0}, {100, 0, "9221", 1, 0},
    {100, 0, "9222", 1, 0}, {100, 0, "9223", 1, 0}, {100, 0, "9230", 1, 0}, {100, 0, "9231", 1, 0},
    {100, 0, "9232", 1, 0}, {100, 0, "9233", 1, 0}, {100, 0, "9500", 1, 0}, {100, 0, "9600", 1, 0},
    {100, 0, "9700", 1, 0}, {100, 0, "9900", 1, 0}, {100, 0, "9901", 1, 0}, {100, 0, "9902", 1, 0},
};

const SCENE_ROOM_NAME scene_room_name[SCENE_ROOM_NAME_NUM] = {
    {"rs101", 1},   {"rs102", 2},   {"rs103", 3},   {"rs104", 4},   {"rs105", 5},   {"rs106", 6},
    {"rs201", 7},   {"rs202", 8},   {"rs203", 9},   {"rs204", 10},  {"rs205", 11},  {"rs206", 12},
    {"rs207", 13},  {"rs208", 14},  {"rs209", 15},  {"rs210", 16},  {"rs211", 17},  {"rs212", 18},
    {"rs213", 19},  {"rs301", 20},  {"rs302", 21},  {"rs303", 22},  {"rs304", 23},  {"rs305", 24},
    {"rs306", 25},  {"rs307", 26},  {"rs308", 27},  {"rs401", 28},  {"rs402", 29},  {"rs403", 30},
    {"rs404", 31},  {"rs405", 32},  {"rs406", 33},  {"rs407", 34},  {"rs408", 35},  {"rs409", 36},
    {"rs410", 37},  {"rs501", 38},  {"rs502", 39},  {"rs503", 40},  {"rs504", 41},  {"rs505", 42},
    {"rs506", 43},  {"rs507", 44},  {"rs508", 45},  {"rs509", 46},  {"rre01", 47},  {"rre02", 48},
    {"rre03", 49},  {"rre04", 50},  {"rre05", 51},  {"rre06", 52},  {"rre01n", 53}, {"rre02n", 54},
    {"rre03n", 55}, {"rre04n", 56}, {"rre05n", 57}, {"rre06n", 58}, {"rhp00", 59},
};

namespace {

// Each scene has three files in a row from here on, so the last one, for scene 67, is 2427 + 201 +
// 2 = 2630.
constexpr int kSceneFileBase = 2427;

// Real-time scenes with a sound stream and the stream's body file.
constexpr struct {
    // The scenes listed are exactly those whose movie flag is 0 in scene_dat.
    int scene;
    int file;
} kSceneStreams[] = {{2, 2639},  {3, 2641},  {6, 2643},  {8, 2645},  {9, 2647},  {10, 2649}, {12, 2651},
                     {15, 2653}, {16, 2655}, {17, 2657}, {18, 2659}, {33, 2661}, {35, 2663}};

bool SceneValid(int scene) { return scene >= 0 && scene < SCENE_NUM; }
// Scene 5 with kind 1 gives 2427 + 15 + 1 = 2443.
int SceneFileNo(int scene, int kind) { return kSceneFileBase + 3 * (SceneValid(scene) ? scene : 0) + kind; }

void* scene_vol_buf = nullptr;
uint32_t scene_vol_size = 0;

}  // namespace

const char* SceneDatGetName(int scene) { return SceneValid(scene) ? scene_dat[scene].name : "SCENE NO ERROR"; }
int SceneDatGetMovie(int scene) { return SceneValid(scene) ? scene_dat[scene].movie : 0; }
int SceneDecisionMovie(int scene) { return SceneDatGetMovie(scene); }
int SceneDatGetValue(int scene) { return SceneValid(scene) ? scene_dat[scene].value : 0; }

// A number outside the table is ignored.
void SceneDatSetValue(int scene, int value) {
    if (SceneValid(scene)) scene_dat[scene].value = value;
}

int GetFileNoFromSceneNo(int scene) { return SceneFileNo(scene, 0); }
int SceneLightFileNoGet(int scene) { return SceneFileNo(scene, 1); }
int SceneEffectDataFileNoGet(int scene) { return SceneFileNo(scene, 2); }

int SceneStrFileGet(int scene) {
    for (const auto& s : kSceneStreams)
        if (s.scene == scene) return s.file;
    return -1;
}

int SceneRoomNameToNo(const char* name) {
    if (name == nullptr) return -1;
    // Only as many characters as the row's name has are compared, so text behind the name does not
    // matter: "rs213_a" gives 19.
    for (const SCENE_ROOM_NAME& r : scene_room_name)
        if (std::strncmp(name, r.name, std::strlen(r.name)) == 0) return r.room;
    return -1;
}

int StrGetNumber(const char* text, int length) {
    if (text == nullptr || length < 0) return 0;
    // Skips to the first digit, then reads until something else, the tenth digit or the length:
    // "rs0123" gives 123 with length 6 and 1 with length 4.
    int i = 0;
    while (i < length && text[i] != '\0' && (text[i] < '0' || text[i] > '9')) ++i;
    int value = 0;
    for (int digits = 0; i < length && digits < 10 && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    return value;
}

void SceneVolDataLoadReq() {
    // Gives back a table from an earlier request, whose pointer would otherwise be lost.
    SceneVolDataFree();
    const int size = GetFileSize(SCENE_VOL_FILE);
    if (size <= 0) return;
    scene_vol_buf = heapCtrlMalloc(GetSystemHeapWrkP(), size);
    if (scene_vol_buf == nullptr) {
        Vantor_LogPrintf("***ERR!! scene volume table: no heap block of %d bytes\n", size);
        return;
    }
    scene_vol_size = uint32_t(size);
    // When the request cannot be queued the block goes back at once, so SceneVolDataApply finds
    // null and changes nothing.
    if (LoadReq(SCENE_VOL_FILE, scene_vol_buf) < 0) SceneVolDataFree();
}

void SceneVolDataApplyBuf(const void* table, uint32_t size) {
    if (table == nullptr || size < 8) return;
    const auto* b = static_cast<const uint8_t*>(table);
    // Four bytes are compared, so the NUL after "VOL" must be there too.
    if (std::memcmp(b, "VOL", 4) != 0) return;
    const int32_t count = int32_t(Get4Byte(b + 4));
    if (count <= 0) return;
    // The header takes 8 bytes and each record 8: a table of 100 bytes holds (100 - 8) / 8 = 11
    // records, and a claim of 20 is cut to 11.
    const uint32_t fit = (size - 8) / 8;
    uint32_t n = uint32_t(count);
    if (n > fit) {
        Vantor_LogPrintf("***ERR!! scene volume table: %d records claimed, %u lie inside\n", count, fit);
        n = fit;
    }
    for (uint32_t i = 0; i < n; ++i) {
        // A record is a scene name of four characters without a NUL, two bytes that are not read,
        // and the signed 16-bit volume at byte 6. When two records have the same name, the later
        // one wins.
        const uint8_t* rec = b + 8 + 8 * i;
        for (SCENE_DAT& s : scene_dat)
            if (std::memcmp(s.name, rec, 4) == 0) s.value = int16_t(Get2Byte(rec + 6));
    }
}

// Nothing here waits, so the load must have finished before the call.
void SceneVolDataApply() { SceneVolDataApplyBuf(scene_vol_buf, scene_vol_size); }

// With no table held this changes nothing, so it may be called repeatedly.
void SceneVolDataFree() {
    if (scene_vol_buf != nullptr) heapCtrlFree(GetSystemHeapWrkP(), scene_vol_buf);
    scene_vol_buf = nullptr;
    scene_vol_size = 0;
}
