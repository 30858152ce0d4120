/*
 * Takes a scene from a request to a slot whose models are ready, and gives everything back
 * afterwards. SceneCtrlLoadReq claims an entry of scene_ctrl, gets buffers and queues up to three
 * files; SceneDataLoadMain, called every frame, then moves load_step from 2 to 5 as the files
 * arrive, the characters load and the other models load. Models use motion and shape data that
 * lies inside the package, so SceneCtrlRelease stops running loads first, clears the models next
 * and frees the buffers last. A load_step of 0 marks a free slot.
 */
#include "game/ingame/scene.h"

#include <cstring>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/pack.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/scene_dat.h"
#include "game/map/MapLoad.h"
#include "game/player/player.h"
#include "game/player/acs_model.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/player/plyr_costume.h"
#include "game/sound/stream_auto.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

// With both slots held, a request for a third scene gets null.
SCENE_CTRL scene_ctrl[SCENE_CTRL_NUM];

namespace {

// Accessory models by character: accessory a uses model a + base - 1.
constexpr int kAcsBase[3] = {9, 13, 17};
// Indexed by slot group, so the order must follow SCENE_MDL_CHR, FURN, ITEM and DOOR (0, 8, 16,
// 24): slot 17 lies in group 2 and becomes an item.
constexpr uint8_t kGroupKind[4] = {SCN_MDL_CHR, SCN_MDL_FURN, SCN_MDL_ITEM, SCN_MDL_DOOR};

// All zero bytes is the empty slot. Whatever the slot owned must be freed before this, since its
// pointers are lost here.
void Clear(SCENE_CTRL* s) { std::memset(static_cast<void*>(s), 0, sizeof *s); }

void* HeapBlock(int size, const char* what, int scene) {
    void* block = heapCtrlMalloc(GetSystemHeapWrkP(), size);
    if (block == nullptr)
        Vantor_LogPrintf("***ERR!! scene %d: no heap block of %d bytes for its %s; not loaded\n", scene, size, what);
    return block;
}

// Queues an optional file into a heap block of its own.
void LoadOptional(SCENE_CTRL* s, int file, void** buffer, uint32_t* bytes, const char* what) {
    const int size = GetFileSize(file);
    // A file without a size leaves the pointer null, as a failed allocation does; neither holds
    // the scene up.
    if (size <= 0) return;
    *buffer = HeapBlock(size, what, s->scene);
    if (*buffer == nullptr) return;
    *bytes = uint32_t(size);
    const int handle = LoadReq(file, *buffer);
    if (handle >= 0) s->load_id[s->load_num++] = handle;
}

// Nulls the caller's pointer, so a second call on the same block does nothing.
void FreeHeap(void*& block) {
    if (block != nullptr) heapCtrlFree(GetSystemHeapWrkP(), block);
    block = nullptr;
}

// Entry k of one of the package's packs, with its size; null when absent.
void* PackEntry(const SCENE_CTRL* s, int pack, int k, uint32_t* size) {
    *size = 0;
    if (s->entry[pack] == nullptr) return nullptr;
    void* data = Pk4GetData(s->entry[pack], k, s->entry_size[pack]);
    if (data != nullptr) *size = Pk4GetSize(s->entry[pack], k, s->entry_size[pack]);
    // An entry of size 0 counts as absent, even when the pack gave an address for it.
    return *size != 0 ? data : nullptr;
}

// The shape data of a character model: the entry after the first of the
// name table's names that equals the model's name.
void* ShapeData(const SCENE_CTRL* s, const SCN_MDL& m, uint32_t* size) {
    *size = 0;
    const uint8_t* pack = s->entry[4];
    if (pack == nullptr || s->entry_size[4] < 16) return nullptr;
    const int count = int32_t(Get4Byte(pack + 8));
    uint32_t table_size = 0;
    const auto* table = static_cast<const uint8_t*>(PackEntry(s, 4, 0, &table_size));
    if (count < 2 || table == nullptr) return nullptr;
    // Entry 0 is the name table with 8 bytes a name, so name k belongs to entry k + 1: a match on
    // the third name (k = 2) returns entry 3. The search ends at the last entry or the last whole
    // name in the table, whichever comes first.
    for (int k = 0; k < count - 1 && uint64_t(k + 1) * 8 <= table_size; ++k)
        if (std::memcmp(table + 8 * k, m.name, 8) == 0) return PackEntry(s, 4, k + 1, size);
    return nullptr;
}

// A scene model whose file cannot be had (none named, absent, or the file
// cache cannot hold it) is left out, as the scene's accessories are, rather
// than waited for for ever.
SceneModel* NewModel(const SCENE_CTRL* s, SCN_MDL& m, uint8_t kind, uint32_t motion_size, uint32_t shape_size) {
    // The model belongs to the slot that receives it. One that fails to load is deleted here, and
    // the null returned counts as loaded in Loaded, so the scene can still become ready.
    auto* model = new SceneModel();
    if (model->Load(m.number, kind, m.motion, m.shape, m.variant, motion_size, shape_size) != 0) return model;
    Vantor_LogPrintf("***ERR!! scene %d: model %s (kind %d) could not be loaded; left out\n", s->scene, m.name, kind);
    delete model;
    return nullptr;
}

void CreateCharacters(SCENE_CTRL* s) {
    for (int k = 0; k < s->man_num; ++k) {
        SCN_MDL& m = s->mdl[SCENE_MDL_CHR + k];
        uint32_t motion_size = 0;
        uint32_t shape_size = 0;
        // Character k uses entry k + 1 of the motion pack. Motion and shape may both be null, and
        // then go on with size 0.
        m.motion = PackEntry(s, 3, k + 1, &motion_size);
        m.shape = ShapeData(s, m, &shape_size);
        m.mdl = NewModel(s, m, SCN_MDL_CHR, motion_size, shape_size);
        m.chr = int8_t(PlyrGetMdlChr(SceneManMdlFileNoGet(m.number)));
        // Accessories are for characters 0 to 2 only, which also keeps the index into kAcsBase in
        // range.
        if (m.mdl == nullptr || m.chr < 0 || m.chr > 2) continue;
        const int acs = PlyrGetAcs(m.chr);
        // Accessory 0 means none. Character 1 with accessory 2 gets model 2 + 13 - 1 = 14.
        if (acs != 0) m.acs[3] = AcsModelNew(acs + kAcsBase[m.chr] - 1);
        // The two header flags below add accessories to the current player character alone.
        if (m.chr != PlyrGetCurNo()) continue;
        if (s->head_flag[0] != 0) m.acs[1] = AcsModelNew(1);
        if (s->head_flag[1] != 0) m.acs[0] = AcsModelNew(0);
    }
}

// Items, furniture and doors take their motions from package entries 7, 5 and 6, again from k + 1
// on, and have no shape data.
void CreateOthers(SCENE_CTRL* s) {
    const struct {
        int first;
        int count;
        int pack;
        uint8_t kind;
    } groups[] = {{SCENE_MDL_ITEM, s->item_num, 7, SCN_MDL_ITEM},
                  {SCENE_MDL_FURN, s->furn_num, 5, SCN_MDL_FURN},
                  {SCENE_MDL_DOOR, s->door_num, 6, SCN_MDL_DOOR}};
    for (const auto& g : groups)
        for (int k = 0; k < g.count; ++k) {
            SCN_MDL& m = s->mdl[g.first + k];
            uint32_t motion_size = 0;
            m.motion = PackEntry(s, g.pack, k + 1, &motion_size);
            m.mdl = NewModel(s, m, g.kind, motion_size, 0);
        }
}

bool Loaded(GameModel* m) { return m == nullptr || m->IsLoaded() != 0; }

bool CharactersLoaded(SCENE_CTRL* s) {
    for (int k = 0; k < s->man_num; ++k) {
        SCN_MDL& m = s->mdl[SCENE_MDL_CHR + k];
        if (!Loaded(m.mdl)) return false;
        if (m.chr < 0 || m.chr > 2) continue;
        for (AcsModel* a : m.acs)
            if (!Loaded(a)) return false;
    }
    return true;
}

bool OthersLoaded(SCENE_CTRL* s) {
    // Starts behind the character group, which step 3 has already waited for.
    for (int i = SCENE_MDL_GROUP; i < SCENE_MDL_NUM; ++i)
        if (!Loaded(s->mdl[i].mdl)) return false;
    return true;
}

// Runs once, when the last queued file is in. The model slots are reset before
// SceneCtrlTakePackage because the parse fills them, and the characters come last because they
// need the parsed entries, names and counts.
void FilesArrived(SCENE_CTRL* s) {
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < SCENE_MDL_GROUP; ++i) {
            SCN_MDL& m = s->mdl[g * SCENE_MDL_GROUP + i];
            std::memset(static_cast<void*>(&m), 0, sizeof m);
            m.kind = kGroupKind[g];
            m.visible = 1;
            m.chr = -1;
            m.owner = s;
        }
    SceneCtrlTakePackage(s, s->pack, s->pack_size);
    if (s->light_buf != nullptr && SceneLightSettingsGet(s, nullptr) == nullptr) {
        Vantor_LogPrintf("***ERR!! scene %d: light settings of %u bytes do not hold their records; dropped\n",
                         s->scene, s->light_size);
        FreeHeap(s->light_buf);
        s->light_size = 0;
    }
    const float fog[4] = {0.0f, 255.0f, 1000.0f, 10000.0f};
    std::memcpy(s->fog, fog, sizeof fog);
    for (int32_t& c : s->fog_color) c = 16;
    s->fod_advance = 1;
    s->loaded = 1;
    s->flag_unread = 1;
    s->stream_started = 0;
    const GRA3DCAMERA* cam = gra3dGetCamera();
    s->save_near = cam->nearClip;
    s->save_far = cam->farClip;
    s->save_fov = gra3dcamGetFov();
    s->save_monotone = gra3dIsMonotoneDrawEnable();
    s->save_side = uint8_t(MapAreaSideGet());
    // The loads are finished, so a later SceneCtrlRelease must not look at their handles again.
    s->load_num = 0;
    IngameMdlResetAll(0);
    CreateCharacters(s);
}

}  // namespace

