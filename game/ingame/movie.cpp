// The movie front end over the movie player.
#include "game/ingame/movie.h"

#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/effect/effect_flash.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/movie_title.h"
#include "game/ingame/scene.h"
#include "game/ingame/scene_dat.h"
#include "game/ingame/scene_effect.h"
#include "game/mpeg/mystr.h"
#include "game/mpeg/playpss.h"
#include "game/sound/ee_iop.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gamemain.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "ps2/sifrpc.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_prim.h"

namespace {

// The movie buffer from its first 128-byte boundary.
constexpr uint32_t kDemuxAt = 0, kDemuxSize = 1300480;
// The regions lie end to end, so a change to one size moves every later offset and MOVIE_BUF_SIZE.
// The picture area is 2447360 - 1300480 = 1146880 bytes, which is 640 x 448 at 4 bytes a pixel.
constexpr uint32_t kPictureAt = 1300480;
constexpr uint32_t kTagsAt = 2447360;
constexpr uint32_t kReadAt = 2555136;
constexpr uint32_t kMpegAt = 2571520, kMpegSize = 196608;
// The last region ends at 2768128 + 49152 = 2817280, 128 bytes short of MOVIE_BUF_SIZE. That slack
// is what InitMovie uses up when it aligns the base.
constexpr uint32_t kAudioAt = 2768128, kAudioSize = 49152;
constexpr int kIopRing = 24576;
constexpr int kZeroSize = 2048;
constexpr int kStreamBuffers = 10;
constexpr int kStreamSectors = 8;
// A failed start tries again this many times, this many ms apart.
constexpr int kTries = 100;
// The wait falls between attempts, so one resource that never comes costs 99 x 20 ms, just under
// two seconds.
constexpr uint32_t kTryWaitMs = 20;

struct MovieWork {
    // Doubles as the playing flag: negative means no movie, and StartMovie sets it to 0 only once
    // everything has been obtained.
    int32_t count = -1;  // iMovieCnt
    int32_t audio = 0;
    playPssRsrcs rsrcs{};
    BORROW_BUF* buf = nullptr;
    void* iop_ring = nullptr;
    void* iop_zero = nullptr;
    void* zero = nullptr;
    int32_t core = -1;
};
MovieWork movie;

void (*retry_wait)(uint32_t) = Vantor_Sleep;

// Copes with a half-finished InitMovie, since each pointer is tested before it is freed and
// cleared afterwards. Clearing rsrcs drops the player's pointers into the borrowed buffer.
void RsrcsFree() {
    delete movie.buf;
    movie.buf = nullptr;
    if (movie.iop_ring != nullptr) sceSifFreeIopHeap(movie.iop_ring);
    if (movie.iop_zero != nullptr) sceSifFreeIopHeap(movie.iop_zero);
    if (movie.zero != nullptr) heapCtrlFree(GetSystemHeapWrkP(), movie.zero);
    movie.iop_ring = movie.iop_zero = movie.zero = nullptr;
    std::memset(&movie.rsrcs, 0, sizeof movie.rsrcs);
}

// Tries `attempt` until it succeeds or the tries run out.
template <class F>
bool Retry(F attempt) {
    for (int i = 0; i < kTries; ++i) {
        if (attempt()) return true;
        if (retry_wait != nullptr && i + 1 < kTries) retry_wait(kTryWaitMs);
    }
    return false;
}

// On failure it returns with whatever it already holds, so the caller must run RsrcsFree.
bool InitMovie() {
    movie.buf = new BORROW_BUF(MOVIE_BUF_SIZE);
    if (movie.buf->addr == nullptr) return false;
    auto* base = static_cast<uint8_t*>(movie.buf->addr);
    // Rounds up to the next 128-byte boundary: a remainder of 48 adds 80, and the outer modulo
    // turns the 128 of an already aligned address into 0.
    base += (128 - uintptr_t(base) % 128) % 128;
    playPssRsrcs& r = movie.rsrcs;
    r.demuxBuff = base + kDemuxAt;
    r.demuxBuffSize = int32_t(kDemuxSize);
    r.rgb32 = reinterpret_cast<sceIpuRGB32*>(base + kPictureAt);
    r.tags = reinterpret_cast<uint32_t*>(base + kTagsAt);
    r.readBuff = base + kReadAt;
    r.mpegBuff = base + kMpegAt;
    r.mpegBuffSize = int32_t(kMpegSize);
    // Without sound the audio and IOP fields keep the zeros StartMovie wrote.
    if (movie.audio == 0) return true;
    r.audioBuff = base + kAudioAt;
    r.audioBuffSize = int32_t(kAudioSize);
    if (!Retry([] { return (movie.iop_ring = sceSifAllocIopHeap(kIopRing)) != nullptr; })) return false;
    if (!Retry([] { return (movie.iop_zero = sceSifAllocIopHeap(kZeroSize)) != nullptr; })) return false;
    movie.zero = heapCtrlMalloc(GetSystemHeapWrkP(), kZeroSize);
    if (movie.zero == nullptr) return false;
    r.iopBuff = uint32_t(uintptr_t(movie.iop_ring));
    r.iopBuffSize = kIopRing;
    r.iopZeroBuff = uint32_t(uintptr_t(movie.iop_zero));
    r.zeroBuff = static_cast<uint8_t*>(movie.zero);
    return true;
}

void DrawPicture() {
    // Drawn before the picture test, so the screen is black until the first picture has been sent.
    DispSqrRect(0.0f, 0.0f, 640.0f, 448.0f, 0, 0, 0, 0, 128);
    if (playPssAlreadySendImage() == 0) return;
    PLAY_PSS_MPEG_INFO info{};
    playPssGetMpegInfo(&info);
    // Two columns are cut from the sprite below and the height is a divisor, so smaller sizes must
    // not get past here.
    if (info.width <= 2 || info.height <= 0) return;
    SPRT_DAT d{};
    // A GS TEX0 value: base block, buffer width 10 (x 64 = 640 pixels), then texture width and
    // height as powers of two, 1024 x 512. The height field crosses bit 32, hence the 64-bit
    // operands.
    d.tex0 = uint64_t(MOVIE_GS_BLOCK) | uint64_t{10} << 14 | uint64_t{10} << 26 | uint64_t{9} << 30;
    d.w = uint16_t(info.width - 2);
    d.h = uint16_t(info.height);
    d.alpha = 128;
    DISP_SPRT s;
    CopySprDToSpr(&s, &d);
    s.scale_cx = 0.0f;
    s.scale_cy = 0.0f;
    // The scale uses the full width although the sprite is two columns narrower: a 512-wide
    // picture gets 1.25.
    s.scale_x = 640.0f / float(info.width);
    s.scale_y = 448.0f / float(info.height);
    DispSprD(&s);
}

}  // namespace

