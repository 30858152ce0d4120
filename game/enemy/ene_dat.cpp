/*
 * Looks up ghost records in three tables, one per kind, and answers questions from their fields.
 * EneDatTblSet has to supply the rows first; until then each lookup finds no record, and the
 * helpers built on GetEneDatP return their values for a missing one.
 */
#include "game/enemy/ene_dat.h"

#include "game/file/file_cache.h"
#include "game/file/filetable.h"

const uint8_t* ene_dat_tbl0 = nullptr;
const uint8_t* ene_dat_tbl1 = nullptr;
const uint8_t* ene_dat_tbl2 = nullptr;

namespace {

// Rows actually supplied, which may be fewer than the kind's full size; lookups are checked
// against this count.
int tbl_count[ENE_KIND_NUM];

constexpr int kSize[ENE_KIND_NUM] = {ENE_DAT_NUM0, ENE_DAT_NUM1, ENE_DAT_NUM2};
constexpr int kStride[ENE_KIND_NUM] = {ENE_DAT_SIZE, ENE_DAT_SIZE, ENE_DAT2_SIZE};

const uint8_t** Table(uint8_t kind) {
    static const uint8_t** const tables[ENE_KIND_NUM] = {&ene_dat_tbl0, &ene_dat_tbl1, &ene_dat_tbl2};
    return kind < ENE_KIND_NUM ? tables[kind] : nullptr;
}

}  // namespace

// Keeps the pointer and copies nothing, so the rows must outlive their use. Bad input empties the
// table.
void EneDatTblSet(uint8_t kind, const uint8_t* rows, int count) {
    const uint8_t** t = Table(kind);
    if (t == nullptr) return;
    if (rows == nullptr || count < 0) count = 0;
    if (count > kSize[kind]) count = kSize[kind];
    *t = count > 0 ? rows : nullptr;
    tbl_count[kind] = count;
}

// Gives the kind's full size even when fewer rows, or none, have been supplied.
int EneDatNum(uint8_t kind) { return kind < ENE_KIND_NUM ? kSize[kind] : 0; }

const uint8_t* GetEneDatP(uint8_t kind, int id) {
    const uint8_t** t = Table(kind);
    if (t == nullptr || *t == nullptr || id < 0 || id >= tbl_count[kind]) return nullptr;
    // Kind 2, id 3 starts at byte 3 * 96 = 288.
    return *t + static_cast<long>(id) * kStride[kind];
}

int EneDatGetMdlId(uint8_t kind, int id) {
    const uint8_t* r = GetEneDatP(kind, id);
    return r != nullptr ? EneDatGet<int16_t>(r, ENE_DAT_MDL) : -1;
}

int EneDatCanAppear(uint8_t kind, int id) {
    const int mdl = EneDatGetMdlId(kind, id);
    return mdl >= 0 && mdl <= ENE_MDL_MAX ? 1 : 0;
}

int EneDatModelFilesExist(uint8_t kind, int id) {
    const uint8_t* r = GetEneDatP(kind, id);
    if (r == nullptr) return 0;
    int64_t bytes = 0;
    auto on_disc = [&bytes](int file) {
        const int size = GetFileSize(file);
        bytes += size;
        return size > 0;
    };
    // This file is required, so -1 gets no exemption here as it does for the two below.
    if (!on_disc(EneDatGet<int16_t>(r, ENE_DAT_LOAD3))) return 0;
    for (int offset : {ENE_DAT_LOAD4, ENE_DAT_LOAD5}) {
        const int file = EneDatGet<int16_t>(r, offset);
        if (file != -1 && !on_disc(file)) return 0;  // -1: none named, none loaded
    }
    // The sizes are summed because the files must fit in the cache at the same time, not just one
    // by one.
    return bytes <= FILE_CACHE::kBudget ? 1 : 0;
}

int EneDatGetAdpcmNo(uint8_t kind, int id) {
    const uint8_t* r = GetEneDatP(kind, id);
    return r != nullptr ? EneDatGet<int32_t>(r, ENE_DAT_VOICE) : -1;
}

int EneDatGetSoulNo(const uint8_t*, int) { return -1; }