// ---------------------------------------------------------------------------

BORROW_BUF::BORROW_BUF(int size) : kind(1), addr(nullptr) {
    const int mode = title_start_flg.start_mode;
    if (mode == 1 || mode == 2) {
        // When both checks are nonzero, addr stays null: this case does not fall back on the heap,
        // and SceneCtrlLoadReq then gives up.
        if (MapLoadCheckDisp(0) != 0 && MapLoadCheckDisp(1) != 0) return;
        if (size >= 0 && uint32_t(size) <= SCENE_ROOM_BUF_SIZE) {
            const uint32_t room = MapLoadGetFreeArea();
            // Rounds up to 64 bytes, and the bytes lost count against the room buffer: an area at
            // 0x1010 gives 0x1040, so 48 bytes go and size may be at most 0x345000 - 48.
            const uint32_t at = (room + 63) & ~63u;
            if (room != 0 && at - room + uint32_t(size) <= SCENE_ROOM_BUF_SIZE) {
                kind = 0;
                addr = Vantor_GetHostPointer(at);
                return;
            }
        }
    }
    addr = heapCtrlMalloc(GetSystemHeapWrkP(), size);
}

BORROW_BUF::~BORROW_BUF() {
    // A borrowed address (kind 0) still belongs to the room buffer and is not freed.
    if (kind == 1 && addr != nullptr) heapCtrlFree(GetSystemHeapWrkP(), addr);
}

