// The event commands for messages, choices, item pictures, subtitles, items,
// documents, memos, menus and sub-screens, and the single-flag locks; the
// reward queue and telephone commands.
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/msg_view.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/ingame/story_movie.h"
#include "game/map/MarkEvent.h"
#include "game/menu/doc_flag.h"
#include "game/menu/memo.h"
#include "game/menu/menu_cassette.h"
#include "game/menu/puzzle.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_queue.h"
#include "game/outgame/mission.h"
#include "game/photo/photo_lens.h"
#include "game/photo/photo_mode.h"
#include "game/photo/cine_film.h"
#include "game/photo/cine_menu.h"
#include "game/photo/story_develop.h"
#include "game/player/player.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/sound/radio.h"
#include "game/sound/subtitle.h"
#include "vantor/vantor_log.h"
#include "game/ingame/map_area.h"
#include "game/ingame/telephone.h"

int32_t ev_msg_anim = -1;
int32_t ev_choice_anim = -1;
int32_t ev_disp2d_anim = -1;
int32_t ev_doc_anim = -1;
int16_t ev_msg_choice_no;

namespace {

constexpr int kWinDoc = 1;
constexpr int kMsgWinItem = 2;
constexpr int kWinMsg = 5;
constexpr int kMsgStateLoading = 1;
constexpr int kStateClosed = 4;
constexpr int kMsgLock = 9;
constexpr int kDocRows = 164;
constexpr int kMsgMissionMode = 2;
constexpr int16_t kMsgPuzzlePhase = 49;

// Whether the item picture's window holds lock 9: raised by DISP2D_START
// for its window, given back by the DISP2D_END that closes it. An end
// without a start has nothing to give back, and lowers nothing that a
// message or choice holds.
bool disp2d_holds_lock = false;

bool FreeOrClosed(int slot) {
    const int state = LayoutAnimGetState(slot);
    return state == 0 || state == kStateClosed;
}

// A message window for the player (message only), lock 9 raised.
uint8_t MsgShow(EV_EXE_CTRL* c, int group, int number) {
    SetEventWaitFlg(1);
    if (c->step == 0) {
        ev_msg_anim = LayoutAnimStart(kWinMsg, 0);
        Anim2dMsgSet(group, number);
        Anim2dMsgSetType(2);
        LayoutMsgSetKeepOpen(0);
        LockTblInc(kMsgLock);
        c->step = 1;
        return 0;
    }
    if (ev_msg_anim != -1) {
        if (!FreeOrClosed(ev_msg_anim)) return 0;
        LayoutAnimClear(ev_msg_anim);
        ev_msg_anim = -1;
    }
    SetEventWaitFlg(0);
    LockTblDec(kMsgLock);
    return 1;
}

// Lock numbers of the set and reset commands by op.
int LockOf(int op) {
    switch (op) {
    case 33: case 34: return 12;
    case 129: case 130: return 15;
    case 131: case 132: return 16;
    case 227: return 26;
    default: return 27;
    }
}

}  // namespace

void EvMsgCtrlInit() {
    EvMsgCtrlRelease();
    ev_msg_choice_no = 0;
}

void EvMsgCtrlRelease() {
    ev_msg_anim = ev_choice_anim = ev_disp2d_anim = ev_doc_anim = -1;
    disp2d_holds_lock = false;
}

int EvMsgChoiceGet() { return ev_msg_choice_no; }

uint8_t EvCmdMsgDisp(EV_EXE_CTRL* c) { return MsgShow(c, c->args[0], c->args[1]); }

uint8_t EvCmdMsgDispSel(EV_EXE_CTRL* c) {
    int n = GetEvExeCount(c->event);
    if (n > 3) n = 3;
    return MsgShow(c, c->args[0], c->args[n]);
}

uint8_t EvCmdMsgChoice(EV_EXE_CTRL* c) {
    SetEventWaitFlg(1);
    if (c->step == 0) {
        ev_choice_anim = LayoutAnimStart(kWinMsg, 0);
        Anim2dMsgSet(1, c->args[0]);
        Anim2dMsgSetType(1);
        LayoutMsgSetFlags(0);
        LayoutMsgSetKeepOpen(0);
        LayoutMsgSetArg(1);
        LockTblInc(kMsgLock);
        c->step = 1;
        return 0;
    }
    // A window that could not open (no slot: it reads as closed) is
    // answered with cancel, as one without its layout is: its cursor reads 3.
    if (LayoutAnimGetState(ev_choice_anim) != kStateClosed) return 0;
    SetEventWaitFlg(0);
    const int csr = Anim2dMsgGetCsr(ev_choice_anim);
    ev_msg_choice_no = int16_t(csr == 1 || csr == 3 ? c->args[2] : c->args[1]);
    LockTblDec(kMsgLock);
    LayoutAnimClear(ev_choice_anim);
    ev_choice_anim = -1;
    return 1;
}

uint8_t EvCmdMoviePlay(EV_EXE_CTRL* c) {
    MovieReqPlay(c->args[0], 1);
    return 1;
}

