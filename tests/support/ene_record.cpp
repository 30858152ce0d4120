/*
 * Fills ghost records with defaults, then joins the records of a table into one block of rows that
 * is registered for its kind. The table's destructor clears that registration before the rows go
 * away.
 */
#include "support/ene_record.h"

#include "game/enemy/ene_dat.h"

namespace TestEne {

Record::Record(uint8_t kind) : kind_(kind), bytes_(kind == 2 ? ENE_DAT2_SIZE : ENE_DAT_SIZE, 0) {
    Set<int32_t>(ENE_DAT_VOICE, -1);
    Set<int32_t>(ENE_DAT_SE_BANK, -1);
    // Kind 2 records are shorter, and the fields below are set only in the longer ones.
    if (kind == 2) return;
    for (int i = 0; i < 3; ++i) Set<int32_t>(ENE_DAT_LOOP_SE + 4 * i, -1);
    for (int i = 0; i < 3; ++i) Set<int16_t>(ENE_DAT_FLY + 2 * i, -1);
    for (int i = 0; i < ENE_LINK_NUM; ++i) Set<int16_t>(ENE_DAT_LINK + 2 * i, -1);
    Set<int8_t>(ENE_DAT_ROUTE, -1);
    Set<uint16_t>(ENE_DAT_HP_MUL, 1);
}

Table::Table(uint8_t kind, int count) : kind_(kind), records_(count, Record(kind)) { Install(); }

Table::~Table() { EneDatTblSet(kind_, nullptr, 0); }

Record& Table::operator[](int id) { return records_.at(id); }

void Table::Install() {
    rows_.clear();
    // Rows are copies, so an edit through operator[] shows only after another Install.
    for (const Record& r : records_) rows_.insert(rows_.end(), r.Bytes().begin(), r.Bytes().end());
    EneDatTblSet(kind_, rows_.data(), static_cast<int>(records_.size()));
}

}  // namespace TestEne