// ---------------------------------------------------------------------------

void SceneWrkClear() {
    for (SCENE_CTRL& s : scene_ctrl) Clear(&s);
}

void SceneWrkRelease() {
    // Must come before the clear, which forgets the pointers without freeing anything.
    SceneCtrlReleaseAll();
    SceneWrkClear();
}

void SceneCtrlRelease(SCENE_CTRL* s) {
    if (s == nullptr) return;
    // Loads still running write into the buffers about to be freed.
    for (int i = 0; i < s->load_num; ++i)
        if (IsLoadEnd(s->load_id[i]) == 0) FileLoadCancelWait(s->load_id[i]);
    if (s->stream_step >= 2) StreamAutoFadeOut(s->stream, 1);
    SceneObjModelClear(s);
    SceneManModelClear(s);
    delete s->pack_buf;
    FreeHeap(s->light_buf);
    FreeHeap(s->eff_buf);
    // Sets load_step to 0, which offers the slot to SceneCtrlLoadReq again.
    Clear(s);
}

void SceneCtrlReleaseAll() {
    for (SCENE_CTRL& s : scene_ctrl) SceneCtrlRelease(&s);
}

SCENE_CTRL* SceneCtrlFind(int scene) {
    if (scene < 0 || scene >= SCENE_NUM) return nullptr;
    // load_step is tested as well because an empty slot also carries scene number 0.
    for (SCENE_CTRL& s : scene_ctrl)
        if (s.load_step != 0 && s.scene == scene) return &s;
    return nullptr;
}

