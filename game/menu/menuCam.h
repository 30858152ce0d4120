// The camera upgrade menu: a frame that loads, opens, flips, draws and
// closes three pages (0 the equipment page, 1 the basic upgrade page, 2 the
// lens level page), the pages themselves, and the lens row table the lens
// and equipment pages share. Pages draw through layout hooks; their steps
// run on step sequences. One menu exists at a time. Game thread only.
#pragma once

#include "game/2d/B2dBase.h"
#include "game/2d/lerp_f.h"
#include "game/2d/menu_csr.h"
#include "game/common/csr.h"
#include "game/common/step_seq.h"

#include <cstdint>

class HUD_LAYOUT;
struct B2D_GRID_SPR;
class B2d_ScrollBar3;
struct FILM_WRK;

// Layout files (each plus the language index) and the flash layout.
constexpr int MENU_CAM_FRAME_FILE = 4672;
constexpr int MENU_CAM_BASIC_FILE = 4677;
constexpr int MENU_CAM_LENS_FILE = 4682;
constexpr int MENU_CAM_STAT_FILE = 4687;
constexpr int MENU_CAM_SHINE_FILE = 4692;

enum { MENU_CAM_PAGE_STAT = 0, MENU_CAM_PAGE_BASIC = 1, MENU_CAM_PAGE_LENS = 2, MENU_CAM_PAGE_NUM = 3 };

// Message groups of the menu window: the upgrade pages and the equipment page.
constexpr int MENU_CAM_MSG_GROUP = 104;
constexpr int MENU_CAM_STAT_MSG_GROUP = 90;

class CmenuCamBase : public CB2dBase {
public:
    CmenuCamBase() = default;
    ~CmenuCamBase() override = default;
    using CB2dBase::Load;

    // Other than 0 closes the whole menu.
    virtual int Step() { return -1; }
    virtual int Draw() { return -1; }
    virtual void SetHooks() {}
    // Requests the page's own layout.
    virtual void Load() {}
    // On every flip to the page.
    virtual void Enter() {}
    // Once, after the layout first loaded by a flip is ready.
    virtual void Setup() {}
};

class CmenuCamMain {
public:
    CmenuCamMain();
    virtual ~CmenuCamMain();
    CmenuCamMain(const CmenuCamMain&) = delete;
    CmenuCamMain& operator=(const CmenuCamMain&) = delete;

    // Calling order: Load; IsReady each frame until true, then Open; Run and
    // Draw each frame until Run returns other than 0, then Close; UpdateHud
    // and IsClosed each frame until true.
    void Load();
    int IsReady();
    void Open();
    int Run();
    void Draw();
    void Close();
    int IsClosed();
    void UpdateHud();
    // Requests a flip; a page never loaded is loaded now and set up once
    // its layout is ready.
    void SetPage(int page);
    CmenuCamBase* GetPage();

    int32_t next_page = -1;
    int32_t cur_page = 0;
    CmenuCamBase* frame = nullptr;
    CmenuCamBase* pages[MENU_CAM_PAGE_NUM] = {};
    int32_t wdw_slot = -1;
    int32_t setup_pending = 0;
    STEP_SEQ* seq = nullptr;
    HUD_LAYOUT* hud = nullptr;
    CB2dBase* shine = nullptr;
};

class CmenuCamBasic : public CmenuCamBase {
public:
    CmenuCamBasic();
    ~CmenuCamBasic() override;
    int Step() override;
    int Draw() override { return 0; }
    void SetHooks() override;
    void Load() override;

    int Row() const { return csr.axis[1].pos; }

    CSR_GRID csr;
    STEP_SEQ seq;
    int32_t buy_row = 0;  // the row being raised
    int32_t raised = 0;   // its level has risen during this flash
};

class CmenuCamStLens : public CmenuCamBase {
public:
    static constexpr int kRowsShown = 6;

    CmenuCamStLens();
    ~CmenuCamStLens() override;
    int Step() override;
    int Draw() override { return 0; }
    void SetHooks() override;
    void Load() override;
    void Enter() override;
    void Setup() override;
    // The list cursor, none with an empty list.
    MENU_CSR_WRK* Csr();
    // The list index under the cursor, of the first visible row, and the
    // cursor's row in the view (0 with an empty list).
    int CurIndex() const;
    int TopRow() const;
    int ViewRow() const;

