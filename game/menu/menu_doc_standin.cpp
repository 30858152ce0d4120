/*
 * Keeps the table zero-filled and answers row queries from its keys.
 */
#include "game/menu/menu_doc_standin.h"

MSG_PIC_KEY_DAT msg_pic_key_dat[MSG_PIC_KEY_ROWS];

int DocGetMsgType(int, int) { return -1; }

int DocGetMsgNo(int row) { return row >= 0 && row < MSG_PIC_KEY_ROWS ? msg_pic_key_dat[row].key : -1; }
