// Scene-movie requests and the wake-up and sleep movies.
#include "game/ingame/story_movie.h"

#include <initializer_list>

#include "game/2d/fade.h"
#include "game/file/filetable.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/scene_dat.h"
#include "game/system/gphase.h"
#include "vantor/vantor_log.h"

MOVIE_REQ movie_req;

namespace {

constexpr int kMovieSceneLast = 67;
constexpr int kMoviePhaseRequest = 39;
constexpr int kMissionMode = 2;

// Gives -1 when no phase is running, which is also the value for no return phase in the request
// record.
int MovieRunningPhase() {
    const GPHASE_NODE* leaf = GPhaseLeaf();
    return leaf != nullptr ? leaf->phase : -1;
}

}  // namespace

void MovieReqInit() { movie_req = {-1, -1, 0xFFFFFFFFu, 1, 1, 1}; }
void MovieReqEnd() {}
int MovieReqGetSceneNo() { return movie_req.scene; }
int MovieReqGetRetPhase() { return movie_req.ret_phase; }
int MovieReqIsPlay() { return movie_req.play; }
int MovieReqGetSkip() { return movie_req.skip; }
uint32_t MovieReqGetSkipMask() { return movie_req.skip_mask; }
void MovieReqSetFilmMode(int mode) { movie_req.film_mode = mode; }
void MovieReqSetSkipMask(uint32_t mask) { movie_req.skip_mask = mask; }

void MovieReqPlay(int scene, int) {
    const int running = MovieRunningPhase();
    // A request made while a scene or movie phase runs is dropped, so the running one keeps its
    // scene and return phase.
    for (int busy : {89, 90, 66, 67, 39})
        if (running == busy) return;
    if (scene < 0 || scene > kMovieSceneLast) return;
    const int file = GetFileNoFromSceneNo(scene);
    const int size = GetFileSize(file);
    // Every refusal comes before the first write, so a refused request leaves the record as it
    // was.
    if (size == -1 || size == 0) {
        Vantor_LogPrintf("movie request: the file %d of scene %d is absent or empty; not played\n", file, scene);
        return;
    }
    movie_req.scene = int16_t(scene);
    movie_req.skip = 1;
    // Set back to 1 by each accepted request, so another film mode must be set after this call.
    // The skip mask isn't touched, and one set earlier stays in force.
    movie_req.film_mode = 1;
    // Uses the phase read at the top, before the new one is requested: a request made in phase 32
    // stores 32.
    movie_req.ret_phase = int16_t(running);
    GPhaseCtrlRequest(kMoviePhaseRequest, 0);
    movie_req.play = 1;
}

int IsMoviePhase() {
    const int running = MovieRunningPhase();
    // Narrower than the busy list in MovieReqPlay: phases 39, 66 and 67 give 0 here although they
    // block a new request.
    return running == 89 || running == 90 ? 1 : 0;
}

void MovieReqDispCapture() {
    // Film mode 0 skips the fade update along with the captured picture.
    if (movie_req.film_mode == 0) return;
    ScreenCaptureDisp(128, 128, 128, 128);
    FadeMain();
}

void FINDER_BANK_WRK::Init() {
    wake_scene = -1;
    wake_played = 0;
    sleep_scene = -1;
    sleep_played = 0;
}

void FINDER_BANK_WRK::MoviePlay(int which) {
    if (title_start_flg.start_mode == kMissionMode) return;
    // Any value of which other than 0 selects the sleep movie.
    const int32_t scene = which == 0 ? wake_scene : sleep_scene;
    const int32_t played = which == 0 ? wake_played : sleep_played;
    if (scene >= 0) MovieReqPlay(scene, played);
}

int FinderBankSaveGet(void** out) {
    *out = GetFinderBankWrk();
    // The caller gets the address of the record itself and its size of 16 bytes, so writing
    // through the pointer changes the record.
    return int(sizeof(FINDER_BANK_WRK));
}