// The item picture stays up between its start and end commands while the
// script goes on; lock 9 is held from the one to the other, once for the
// window however often it is started. Each command
// waits for its window to finish opening or closing. A window seen past
// that point (the frame of the change missed) or one that never opened
// ends the wait as well, so the script cannot hang on it.
uint8_t EvCmdDisp2dStart(EV_EXE_CTRL* c) {
    if (c->step == 0) {
        ev_disp2d_anim = LayoutAnimStart(kMsgWinItem, 0);
        ItemGetSetPic(c->args[1]);
        ItemGetSetMsg(c->args[4], c->args[5]);
        ItemGetSetFlags(c->args[4] < 0 || c->args[5] < 0 ? 1 : 0);
        if (!disp2d_holds_lock) LockTblInc(kMsgLock);
        disp2d_holds_lock = true;
        c->step = 1;
        return 0;
    }
    return ev_disp2d_anim == -1 || LayoutAnimGetState(ev_disp2d_anim) != kMsgStateLoading ? 1 : 0;
}

uint8_t EvCmdDisp2dEnd(EV_EXE_CTRL* c) {
    if (c->step == 0) {
        ItemGetReqClose(1);
        c->step = 1;
        return 0;
    }
    if (ev_disp2d_anim != -1 && !FreeOrClosed(ev_disp2d_anim)) return 0;
    ev_disp2d_anim = -1;
    if (disp2d_holds_lock) LockTblDec(kMsgLock);
    disp2d_holds_lock = false;
    return 1;
}

