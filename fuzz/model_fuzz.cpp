// Feeds arbitrary bytes to model building: a model package, a motion pack and
// a shape pack cut from one input, each placed in console memory with the
// bytes behind it poisoned. Everything the builders make must stay inside
// the packs, and posing, motions, shapes, cloth and chains must run on
// whatever was built. The motion pack is also read as a character's
// root-motion pack. Tables a model file names by console address are moved
// into a window of their own (below).
//
// Input: u32 package size, u32 motion pack size, then the package, the
// motion pack and the shape pack (the rest). Run with -max_len=16384.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/graph3d/char_model_sub.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr uint32_t kAt[3] = {0x1000000, 0x1100000, 0x1200000};
constexpr size_t kWindow = 0x10000;

// A model file may name its coordinate or material table by console address
// (0x30000000 up), and the game takes that table as it stands: it lies in
// memory some other owner holds, which the check can only place inside
// console memory and apart from the file. Here every such address is moved
// into this unpoisoned window, which starts as a copy of the package, so
// those tables are still checked and written while the poisoned bytes
// behind each pack keep catching reads past it.
constexpr uint32_t kForeign = 0x1400000;
constexpr uint32_t kForeignEnd = 0x2000000;

// Moves the console-address tables of the package's model files into the
// foreign window; the bytes they may cover (to be cleared after the input).
uint32_t MoveForeignTables(const void* package, uint32_t size) {
    uint32_t end = kForeign + kWindow;
    uint32_t mpkSize = 0;
    void* mpk = MdlPk4GetPart(&package, MDL_PART_MPK, size, &mpkSize);
    const int count = mpk != nullptr ? MdlPk4Count(mpk, mpkSize) : 0;
    for (int i = 0; i < count; ++i) {
        uint32_t fileSize = 0;
        auto* h = static_cast<SGDFILEHEADER*>(MdlPk4Entry(mpk, i, mpkSize, &fileSize));
        // Model objects take only files on 16-byte boundaries.
        if (h == nullptr || (reinterpret_cast<uintptr_t>(h) & 15) != 0 || fileSize < 24 || h->magic != SGD_MAGIC)
            continue;
        const uint64_t bytes[2] = {uint64_t(h->unitCount > 0 ? h->unitCount - 1 : 0) * sizeof(SGDCOORDINATE),
                                   uint64_t(h->materialCount) * sizeof(SGDMATERIAL)};
        uint32_t* tables[2] = {&h->coordinates, &h->materials};
        for (int t = 0; t < 2; ++t) {
            if (*tables[t] < 0x30000000) continue;
            const uint32_t at = kForeign + (*tables[t] & (kWindow - 1));
            *tables[t] = 0x30000000 | at;
            end = static_cast<uint32_t>(std::min<uint64_t>(kForeignEnd, std::max<uint64_t>(end, at + bytes[t])));
        }
    }
    return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8 || size > 0x8000) return 0;
    uint32_t lengths[2];
    std::memcpy(lengths, data, 8);
    data += 8;
    size -= 8;
    const size_t package = lengths[0] % (size + 1);
    const size_t motion = lengths[1] % (size - package + 1);
    const size_t parts[3] = {package, motion, size - package - motion};
    void* at[3];
    uint32_t foreignEnd = kForeign;
    for (int i = 0; i < 3; ++i) {
        char* p = Vantor_GetHostPointer(kAt[i]);
        std::memset(p, 0, kWindow);
        std::memcpy(p, data, parts[i]);
        data += parts[i];
        if (i == 0) {
            std::memcpy(Vantor_GetHostPointer(kForeign), p, kWindow);
            foreignEnd = MoveForeignTables(p, static_cast<uint32_t>(parts[0]));
        }
        ASAN_POISON_MEMORY_REGION(p + parts[i], kWindow - parts[i]);
        at[i] = parts[i] > 0 ? p : nullptr;
    }
    model_collision_set.Init();
    std::vector<SGDFILEHEADER*> files;
    {
        const void* cell = at[0];
        MotionModelBuilder builder(&cell, static_cast<uint32_t>(parts[0]), at[1], static_cast<uint32_t>(parts[1]),
                                   at[2], static_cast<uint32_t>(parts[2]));
        ModelDirector(&builder).Construct();
        ModelManager* m = builder.GetResult();
        float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
        m->PlayCloth(-1, 0, 0.0f, 1.0f);
        const float wind[4] = {1, 0, 0, 0};
        m->SetClothWind(-1, wind, 30, 0.1f);
        for (int i = 0; i < m->GetShapeNum(); ++i) m->PlayShape(i, 1, 0, i & 1, 0.0f, 1.0f);
        for (int frame = 0; frame < 3; ++frame) m->SetMatrix(world);
        m->PlayMotion(1, 2, 0.0f, 1.5f);
        if (ModelCcs* chains = m->GetCcs()) chains->SetWind(1);
        for (int frame = 0; frame < 4; ++frame) m->SetMatrix(world);
        ModelObject* o = builder.GetObject();
        float box[8][4];
        o->GetBoundingBox(box);
        const float target[4] = {1, 2, 3, 1};
        o->IkChain(target, o->GetCoordNum() - 1, 0, 2);
        if (o->GetCoordNum() >= 3) o->IkLimb(target, 0, 1, 2);
        m->StopShapeAll();
        m->WriteShapeAll();
        for (int i = 0; i < o->GetPartNum(); ++i)
            if (o->GetSgd(i) != nullptr) files.push_back(o->GetSgd(i));
    }
    {
        CharPlayerRmdData rmd(at[1], static_cast<uint32_t>(parts[1]));
        for (int motion = 0; motion < 4; ++motion)
            for (int axis = 0; axis < 3; ++axis) {
                rmd.GetMove(motion, axis, 2.5f * motion, 1.0f);
                rmd.GetMove(motion + 56, axis, 1e6f, 1.0f);
            }
    }
    // The next input lands at the same addresses: the relocation layer must
    // forget these files, as it does when the game frees a model.
    for (SGDFILEHEADER* h : files) sgdRemapInverse(h);
    model_collision_set.Term();
    for (int i = 0; i < 3; ++i)
        ASAN_UNPOISON_MEMORY_REGION(Vantor_GetHostPointer(kAt[i]) + parts[i], kWindow - parts[i]);
    std::memset(Vantor_GetHostPointer(kForeign), 0, foreignEnd - kForeign);
    return 0;
}
