// The checked parse of a loaded scene package's header and of the light
// settings file.
#include <cstring>

#include "game/file/pack.h"
#include "game/ingame/scene.h"
#include "game/ingame/scene_dat.h"
#include "vantor/vantor_log.h"

namespace {

// The header entry holds 32 fixed bytes, then 8-byte model names in four groups, then 4 bytes for
// each character, of which the first is its variant. Each non-empty name group is padded to 16
// bytes.
constexpr uint32_t kHeadSize = 32;
constexpr uint32_t kNameSize = 8;
constexpr uint32_t kLightRecSize = 144;
constexpr uint32_t kLightTail = 128;  // fog and six ambient records

// Rounds the address up, not an offset: 24 bytes past an aligned address moves to 32. The result
// can pass the end of the header, so every reader compares against the end first.
const uint8_t* Align16(const uint8_t* p) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<const uint8_t*>((a + 15) & ~uintptr_t(15));
}

int8_t Count(const uint8_t* head, int at, const char* what) {
    const int n = head[at];
    // The byte is read unsigned, 0 to 255, and capped so that the names of one group cannot run
    // into the models of the next.
    if (n <= SCENE_MDL_GROUP) return int8_t(n);
    Vantor_LogPrintf("***ERR!! scene header: %d %s models, kept %d\n", n, what, SCENE_MDL_GROUP);
    return int8_t(SCENE_MDL_GROUP);
}

int RoomOf(const uint8_t* field) {
    // Six bytes are copied into seven zeroed ones, so a name that fills its field is still
    // terminated.
    char name[7] = {};
    std::memcpy(name, field, 6);
    return name[0] == '\0' ? -1 : SceneRoomNameToNo(name);
}

}  // namespace

// Returns where the next group starts, or null when the names do not fit. An empty group takes no
// space and returns its start unchanged.
const uint8_t* SceneMdlNameSet(SCN_MDL* first, int count, const uint8_t* names, const uint8_t* end) {
    if (count <= 0) return names;
    // The order test comes first, because the difference is taken as unsigned and a negative one
    // would look huge.
    if (names > end || uint64_t(end - names) < uint64_t(count) * kNameSize) return nullptr;
    for (int i = 0; i < count; ++i) {
        SCN_MDL& m = first[i];
        std::memcpy(m.name, names + kNameSize * i, kNameSize);
        m.name[kNameSize] = '\0';
        // The model number is the first run of digits in the name: "ab012c3" gives 12, and a name
        // without digits gives 0.
        int at = 0;
        while (at < int(kNameSize) && (m.name[at] < '0' || m.name[at] > '9')) ++at;
        int value = 0;
        for (; at < int(kNameSize) && m.name[at] >= '0' && m.name[at] <= '9'; ++at) value = value * 10 + (m.name[at] - '0');
        m.number = int16_t(value);
    }
    return Align16(names + kNameSize * count);
}

// The slot is emptied first and filled last, after every check has passed. A refused package may
// have written names into the models, but all counts are then 0 and no entry is set.
bool SceneCtrlTakePackage(SCENE_CTRL* s, uint8_t* pack, uint32_t size) {
    s->entry_num = 0;
    for (int i = 0; i < SCENE_PACK_ENTRY_NUM; ++i) {
        s->entry[i] = nullptr;
        s->entry_size[i] = 0;
    }
    s->man_num = s->door_num = s->furn_num = s->item_num = 0;
    s->room = s->sub_room = -1;
    if (pack == nullptr || size < 16) {
        Vantor_LogPrintf("***ERR!! scene %d: package of %u bytes refused\n", s->scene, size);
        return false;
    }
    // Read as signed, so a count with the top bit set is negative and refused. Extra entries are
    // allowed and ignored.
    const int count = int32_t(Get4Byte(pack + 8));
    if (count < SCENE_PACK_ENTRY_NUM) {
        Vantor_LogPrintf("***ERR!! scene %d: package holds %d entries, not %d\n", s->scene, count,
                         SCENE_PACK_ENTRY_NUM);
        return false;
    }
    uint8_t* entry[SCENE_PACK_ENTRY_NUM];
    uint32_t entry_size[SCENE_PACK_ENTRY_NUM];
    for (int i = 0; i < SCENE_PACK_ENTRY_NUM; ++i) {
        entry[i] = static_cast<uint8_t*>(Pk4GetData(pack, i, size));
        entry_size[i] = Pk4GetSize(pack, i, size);
        if (entry[i] == nullptr) {
            Vantor_LogPrintf("***ERR!! scene %d: package entry %d lies outside its %u bytes\n", s->scene, i, size);
            return false;
        }
    }
    const uint8_t* head = entry[0];
    const uint8_t* end = head + entry_size[0];
    if (entry_size[0] < kHeadSize) {
        Vantor_LogPrintf("***ERR!! scene %d: header of %u bytes\n", s->scene, entry_size[0]);
        return false;
    }
    // The order character, door, furniture, object is the order of the name groups in the header;
    // the group starts below must match it.
    int8_t num[4] = {Count(head, 18, "character"), Count(head, 20, "door"), Count(head, 22, "furniture"),
                     Count(head, 24, "object")};
    const int group[4] = {SCENE_MDL_CHR, SCENE_MDL_DOOR, SCENE_MDL_FURN, SCENE_MDL_ITEM};
    const uint8_t* names = head + kHeadSize;
    for (int g = 0; g < 4 && names != nullptr; ++g) names = SceneMdlNameSet(&s->mdl[group[g]], num[g], names, end);
    if (names == nullptr) {
        Vantor_LogPrintf("***ERR!! scene %d: model names leave the header's %u bytes\n", s->scene, entry_size[0]);
        return false;
    }
    // Padding after the last names may already have passed the end, so the position is tested
    // before the remaining size.
    if (num[0] > 0 && (names > end || uint64_t(end - names) < 4ull * uint32_t(num[0]))) {
        Vantor_LogPrintf("***ERR!! scene %d: character variants leave the header\n", s->scene);
        return false;
    }
    for (int k = 0; k < num[0]; ++k) s->mdl[k].variant = names[4 * k];

    std::memcpy(s->entry, entry, sizeof entry);
    std::memcpy(s->entry_size, entry_size, sizeof entry_size);
    s->entry_num = SCENE_PACK_ENTRY_NUM;
    s->man_num = num[0];
    s->door_num = num[1];
    s->furn_num = num[2];
    s->item_num = num[3];
    s->room = int16_t(RoomOf(head + 4));
    s->sub_room = int16_t(RoomOf(head + 10));
    s->side = head[26];
    std::memcpy(s->head_flag, head + 28, 4);
    return true;
}

// Checks the whole layout: 16 bytes, n records of 144 and a tail of 128, so three records need 576
// bytes. The pointer returned is the start of the buffer, not the first record, and the count is
// written only on success.
const uint8_t* SceneLightSettingsGet(const SCENE_CTRL* s, int* count) {
    const auto* b = static_cast<const uint8_t*>(s->light_buf);
    if (b == nullptr || s->light_size < 16 + kLightTail) return nullptr;
    const int32_t n = int32_t(Get4Byte(b));
    // Summed in 64 bits, so a huge record count cannot wrap round to a size that seems to fit.
    if (n < 0 || uint64_t(16) + uint64_t(n) * kLightRecSize + kLightTail > s->light_size) return nullptr;
    if (count != nullptr) *count = n;
    return b;
}
