// The game clear: the values the story's clear event hands over (the clear
// mode, the ending, the clear record's ending flags before the clear and the
// ghost-list counts) and the sequence of phase 42 that plays the ending
// movie, shows the results and what the clear opened, and leads to the clear
// menu. Game thread only.
#pragma once

#include <cstdint>

// Mode: the difficulty 0..3, 4 a mission success, 5 a mission failure, -1 a
// difficulty out of range. Ending 0 or 1.
void GameClearSetMode(int mode, int ending);
int GameClearGetMode();
int GameClearGetEnding();
// Requests phase 42 and clears the movie request flag.
void GameClearRequest();
// Copies the clear record's two ending flags before a clear counts; the
// getter reads kept flag i & 1.
void GameClearKeepFinderFlags();
int GameClearGetKeptFinderFlag(unsigned i);
// Takes the ghost-list counts (owned, entries).
void GameClearCountCollection();
int GameClearGetCollNum();
int GameClearGetCollMax();
int GameClearIsMovieReq();

class CB2dBase;
struct STEP_SEQ;
struct B2D_HOOK_ARGS;
struct PLAY_TIME;

class CGameClear {
public:
    CGameClear();
    virtual ~CGameClear();
    CGameClear(const CGameClear&) = delete;
    CGameClear& operator=(const CGameClear&) = delete;
    // One step; 1 when the sequence finished or gave way to the movie.
    int Run();

    CB2dBase* layout;
    STEP_SEQ* seq;
    uint32_t reward_lists;  // bit 0: the first list has lines, bit 1: the second
};

// The twelve steps, in order.
int GameClearStepStart(STEP_SEQ* seq);
int GameClearStepMovie(STEP_SEQ* seq);
int GameClearStepBgLoad(STEP_SEQ* seq);
int GameClearStepBgReady(STEP_SEQ* seq);
int GameClearStepLoad(STEP_SEQ* seq);
int GameClearStepIn(STEP_SEQ* seq);
int GameClearStepResult(STEP_SEQ* seq);
int GameClearStepRewards(STEP_SEQ* seq);
int GameClearStepRewards2(STEP_SEQ* seq);
int GameClearStepOut(STEP_SEQ* seq);
int GameClearStepBgEnd(STEP_SEQ* seq);
int GameClearStepEnd(STEP_SEQ* seq);

// The results layout's hooks.
int GameClearDrawRewardList(const B2D_HOOK_ARGS* args);
int GameClearDrawRewardList2(const B2D_HOOK_ARGS* args);
// The statistics of item `id`, the difficulty sprite of difficulty 0..3 and
// the rank sprite of rank 0..5 (drawn only when current).
int GameClearDrawStatistics(const B2D_HOOK_ARGS* args, int id);
int GameClearDrawDifficulty(const B2D_HOOK_ARGS* args, int difficulty);
int GameClearDrawRank(const B2D_HOOK_ARGS* args, int rank);

// The clear time taken when the sequence was built.
const PLAY_TIME* GameClearGetTime();
// A reward list's history: its frame count and the item's recorded y.
struct GAME_CLEAR_HIST {
    int32_t frames;
    int16_t y[256];
};
GAME_CLEAR_HIST* GameClearGetHist(int list);
// The vertical positions of a list's lines for the item now at `y` (after
// recording it), with their alphas from `alpha`; the count drawn.
int GameClearListLines(int list, int first, int last, int y, int alpha, int* line_y, int* line_alpha);