    int32_t count = 0;
    int32_t list[8] = {};
    CSR_GRID flip;
    MENU_CSR_WRK csr{};
    STEP_SEQ seq;
    B2D_GRID_SPR* csr_spr[2] = {};
    B2d_ScrollBar3* bar = nullptr;
    int32_t buy_lens = -1;
    int32_t raised = 0;
};

class CmenuCamStat : public CmenuCamBase {
public:
    enum { STATE_TOP = 0, STATE_FILM = 1, STATE_SLOT = 2, STATE_FUNC = 3, STATE_LENS = 4 };

    CmenuCamStat();
    ~CmenuCamStat() override;
    int Step() override;
    int Draw() override;
    void SetHooks() override;
    void Load() override;

    // The running fade's value, 1.0 down to 0.3125 and back.
    float Blink() const { return blink[blink_idx].value; }
    void BlinkRestart();
    int TopRow() const { return csr[STATE_TOP].axis[1].pos; }
    // The lens slot under the slot cursor.
    int Slot() const;
    // The lens of a lens cursor cell for the current character, -1 none.
    static int CellLens(int cell);

    CSR_GRID csr[5];
    int32_t blink_idx = 0;
    LERP_F blink[2];
    B2D_SEL sel;
    int32_t state = STATE_TOP;
};

CmenuCamMain* GetMenuCamMain();
CmenuCamBasic* GetMenuCamBasic();
CmenuCamStLens* GetMenuCamStLens();
CmenuCamStat* GetMenuCamStat();

// Shows in the menu window the message paired with `key` in a table of
// (key, message) pairs ended by a negative key; nothing when none matches.
struct MENU_WDW_MSG_PAIR {
    int32_t key, message;
};
void MenuWdwSetMsgByTable(const MENU_WDW_MSG_PAIR* table, int group, int key);

// The lens row table: per row the lens of character 0, the lens of the
// other characters (-1 none) and the row's place on the equipment page.
constexpr int MENU_CAM_LENS_ROWS = 8;
extern const int32_t menu_cam_lens_row[MENU_CAM_LENS_ROWS][3];
int MenuCamLensGetRowNum();
const int32_t* MenuCamLensGetRow(int row);
// 0 for character 0, 1 for character 2, -1 otherwise.
int MenuCamLensGetColumn();
int MenuCamLensGetNo(int row);
int MenuCamLensFindRow(int lens);

FILM_WRK* MenuCamGetFilmWrk();
// Function 0 (three lens slots) is owned and switched on.
int MenuCamIsLensMultiSlot();

// Shared by the pages: the current character; whether it owns a lens; the
// flip target of a page for a direction (-1 left, 1 right).
int MenuCamChr();
int MenuCamHasLens();
int MenuCamFlipTarget(int page, int direction);
// The page's own layout file for the current language.
int MenuCamFile(int base);

// Hook helpers of the pages: the hooked sprite drawn at (x, y) with an
// alpha; the name of the item being drawn ("" for none); the number of a
// name "<prefix>NN" when it is first..last, else -1.
int MenuCamDrawAt(const B2D_HOOK_ARGS* args, int x, int y, int alpha);
int MenuCamHookAlpha(const B2D_HOOK_ARGS* args);
const char* MenuCamDrawName();
int MenuCamNameNumber(const char* name, const char* prefix, int first, int last);

// The purchase shared by the upgrade pages. On the confirm key: at the
// maximum level `max_msg` is shown, with fewer points than the cost
// `points_msg`, both as a notice (result 0); otherwise the yes/no choice
// asks `buy_msg` (result 1).
int MenuCamBuyAsk(int level, int cost, int buy_msg, int points_msg, int max_msg);
// The yes/no answer: 1 yes (the choice closes, the flash plays at (x, y),
// the points are taken, the level-up count starts), -1 no or cancelled, 0
// none yet.
int MenuCamBuyAnswer(int x, int y, int cost, int* frame);
// A notice: 1 once a confirm, cancel or click dismissed it.
int MenuCamNoticeDone();
// One frame of the level-up: the stat is raised on the flash's 34th frame,
// or as a shorter flash ends; 1 once the flash has ended.
int MenuCamLvUpStep(int* frame, int32_t* raised, void (*raise)(int), int arg);
// A number in a digit font at the hooked item's position.
int MenuCamDrawNumber(const B2D_HOOK_ARGS* args, int value, const char* font, int alpha, int digits);
// The points in a digit font at the hooked item.
int MenuCamDrawPoints(const B2D_HOOK_ARGS* args, const char* font);
