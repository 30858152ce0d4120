// The three ghost data tables and their records: kinds 0 and 1 hold 168-byte
// records, kind 2 96-byte records; a ghost's id is its record number. No row
// of the tables is built in: a record exists once a table has been pointed
// at rows (EneDatTblSet), and a missing record reads as absent.
#pragma once

#include <cstdint>
#include <cstring>

constexpr int ENE_KIND_NUM = 3;
constexpr int ENE_DAT_NUM0 = 390;
constexpr int ENE_DAT_NUM1 = 112;
constexpr int ENE_DAT_NUM2 = 231;
constexpr int ENE_DAT_SIZE = 168;   // kinds 0 and 1
constexpr int ENE_DAT2_SIZE = 96;   // kind 2
constexpr int ENE_MDL_MAX = 46;

// Record offsets that the ghost code reads.
enum : int {
    ENE_DAT_VOICE = 0,
    ENE_DAT_POS = 4,
    ENE_DAT_SE_BANK = 16,
    ENE_DAT_MDL = 20,
    ENE_DAT_LOAD2 = 22,
    ENE_DAT_LOAD3 = 24,
    ENE_DAT_LOAD4 = 26,
    ENE_DAT_LOAD5 = 28,
    ENE_DAT_TYPE = 30,
    ENE_DAT_POINTS = 32,
    ENE_DAT_YAW = 34,
    ENE_DAT_WATCH = 36,
    ENE_DAT_FLAGS = 40,
    ENE_DAT_NEAR = 48,
    ENE_DAT_FAR = 52,
    ENE_DAT_AURA = 64,
    ENE_DAT_EFF = 71,
    // 168-byte records.
    ENE_DAT_REACH = 80,
    ENE_DAT_REGEN = 84,
    ENE_DAT_LOOP_SE = 92,
    ENE_DAT_REGEN_SEC = 104,
    ENE_DAT_FLY = 108,
    ENE_DAT_LINK = 114,
    ENE_DAT_HP = 130,
    ENE_DAT_HP_MUL = 132,
    ENE_DAT_ATK = 136,
    ENE_DAT_ATK9 = 156,
    ENE_DAT_VOICE_GRP = 160,
    ENE_DAT_ROUTE = 161,
    ENE_DAT_HOLD_SEC = 164,
    ENE_DAT_DMG_MOT = 165,
    // 96-byte records.
    ENE_DAT2_VOICE_WAIT = 80,
    ENE_DAT2_NEAR_R = 84,
    ENE_DAT2_TIME = 88,
};

constexpr int ENE_LINK_NUM = 8;
constexpr int ENE_DAT_ATK_NUM = 5;  // the attack damage table: five i32 from ENE_DAT_ATK

// Rows of the tables (little-endian records laid end to end).
extern const uint8_t* ene_dat_tbl0;
extern const uint8_t* ene_dat_tbl1;
extern const uint8_t* ene_dat_tbl2;

// Points a kind's table at `count` records (null: none); counts past the
// kind's size are cut to it.
void EneDatTblSet(uint8_t kind, const uint8_t* rows, int count);
// The number of records a kind holds (0 for a bad kind).
int EneDatNum(uint8_t kind);

// The record of a ghost; null for a bad kind, an id outside the kind's
// table or a missing row.
const uint8_t* GetEneDatP(uint8_t kind, int id);
int EneDatGetMdlId(uint8_t kind, int id);    // -1 for a missing record
// 1 when the ghost has a record whose model number a slot accepts (0 to
// ENE_MDL_MAX); a ghost without one can never appear.
int EneDatCanAppear(uint8_t kind, int id);
// 1 when the files the ghost's model loads from (model, and motion and
// shape when named) are all on the disc and fit the file cache together: a
// load of them that fails then only wants room in the cache. 0 without a
// record.
int EneDatModelFilesExist(uint8_t kind, int id);
int EneDatGetAdpcmNo(uint8_t kind, int id);  // -1 for a missing record
// A record's soul-list entries (n 0 its own, 1 the second one a ghost of
// kind 0 or 1 may carry), -1 for none. The record layout places neither
// number, so every record reads as having none.
int EneDatGetSoulNo(const uint8_t* rec, int n);

// Reads one field of a record.
template <typename T>
T EneDatGet(const uint8_t* rec, int offset) {
    T v;
    std::memcpy(&v, rec + offset, sizeof v);
    return v;
}
