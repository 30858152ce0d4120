// The stone puzzle: four pedestals and four stones, each stone holding a
// recorded voice with a subtitle line. The player places stones, takes them
// off and listens to them; when every pedestal holds its own stone a
// closing voice plays and the puzzle is solved. The puzzle keeps its own
// message window for guide texts and the phase 12 questions. Game thread
// only.
#pragma once

#include <cstdint>

class CWindowMsg;
struct B2D_HOOK_ARGS;

constexpr int SIZUME_CSR_PEDESTAL = 100;
constexpr int SIZUME_CSR_STONE = 101;

struct SIZUME_VOICE {
    int32_t name_msg;
    int32_t line_msg;
    int32_t stream_file;
};

struct SIZUME_BOARD_DEF {
    int32_t initial[4];
    int32_t answer[4];
    SIZUME_VOICE stone[4];
    SIZUME_VOICE closing;
};

struct SIZUME_BOARD {
    int32_t pedestal[4];  // stone on each, -1 empty
    int32_t used[4];      // 1 when the stone stands on a pedestal
    const SIZUME_BOARD_DEF* def;
    int32_t cursor;  // pedestal 0-3
    int32_t stone;   // stone cursor, -1 none
    int32_t voice;   // stream handle, 1 while the closing subtitle plays, -1 none
    int32_t solved;
    int32_t buttons_on;

    explicit SIZUME_BOARD(const SIZUME_BOARD_DEF& def_);
    bool IsSolved();
    int Put(int p, int s);
    int Take(int p);
    int CountFree() const;
    const SIZUME_VOICE* GetVoice();
    void PlayVoice();
    bool IsPlaying() const;
    void StopVoice();
    int GetLine();
    int GetStoneName(int s) const;

private:
    bool AllRight() const;
    int OnCursor() const;  // the stone on the cursor pedestal, -1 none
};

extern SIZUME_BOARD* sizume_board;
extern CWindowMsg* sizume_win;

const SIZUME_BOARD_DEF* SizumeGetBoardDef(int i);
void SizumeDrawButtons(int on);
void SizumeDrawInit();
void SizumeDraw();
void SizumeStoneCsrFilter(uint16_t* grid, int columns, int rows);
void SizumeGuideMsg(int result);
void SizumeBoardCreate();
void SizumeBoardDelete();
void SizumePzlOpen();
int SizumePzlHasItem();

int init_Story_PzlSizume();
void pre_Story_PzlSizume();
int one_Story_PzlSizume();
void after_Story_PzlSizume();
int end_Story_PzlSizume();
int init_PzlSizume_Daiza();
int one_PzlSizume_Daiza();
int end_PzlSizume_Daiza();
int init_PzlSizume_Stone();
int one_PzlSizume_Stone();
int end_PzlSizume_Stone();
int init_PzlSizume_Remove();
int one_PzlSizume_Remove();
int end_PzlSizume_Remove();
int init_PzlSizume_Play();
void pre_PzlSizume_Play();
int one_PzlSizume_Play();
void after_PzlSizume_Play();
int end_PzlSizume_Play();
int init_PzlSizume_PlayClear();
int one_PzlSizume_PlayClear();
int end_PzlSizume_PlayClear();
int init_PzlSizume_PlayWrong();
int one_PzlSizume_PlayWrong();
int end_PzlSizume_PlayWrong();