uint8_t EvCmdSubtitleDispReq(EV_EXE_CTRL* c) {
    SubTitleReq(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdSubtitle3dObjDispReq(EV_EXE_CTRL* c) {
    SubTitleReq3DObj(c->args[0], c->args[1], c->args[2], c->args[3]);
    return 1;
}

uint8_t EvCmdSubtitle3dPosDispReq(EV_EXE_CTRL* c) {
    float at[4] = {float(c->args[2]), float(c->args[3]), float(c->args[4]), 0.0f};
    SubTitleReq3D(c->args[0], c->args[1], at);
    return 1;
}

uint8_t EvCmdSubtitleStop(EV_EXE_CTRL*) {
    SubTitleStop();
    return 1;
}

uint8_t EvCmdItemGet(EV_EXE_CTRL* c) {
    ItemGet(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdItemUse(EV_EXE_CTRL* c) {
    ItemUse(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdItemLost(EV_EXE_CTRL* c) {
    ItemLost(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdItemReset(EV_EXE_CTRL*) {
    if (title_start_flg.start_mode == kMsgMissionMode) MissionItemReset(GetFinderModeWrk()->GetDef());
    else ItemTblReset(ingame_wrk.item_table, ingame_wrk.difficulty);
    return 1;
}

uint8_t EvCmdItemTableChange(EV_EXE_CTRL* c) {
    ingame_wrk.item_table = c->args[0];
    return 1;
}

uint8_t EvCmdFileGet(EV_EXE_CTRL* c) {
    DocFlagSet(short(c->args[1]));
    return 1;
}

uint8_t EvCmdFileLost(EV_EXE_CTRL* c) {
    DocFlagClear(short(c->args[1]));
    return 1;
}

uint8_t EvCmdFileRead(EV_EXE_CTRL* c) {
    SetEventWaitFlg(1);
    const int doc = c->args[1];
    if (c->step == 0) {
        if (doc < 0 || doc >= kDocRows) {
            Vantor_LogPrintf("<<warning>> FILE_READ: document %d is outside 0..%d\n", doc, kDocRows - 1);
            SetEventWaitFlg(0);
            return 1;
        }
        ev_doc_anim = LayoutAnimStart(kWinDoc, 0);
        MsgViewSetMsg(DocGetMsgType(doc, 0), DocGetMsgNo(doc));
        MsgViewSetMode(1);
        c->step = 1;
        return 0;
    }
    if (ev_doc_anim != -1 && LayoutAnimGetState(ev_doc_anim) != kStateClosed) return 0;
    SetEventWaitFlg(0);
    ev_doc_anim = -1;
    return 1;
}

uint8_t EvCmdSet2dMapDraw(EV_EXE_CTRL* c) {
    MarkEventFlagSet(c->args[1], c->args[0]);
    return 1;
}

uint8_t EvCmdCamSpecialShotGet(EV_EXE_CTRL* c) {
    GetLensWrk()->AddHave(c->args[1] & 0xFF, c->args[0]);
    return 1;
}

uint8_t EvCmdCamEquipFunctionGet(EV_EXE_CTRL* c) {
    GetLensWrk()->AddFunc(c->args[1] & 0xFF);
    return 1;
}

uint8_t EvCmdMemoOpen(EV_EXE_CTRL* c) {
    MemoOpen(c->args[1]);
    return 1;
}

uint8_t EvCmdMemoUpdate(EV_EXE_CTRL* c) {
    MemoSetPage(c->args[1], c->args[0], 0);
    return 1;
}

// Memo flag 0: the memo menu and the new-memo notices enabled.
uint8_t EvCmdSetMemoOpenFlag(EV_EXE_CTRL* c) {
    memo_flg[0] = c->args[0] == 1 ? 1 : 0;
    return 1;
}

// Asked for by the story, so forced past the menu gates.
uint8_t EvCmdMemoMenuOpen(EV_EXE_CTRL* c) {
    const int memo = c->args[0];
    MemoMenuReq(memo, memo != -1 ? 1 : 0, 0, 1);
    return 1;
}

// A puzzle the table does not hold opens nothing (the phase would show the
// one chosen before).
uint8_t EvCmdPuzzleStart(EV_EXE_CTRL* c) {
    const int type = c->args[0], instance = c->args[1];
    if (type < 0 || type >= PUZZLE_TYPES || instance < 0 || instance >= puzzle_def[type].instances) {
        Vantor_LogPrintf("<<warning>> PUZZLE_START: no puzzle %d, instance %d\n", type, instance);
        return 1;
    }
    PuzzleSet(type, instance);
    GPhaseCtrlRequest(kMsgPuzzlePhase, 0);
    return 1;
}

uint8_t EvCmdDevelopRequest(EV_EXE_CTRL*) {
    DevelopReq();
    return 1;
}

uint8_t EvCmdShootDevelopFilm(EV_EXE_CTRL* c) {
    DevelopFilmShoot(c->args[1], GetPlyrAreaNo(), ingame_wrk.map_place);
    return 1;
}

uint8_t EvCmdGetDevelopFilm(EV_EXE_CTRL*) {
    DevelopFilmGetAll();
    DevelopFilmItemUpdate();
    return 1;
}

uint8_t EvCmdPeepingRequest(EV_EXE_CTRL* c) { return PeepingRequest(c->args[1]) != 0 ? 1 : 0; }

uint8_t EvCmdRadioTurnOn(EV_EXE_CTRL* c) {
    RadioTurnOn(c->args[1]);
    return 1;
}

uint8_t EvCmdRadioTurnOff(EV_EXE_CTRL* c) {
    RadioTurnOff(c->args[1]);
    return 1;
}

// The cassette player's steps run inside the event, which waits meanwhile.
uint8_t EvCmdTapeStart(EV_EXE_CTRL* c) {
    if (c->step == 0) {
        SetEventWaitFlg(1);
        init_Story_Cassette();
        c->step = 1;
        return 0;
    }
    if (one_Story_Cassette() == 0) return 0;
    end_Story_Cassette();
    SetEventWaitFlg(0);
    return 1;
}

uint8_t EvCmdCineMenuStart(EV_EXE_CTRL*) {
    CineMenuReq();
    return 1;
}

uint8_t EvCmdCineFilmPlay(EV_EXE_CTRL* c) {
    CineFilmPlayReq(c->args[0], CineFilmTblGetFile(CineFilmSelect(c->args[1])));
    return 1;
}

uint8_t EvCmdCineFilmStop(EV_EXE_CTRL*) {
    CineFilmStop();
    return 1;
}

uint8_t EvCmdLockSet(EV_EXE_CTRL* c) {
    LockTblSet(LockOf(EvCmdRec(c)[0]));
    return 1;
}

uint8_t EvCmdLockReset(EV_EXE_CTRL* c) {
    LockTblReset(LockOf(EvCmdRec(c)[0]));
    return 1;
}

uint8_t EvCmdLockFlag(EV_EXE_CTRL* c) {
    const int lock = LockOf(EvCmdRec(c)[0]);
    if (c->args[0] == 1) LockTblSet(lock);
    else if (c->args[0] == 0) LockTblReset(lock);
    return 1;
}

uint8_t EvCmdResearchPermit(EV_EXE_CTRL* c) {
    EvQueueAdd(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdResearchStart(EV_EXE_CTRL* c) {
    if (c->step == 0) {
        SetEventWaitFlg(1);
        EvQueueStart(c->args[0]);
        c->step = 1;
        return 0;
    }
    if (EvQueueMain() >= 0) return 0;
    SetEventWaitFlg(0);
    return 1;
}

uint8_t EvCmdTelStart(EV_EXE_CTRL* c) {
    TelStart(c->args[1], c->args[2]);
    return 1;
}

uint8_t EvCmdTelStop(EV_EXE_CTRL*) {
    TelStop();
    return 1;
}

uint8_t EvCmdTelVolOff(EV_EXE_CTRL*) {
    TelRingSetArea(-1);
    return 1;
}

uint8_t EvCmdTelVolOn(EV_EXE_CTRL*) {
    TelRingSetArea(MapAreaNoGet());
    return 1;
}

uint8_t EvCmdTelTalkStart(EV_EXE_CTRL* c) {
    TelTalkStart(c->args[1]);
    return 1;
}

uint8_t EvCmdTelTalkStop(EV_EXE_CTRL*) {
    TelTalkClear();
    return 1;
}
