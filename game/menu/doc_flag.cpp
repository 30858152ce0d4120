/*
 * Keeps one state byte for each document row behind a shared row check, and answers message
 * numbers and groups from the constant document table. The save is given the live array itself, so
 * its size and row order are the saved layout.
 */
#include "game/menu/doc_flag.h"

#include <cstring>

uint8_t doc_flag[DOC_NUM];

namespace {

bool DocValid(int row) { return row >= 0 && row < DOC_NUM; }

}  // namespace

void DocFlagInit() { std::memset(doc_flag, 0, sizeof doc_flag); }

void DocFlagNewGame() {
    for (int row = 0; row < DOC_NUM; ++row)
        if (msg_pic_key_dat[row].kind == DOC_KIND_MAP) doc_flag[row] = DOC_NONE;
}

void DocFlagEnd() {}

int DocFlagSet(int row) {
    // A document already read stays read: setting it again returns 0 and does not make it new.
    if (!DocValid(row) || doc_flag[row] != DOC_NONE) return 0;
    doc_flag[row] = DOC_NEW;
    return 1;
}

int DocFlagClear(int row) {
    if (!DocValid(row) || doc_flag[row] == DOC_NONE) return 0;
    doc_flag[row] = DOC_NONE;
    return 1;
}

int DocFlagSetRead(int row) {
    if (!DocValid(row) || doc_flag[row] == DOC_NONE) return 0;
    doc_flag[row] = DOC_READ;
    return 1;
}

int DocFlagGet(int row) { return DocValid(row) ? doc_flag[row] : 0; }

int DocGetMsgNo(int row) { return DocValid(row) ? msg_pic_key_dat[row].msg : -1; }

int DocGetMsgType(int row, int) {
    if (!DocValid(row)) return 0;
    switch (msg_pic_key_dat[row].kind) {
    case DOC_KIND_PAPER: return 29;
    case DOC_KIND_BOOK: return 30;
    case DOC_KIND_LETTER: return 28;
    case DOC_KIND_MAP: return 31;
    default: return 0;
    }
}

int DocFlagSaveGet(void** out) {
    *out = doc_flag;
    return sizeof doc_flag;
}
