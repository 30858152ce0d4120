// The story's scene and movie phases: 39 chooses, 67 and 90 play a movie,
// 66 and 89 play a real-time scene; each shows the frame saved when the
// request came while it waits.
#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame.h"
#include "game/ingame/movie.h"
#include "game/ingame/scene.h"
#include "game/ingame/scene_dat.h"
#include "game/ingame/scene_effect.h"
#include "game/ingame/scene_play.h"
#include "game/ingame/story_movie.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/outgame/option.h"
#include "game/sound/snd_stream.h"
#include "game/sound/stream_auto.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"

namespace {

// Takes a requested scene from the choice of how to show it to its end, each phase handing over by
// naming the next one. Phase 39 checks the scene's file and chooses 67 for a movie or 66 for a
// real-time scene; those two load, then pass on to 90 or 89, which play. Apart from an early way
// out of 67, the routes back to play go through Return, which takes the phase from the movie
// request. The steps and slots in wrk are set afresh by the init functions.
constexpr int kPhaseScene = 66, kPhaseMovie = 67, kPhaseSceneMain = 89, kPhaseMovieMain = 90;
constexpr int kFallbackPhase = 32;
// Frames to wait for the streams: 15 seconds at 60 frames a second, and the same at 50.
constexpr int kStreamWait = 900, kStreamWaitPal = 750;
constexpr int kSceneLocks[] = {6, 11, 13, 25};

struct StoryMovieWrk {
    int movie_step = 0;
    int16_t movie_prev = -1;
    int main_step = 0;
    int wait = 0;
    int scene_step = 0;
    SCENE_CTRL* scene_slot = nullptr;
    int scene_main_step = 0;
    // True only while kSceneLocks are raised, so the last step lowers them just when step 1 raised
    // them.
    bool locks_up = false;
    SCENE_CTRL* scene_main_slot = nullptr;
    void* eff = nullptr;  // story_movie_eff_data
    uint32_t eff_size = 0;
};
StoryMovieWrk wrk;

// Returns 1 so that a caller can name the next phase and end its own in one statement.
int Request(int phase) {
    GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return 1;
}

// Phase 32 is used when the request gives a negative return phase.
int Return() {
    const int ret = MovieReqGetRetPhase();
    return Request(ret >= 0 ? ret : kFallbackPhase);
}

bool SceneFileThere(int scene) { return GetFileSize(GetFileNoFromSceneNo(scene)) > 0; }

void FreeEffect() {
    if (wrk.eff != nullptr) heapCtrlFree(GetSystemHeapWrkP(), wrk.eff);
    wrk.eff = nullptr;
    wrk.eff_size = 0;
}

void StoryScreenEffects(int on) { eff_wrk.story_scr_on = uint32_t(on); }

}  // namespace

const void* StoryMovieGetEffectData(uint32_t* size) {
    if (size != nullptr) *size = wrk.eff_size;
    return wrk.eff;
}

// ---------------------------------------------------------------------------
// Phase 39

int init_Story_SceneMovie() {
    ScreenCaptureSave(2, 1);
    return 1;
}

int one_Story_SceneMovie() {
    MovieReqDispCapture();
    const int scene = MovieReqGetSceneNo();
    if (!SceneFileThere(scene)) return Return();
    return Request(SceneDecisionMovie(scene) != 0 ? kPhaseMovie : kPhaseScene);
}

int end_Story_SceneMovie() { return 1; }

// ---------------------------------------------------------------------------
// Phase 67

int init_Story_Movie() {
    wrk.movie_prev = GetGPhaseCtrl()->current;
    FreeEffect();
    const int scene = MovieReqGetSceneNo();
    // Step 0 stands for a scene without a file: it becomes 1 only when the file is there, so
    // otherwise one_Story_Movie leaves on its first call.
    wrk.movie_step = 0;
    if (!SceneFileThere(scene)) return 1;
    const int file = SceneEffectDataFileNoGet(scene);
    const int size = GetFileSize(file);
    if (size > 0) {
        wrk.eff = heapCtrlMalloc(GetSystemHeapWrkP(), size);
        // The size is recorded only once the load is accepted. With no memory or a refused load
        // both pointer and size go back to empty, and the phase still goes on without the effect
        // data.
        if (wrk.eff != nullptr && LoadReq(file, wrk.eff) >= 0) wrk.eff_size = uint32_t(size);
        else FreeEffect();
    }
    wrk.movie_step = 1;
    return 1;
}

int one_Story_Movie() {
    MovieReqDispCapture();
    switch (wrk.movie_step) {
        case 0: return Request(wrk.movie_prev >= 0 ? wrk.movie_prev : kFallbackPhase);
        // Two separate calls must see all loads ended. With nothing to wait for, the first call
        // goes to 2, the second to 3, and the third asks for the next phase.
        case 1:
        case 2:
            if (IsLoadEndAll() != 0) ++wrk.movie_step;
            return 0;
        default: return MovieReqIsPlay() != 0 ? Request(kPhaseMovieMain) : Return();
    }
}

