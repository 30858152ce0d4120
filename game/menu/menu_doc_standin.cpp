#include "game/menu/menu_doc_standin.h"

MSG_PIC_KEY_DAT msg_pic_key_dat[MSG_PIC_KEY_ROWS];

int DocGetMsgType(int, int) { return -1; }

namespace {
int g_memo_status[64];
}

void MemoSetStatus(int memo, int status) {
    if (memo >= 0 && memo < 64) g_memo_status[memo] = status;
}

int MemoStandinStatus(int memo) { return memo >= 0 && memo < 64 ? g_memo_status[memo] : 0; }
