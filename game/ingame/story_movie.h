// Scene-movie requests: the record through which any part of the game asks
// for a story scene or movie (phase 39 Story_SceneMovie), and the wake-up
// and sleep movies the events set. Game thread only.
#pragma once

#include <cstdint>

struct MOVIE_REQ {
    int16_t scene;      // -1 none
    int16_t ret_phase;  // -1 none
    uint32_t skip_mask;
    int32_t skip;  // skip allowed
    int32_t play;  // playing
    int32_t film_mode;
};
static_assert(sizeof(MOVIE_REQ) == 20);
extern MOVIE_REQ movie_req;

// The wake-up and sleep movies, saved with the game (16 bytes).
struct FINDER_BANK_WRK {
    int32_t wake_scene;  // -1 none
    int32_t wake_played;
    int32_t sleep_scene;  // -1 none
    int32_t sleep_played;
    // Built on first use with its movies cleared.
    FINDER_BANK_WRK() { Init(); }
    void Init();
    // 0 the wake-up movie, 1 the sleep movie.
    void MoviePlay(int which);
};
static_assert(sizeof(FINDER_BANK_WRK) == 16);
FINDER_BANK_WRK* GetFinderBankWrk();
int FinderBankSaveGet(void** out);

void MovieReqInit();
void MovieReqEnd();
int MovieReqGetSceneNo();
int MovieReqGetRetPhase();
int MovieReqIsPlay();
int MovieReqGetSkip();
uint32_t MovieReqGetSkipMask();
void MovieReqSetFilmMode(int mode);
void MovieReqSetSkipMask(uint32_t mask);
// Asks for scene 0..67 unless a scene or movie already runs or its file is
// missing or empty.
void MovieReqPlay(int scene, int ignored);
// 1 while phase 89 or 90 runs.
int IsMoviePhase();
void MovieReqDispCapture();

// Phases 39 Story_SceneMovie (movie or real-time scene), 67 Story_Movie and
// 90 Story_Movie_Main (a movie with its captions and effects), 66
// Story_Scene and 89 Story_Scene_Main (a real-time scene). Each returns to
// the phase the movie request names.
int init_Story_SceneMovie();
int one_Story_SceneMovie();
int end_Story_SceneMovie();
int init_Story_Movie();
int one_Story_Movie();
int end_Story_Movie();
int init_Story_Movie_Main();
int one_Story_Movie_Main();
int end_Story_Movie_Main();
int init_Story_Scene();
int one_Story_Scene();
int end_Story_Scene();
int init_Story_Scene_Main();
int one_Story_Scene_Main();
int end_Story_Scene_Main();
// The effect data of the movie phase 67 loaded (none without), and its size.
const void* StoryMovieGetEffectData(uint32_t* size = nullptr);
