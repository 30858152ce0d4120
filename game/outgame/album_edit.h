// The album as the player uses it: the album phase (8) with its children
// for opening the two albums, copying a photo across, the album menu, sort
// keys, help and questions; the cursors over the pages and the edit
// operations they call. Game thread only.
#pragma once

#include <cstdint>

enum : int {
    ALBUM_PH_MAIN = 8,
    ALBUM_PH_OPEN = 24,
    ALBUM_PH_COPY = 25,
    ALBUM_PH_MENU = 26,
    ALBUM_PH_SAVE = 27,
    ALBUM_PH_LOAD = 28,
    ALBUM_PH_SORT = 52,
    ALBUM_PH_ZOOM = 53,
    ALBUM_PH_HELP = 54,
    ALBUM_PH_CONFIRM = 78,
    ALBUM_PH_ZOOM_SORT = 79,
    ALBUM_PH_ZOOM_CONFIRM = 106,
};

// Cursor pool numbers.
enum : int {
    ALBUM_CSR_EDIT = 8,
    ALBUM_CSR_DST = 25,
    ALBUM_CSR_MENU = 26,
    ALBUM_CSR_SORT = 52,
    ALBUM_CSR_CONF = 78,
    ALBUM_CSR_ZOOM_SORT = 79,
};

constexpr int ALBUM_GUIDE_ROWS = 17;
extern const int8_t album_edit_guide[ALBUM_GUIDE_ROWS][3];

// The album phase's own state, for its children and the tests.
struct ALBUM_EDIT_WRK {
    int8_t main_state;  // 0 open pending, 1 browsing, 2 leaving asked, 3 question out
    int8_t exit;
    int16_t ret_phase;
    int16_t help_msg;  // -1 none
    int8_t help_open;
    int8_t from_title;
    int8_t bg_obj;
    int8_t bg_started;
    int8_t failed;  // the album could not open
    uint8_t conf_default;  // 0 yes, 1 no, 255 a notice
    uint8_t conf_answer;   // 0 yes, 1 no, 255 cancelled
    uint8_t conf_flags;    // 1 copying, 2 erase pending
    int32_t sort_order[3];
};
extern ALBUM_EDIT_WRK album_edit_wrk;

// Cursors.
void AlbumEditCsrInit();
int AlbumEditCsrUpdate(int zoom);
void AlbumEditCsrRelease();
void AlbumDstCsrInit();
int AlbumDstCsrUpdate();
void AlbumDstCsrRelease();
void AlbumSortCsrInit(int mask, int wanted_row);
int AlbumSortCsrUpdate();
void AlbumSortCsrRelease();
int AlbumSortCsrGetRow();  // 255 when no row is enabled
void AlbumKeyCsrInit(int cursor, int mask);
int AlbumKeyCsrUpdate(int cursor);
void AlbumKeyCsrRelease(int cursor);
int AlbumKeyCsrGetKey();  // 255 when none
void AlbumConfCsrInit();
int AlbumConfCsrUpdate();
void AlbumConfCsrRelease();

// Edit operations on the current album and photo.
int AlbumEditCurIsUsed();
int AlbumEditCopySrcSet();
int AlbumEditPasteCheck();
void AlbumEditPasteExec();
int AlbumEditEraseCheck();
int AlbumEditEraseReq();
void AlbumEditEraseExec();
int AlbumEditSort(int key);
void AlbumEditSortOrderReset();
int AlbumMenuGetRowMask();
int AlbumEditCoverPad(int l1r1);

void AlbumEditConfirmReq(int row, int def);
void AlbumEditGuideSet(int row);
void AlbumEditGuideSetMenu();
void AlbumEditGuideClear();
void AlbumEditConfFlagSet(int bit);
void AlbumEditConfFlagClear(int bit);
int AlbumEditConfFlagIsSet(int bit);
void AlbumEditConfFlagClearAll();

int init_Album_Main();
void pre_Album_Main();
int one_Album_Main();
void after_Album_Main();
int end_Album_Main();
int init_Album_Open();
int one_Album_Open();
int end_Album_Open();
int init_Album_Copy();
int one_Album_Copy();
int end_Album_Copy();
int init_Album_Menu();
void pre_Album_Menu();
int one_Album_Menu();
void after_Album_Menu();
int end_Album_Menu();
int init_Album_Sort();
void pre_Album_Sort();
int one_Album_Sort();
void after_Album_Sort();
int end_Album_Sort();
int init_Album_Help();
int one_Album_Help();
int end_Album_Help();
int init_Album_Confirm();
int one_Album_Confirm();
int end_Album_Confirm();