void MovieSetRetryWait(void (*wait)(uint32_t ms)) { retry_wait = wait; }

// Overwrites the movie state without freeing it, so a running movie must go through EndMovie
// first.
int StartMovie(int file, int volume, int audio) {
    movie.audio = audio;
    movie.count = -1;
    std::memset(&movie.rsrcs, 0, sizeof movie.rsrcs);
    if (!InitMovie()) {
        Vantor_LogPrintf("***ERR!! movie %d: no memory for its buffers; not played\n", file);
        RsrcsFree();
        return 0;
    }
    if (audio != 0) {
        // 256 is full group volume: a volume of 100 with the group at 128 gives 50.
        movie.rsrcs.volume = volume * SndGetGroupVolume(1) / 256;
        movie.core = -1;
        if (!Retry([] {
                ReqQuerySPUTransCoreGet(&movie.core);
                return movie.core == 0 || movie.core == 1;
            })) {
            Vantor_LogPrintf("***ERR!! movie %d: no sound transfer core; not played\n", file);
            RsrcsFree();
            return 0;
        }
        movie.rsrcs.core = movie.core;
    }
    if (!Retry([file] { return MyStrStart(file, kStreamBuffers, kStreamSectors) != 0; })) {
        Vantor_LogPrintf("***ERR!! movie %d: its stream does not open; not played\n", file);
        // The core is requested only for a movie with sound, so it is given back under the same
        // condition.
        if (audio != 0) ReqQuerySPUTransCoreRelease(movie.core);
        RsrcsFree();
        return 0;
    }
    if (GetPALMode()) playPssSetNtsc2Pal(1, MOVIE_GS_BLOCK);
    playPssStart(MyStrRead, &movie.rsrcs);
    movie.count = 0;
    return 1;
}

int MovieDispMain(int skippable, int buttons) {
    if (movie.count < 0) return 1;
    if (GetPALMode()) SetVBlankWaitNum(1);
    if (skippable != 0) {
        const int mask = buttons == -1 ? int((pad_key[0] | PAD_START) & 0xFFFF) : buttons;
        // Stopping does not leave the function: playPssMain still runs below, and its result is
        // what tells the caller of the end.
        if (CheckPadTrgPlaySe(mask, -1, 0) != 0) playPssStop();
    }
    ++movie.count;
    gra3dUseScratchpad(0);
    const int result = playPssMain(&movie.rsrcs, MOVIE_GS_BLOCK);
    // An end result frees nothing; the movie counts as playing until EndMovie is called.
    if (result != 0) return result;
    DrawPicture();
    return 0;
}

// The player ends before the stream it reads through MyStrRead, and both end before their buffers
// are freed.
void EndMovie() {
    if (movie.count < 0) return;
    SetVBlankWaitNum(2);
    playPssEnd();
    playPssSetNtsc2Pal(0, 0);
    MyStrStop();
    gra3dUseScratchpad(1);
    if (movie.audio != 0) ReqQuerySPUTransCoreRelease(movie.core);
    RsrcsFree();
    movie.count = -1;
}

// Changes the flag alone. Used during a movie it would make EndMovie return at once with the
// buffers still held.
void MovieResetPlaying() { movie.count = -1; }

int MovieCountGet() {
    if (movie.count < 0) return -1;
    return GetPALMode() ? movie.count / 2 : movie.count;
}

int InitMovieWithTitle(int scene, int audio) {
    MovieTitleInit(scene);
    return StartMovie(GetFileNoFromSceneNo(scene), SceneDatGetValue(scene), audio);
}

void EndMovieWithTitle() {
    EndMovie();
    MovieTitleEnd();
}

int PlayMovieWithTitle(const void* effect, uint32_t effect_size, int caption, int skippable, int buttons) {
    const int result = MovieDispMain(skippable, buttons);
    // Read after MovieDispMain has counted the frame, so the first frame is 1, or 0 in PAL mode
    // where 1 / 2 rounds down.
    const int frame = MovieCountGet();
    if (effect != nullptr) {
        SceneMovieEffectMain(frame, effect, effect_size);
        ScreenFlashDraw();
    }
    MovieTitleMain(frame, caption);
    return result;
}