int end_Story_Movie() {
    FreeEffect();
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 90

int init_Story_Movie_Main() {
    StreamAutoSetPlayNum(0, 3);
    wrk.main_step = 1;
    wrk.wait = 0;
    return 1;
}

int one_Story_Movie_Main() {
    switch (wrk.main_step) {
        case 1:
            MovieReqDispCapture();
            if (StreamAutoIsAllStop() == 0) {
                // On the 901st waiting frame (751st in PAL mode) the streams are stopped by force.
                // The count starts again and the step still waits, so the movie begins only after
                // StreamAutoIsAllStop agrees.
                if (++wrk.wait > (GetPALMode() ? kStreamWaitPal : kStreamWait)) {
                    PrintStreamAutoStatus();
                    StreamAutoAllStop();
                    SndStreamAllStop();
                    wrk.wait = 0;
                }
                return 0;
            }
            SndVolume0Mute(1);
            StoryScreenEffects(0);
            SceneEffectInit(1);
            InitMovieWithTitle(MovieReqGetSceneNo(), 1);
            wrk.main_step = 2;
            return 0;
        case 2:
            if (PlayMovieWithTitle(wrk.eff, wrk.eff_size, GetOptionWrk()->subtitles, MovieReqGetSkip(),
                                   int(MovieReqGetSkipMask())) == 0)
                return 0;
            // Undoes step 1: the movie, the scene effects, the screen effects and the mute. The
            // captured frame goes up again in the same call, as the movie has ended and no longer
            // fills the screen.
            EndMovieWithTitle();
            SceneEffectEnd();
            StoryScreenEffects(1);
            SndVolume0Mute(0);
            gra3dApplyFog();
            MovieReqDispCapture();
            wrk.main_step = 3;
            return 0;
        default:
            MovieReqDispCapture();
            return Return();
    }
}

int end_Story_Movie_Main() {
    StreamAutoSetPlayNum(2, 100);
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 66

int init_Story_Scene() {
    const int scene = MovieReqGetSceneNo();
    SCENE_CTRL* s = SceneCtrlFind(scene);
    // A scene already held is used again. Otherwise the slots are released before the load is
    // asked for, and a null answer leaves step 0, which goes straight to Return.
    if (s == nullptr) {
        SceneCtrlReleaseAll();
        s = SceneCtrlLoadReq(scene);
    }
    wrk.scene_slot = s;
    wrk.scene_step = s != nullptr ? 1 : 0;
    return 1;
}

int one_Story_Scene() {
    MovieReqDispCapture();
    SCENE_CTRL* s = wrk.scene_slot;
    switch (wrk.scene_step) {
        case 1:
            if (SceneDataLoadMain(s) == 1) wrk.scene_step = 2;
            return 0;
        case 2:
            SceneRoomLoadReq(s, 0);
            wrk.scene_step = 3;
            return 0;
        case 3:
            MapLoadWaitMain();
            if (SceneRoomLoadMain(s) == 1) wrk.scene_step = 4;
            return 0;
        case 4:
            // When the request is not for playing, the phase goes back with the scene still
            // loaded, as end_Story_Scene releases nothing.
            if (MovieReqIsPlay() != 0) return Request(kPhaseSceneMain);
            return Return();
        default: return Return();
    }
}

int end_Story_Scene() { return 1; }

// ---------------------------------------------------------------------------
// Phase 89

int init_Story_Scene_Main() {
    StreamAutoSetExclusiveMode(1, 3);
    wrk.scene_main_slot = SceneCtrlFind(MovieReqGetSceneNo());
    SceneStreamLoadReq(wrk.scene_main_slot);
    wrk.scene_main_step = 1;
    return 1;
}

int one_Story_Scene_Main() {
    switch (wrk.scene_main_step) {
        case 1:
            MovieReqDispCapture();
            // No slot means nothing to play: step 3 is taken with the locks still down.
            if (wrk.scene_main_slot == nullptr) {
                wrk.scene_main_step = 3;
                return 0;
            }
            if (ScenePlayStart(MovieReqGetSceneNo()) == 0) return 0;
            SndVolume0Mute(1);
            StoryScreenEffects(0);
            SceneEffectInit(1);
            for (int lock : kSceneLocks) LockTblInc(lock);
            wrk.locks_up = true;
            wrk.scene_main_step = 2;
            return 0;
        case 2:
            ScenePlayMain(GetOptionWrk()->subtitles, MovieReqGetSkip());
            if (ScenePlayIsEnd() == 0) return 0;
            ScenePlayEnd();
            SceneEffectEnd();
            StoryScreenEffects(1);
            SndVolume0Mute(0);
            SceneCtrlRelease(wrk.scene_main_slot);
            wrk.scene_main_slot = nullptr;
            wrk.scene_main_step = 3;
            return 0;
        default:
            MovieReqDispCapture();
            MapLoadWaitMain();
            // The locks stay up until map loading is over; only then are the draw flags set and
            // the map objects updated.
            if (MapLoadCheckLoadNow() != 0) return 0;
            if (wrk.locks_up)
                for (int lock : kSceneLocks) LockTblDec(lock);
            wrk.locks_up = false;
            MapLoadSetDrawFlg(3, 1);
            if (MapLoadGetRoomNoNow() >= 0) MapLoadSetDrawFlg3(MapLoadGetRoomNoNow(), 1);
            MapObjUpdate(-1);
            return Return();
    }
}

int end_Story_Scene_Main() {
    StreamAutoSetExclusiveMode(0, 3);
    return 1;
}