SCENE_CTRL* SceneCtrlLoadReq(int scene) {
    if (scene < 0 || scene >= SCENE_NUM) return nullptr;
    // A second request for a held scene returns the same slot and queues nothing.
    if (SCENE_CTRL* held = SceneCtrlFind(scene)) return held;
    SCENE_CTRL* s = scene_ctrl[0].load_step == 0 ? &scene_ctrl[0] : scene_ctrl[1].load_step == 0 ? &scene_ctrl[1] : nullptr;
    if (s == nullptr) return nullptr;
    const int file = GetFileNoFromSceneNo(scene);
    const int size = GetFileSize(file);
    if (size <= 0) return nullptr;
    auto* buffer = new BORROW_BUF(size);
    if (buffer->addr == nullptr) {
        Vantor_LogPrintf("***ERR!! scene %d: no buffer for its %d-byte package\n", scene, size);
        delete buffer;
        SceneCtrlRelease(s);
        return nullptr;
    }
    Clear(s);
    s->scene = int16_t(scene);
    s->pack_buf = buffer;
    s->pack = static_cast<uint8_t*>(buffer->addr);
    s->pack_size = uint32_t(size);
    // Set before any file is in, so SceneCtrlFind sees the slot at once and SceneDataLoadMain
    // begins by waiting.
    s->load_step = 2;
    const int handle = LoadReq(file, s->pack);
    if (handle >= 0) s->load_id[s->load_num++] = handle;
    LoadOptional(s, SceneLightFileNoGet(scene), &s->light_buf, &s->light_size, "light settings");
    LoadOptional(s, SceneEffectDataFileNoGet(scene), &s->eff_buf, &s->eff_size, "effect data");
    return s;
}

// Takes at most one step a call. Step 4 moves on to 5 but still returns 0, so the 1 comes with the
// next call; a free slot (step 0) gives 1 too.
int SceneDataLoadMain(SCENE_CTRL* s) {
    if (s == nullptr) return -1;
    switch (s->load_step) {
        case 0:
        case 5: return 1;
        case 2:
            for (int i = 0; i < s->load_num; ++i)
                if (IsLoadEnd(s->load_id[i]) == 0) return 0;
            FilesArrived(s);
            s->load_step = 3;
            return 0;
        case 3:
            if (!CharactersLoaded(s)) return 0;
            CreateOthers(s);
            s->load_step = 4;
            return 0;
        case 4:
            if (OthersLoaded(s)) s->load_step = 5;
            return 0;
        default: return 0;
    }
}
