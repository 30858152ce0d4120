// Crawling, for the second character only: getting down, crawling with its
// breathing loop and footsteps, rising again, and the cancel.
#include <cmath>
#include <cstdlib>

#include "game/common/lock_tbl.h"
#include "game/enemy/ene_main.h"
#include "game/graph3d/gra3d.h"
#include "game/map/foot_se.h"
#include "game/map/map_camera.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_anime_no.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_ladder.h"
#include "game/player/plyr_sight.h"
#include "game/player/unit_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "game/player/plyr_mdl.h"

using namespace PlayerInternal;

float plyr_crawl_se_dist = 0.0f;

namespace {

constexpr int kCrawler = 1;
constexpr uint64_t kCrawlBlock = 0x3FBF0;  // move bits 4-9 and 11-17
constexpr float kFov = 1.0471975f;
constexpr uint32_t kBreathSe = 0x1B7F0005;
constexpr int kFootFile = 7247;
constexpr int kFastKey = 5, kRunKey = 2;
constexpr float kSlowRate = 1.6666666f, kFastRate = 3.3333333f;

bool IsCrawler() { return PlyrGetCurWrk() != nullptr && PlyrGetCurNo() == kCrawler; }

// Clears the whole crawl group before setting the new bit, so getting down, crawling and rising
// exclude one another.
void SetCrawl(PLYR_WRK& w, uint64_t bit) { w.flags = (w.flags & ~PLYR_FLG_CRAWL_ANY) | bit; }

// A handle of -1 means no loop is playing, which makes a second call harmless and lets
// PlyrCrawlCtrl see that the loop may be started again.
void FadeBreath(PLYR_WRK& w, int frames) {
    if (w.crawl_se != -1) SndSeFadeStop(w.crawl_se, frames);
    w.crawl_se = -1;
}

void StartBreath(PLYR_WRK& w) { w.crawl_se = SndSePlay(kBreathSe, 100, 4096, 0, nullptr, 0); }

bool KeyHeld(int key) { return CheckPadNowPlaySe(int(pad_key[key] & 0xFFFF), -1, 0) != 0; }

// Adds up distance and sounds a step once it passes 100, about every 60 time units at the slow
// rate and every 30 at the fast one. Subtracting 100 instead of clearing carries the remainder
// over, so the spacing stays even when the time step varies.
void Footsteps(PLYR_WRK& w, float rate) {
    if (!(w.flags & PLYR_FLG_CRAWL)) return;
    plyr_crawl_se_dist += rate * PlyrGaugeTimeStep(GetAlbumSaveDisp());
    if (plyr_crawl_se_dist <= 100.0f) return;
    plyr_crawl_se_dist -= 100.0f;
    FootSePlayId(kFootFile, w.pos, 12800, 4096);
}

void Stop(PLYR_WRK& w) {
    w.rot_speed[1] = 0.0f;
    w.walk_dir[1] = 10.0f;
    w.move_flags &= ~(PLYR_MV_RUN | PLYR_MV_WALK);
}

}  // namespace

// Begins the getting down; PlyrCrawlStart must then be called until the animation has ended and
// the state moves on to crawling.
void PlyrCrawlReq() {
    if (!IsCrawler() || (Cur().move_flags & kCrawlBlock)) return;
    PLYR_WRK& w = Cur();
    w.view_pitch = 0.0f;
    SetPlyrAnime(PLYR_ANIME_CRAWL_DOWN, 255, 255, 255, 0, 0.0f);
    SetCrawl(w, PLYR_FLG_CRAWL_START);
}

// Enters the crawl at once, without the animation. The breathing is not started here:
// PlyrCrawlCtrl does that when it finds no handle.
void PlyrCrawlSet() {
    if (!IsCrawler() || (Cur().move_flags & kCrawlBlock)) return;
    PLYR_WRK& w = Cur();
    w.view_pitch = 0.0f;
    w.eye_ofs = -10.0f;
    gra3dcamSetFov(kFov);
    SetCrawl(w, PLYR_FLG_CRAWL);
}

// Marks the rise but leaves the mode alone; PlyrCrawlEnd lifts her over the following calls and
// sets the normal mode at the end. PlyrCrawlCancel does it in one call.
void PlyrCrawlEndReq() {
    if (!IsCrawler()) return;
    PLYR_WRK& w = Cur();
    EneReleaseKind5f();
    SetCrawl(w, PLYR_FLG_CRAWL_END);
    FadeBreath(w, 5);
}

void PlyrCrawlCancel() {
    if (!IsCrawler()) return;
    PLYR_WRK& w = Cur();
    EneReleaseKind5f();
    w.flags &= ~PLYR_FLG_CRAWL_ANY;
    PlyrSetMode(PLYR_MODE_NORMAL, &w);
    FadeBreath(w, 5);
}

void PlyrCrawlStart() {
    if (!IsCrawler()) return;
    PLYR_WRK& w = Cur();
    float a[4] = {0, 0, 0, 1}, b[4] = {0, 0, 0, 1}, mid[4];
    PlyrGetJointPos(16, a, nullptr);
    PlyrGetJointPos(4, b, nullptr);
    GetMidPos(mid, a, b);
    // The eye follows the midpoint of the two joints, taken relative to her position, so the view
    // sinks with the body.
    w.eye_ofs = mid[1] - w.pos[1];
    // Both tests are needed: the end flag alone could belong to a different animation and start
    // the crawl too early.
    if (w.anime != PLYR_ANIME_CRAWL_DOWN || !(w.flags & PLYR_FLG_ANIME_END)) return;
    gra3dcamSetFov(kFov);
    ReqFinderInOverRap(8);
    SetCrawl(w, PLYR_FLG_CRAWL);
    StartBreath(w);
}

void PlyrCrawlCtrl() {
    if (!IsCrawler()) return;
    PLYR_WRK& w = Cur();
    PlyrCrawlMove();
    const bool damage = w.mode >= PLYR_MODE_DMG_START && w.mode <= PLYR_MODE_DMG_RECOVER;
    if (!damage && !IsLockTblOn(kLockControl)) PlyrFinderStartCheck();
    // The danger loop and the breathing do not sound together; the breathing comes back on the
    // first call after danger_se has returned to 0.
    if (w.danger_se != 0) FadeBreath(w, 3);
    else if (w.crawl_se == -1) StartBreath(w);
}

void PlyrCrawlMove() {
    PLYR_WRK& w = Cur();
    uint8_t x = 128, y = 128;
    GetStickRaw(STICK_WALK, &x, &y);
    if ((w.mode >= PLYR_MODE_DMG_START && w.mode <= PLYR_MODE_DMG_RECOVER) || IsLockTblOn(kLockControl)) {
        Stop(w);
        return;
    }
    // With this control setting the direction buttons replace the stick by full deflection, so the
    // thresholds below serve both. Right wins over left and down over up when both are held.
    if (PlyrOpt()->player_control == 1) {
        if (CheckPadNowPlaySe(PAD_LEFT, -1, 0)) x = 0;
        if (CheckPadNowPlaySe(PAD_RIGHT, -1, 0)) x = 255;
        if (CheckPadNowPlaySe(PAD_UP, -1, 0)) y = 0;
        if (CheckPadNowPlaySe(PAD_DOWN, -1, 0)) y = 255;
    }
    const int a = int(x) - 128;
    if (std::abs(a) >= 100) {
        const float rate = KeyHeld(kFastKey) ? 0.06981317f : 0.03839724f;
        const float turn = float(std::abs(a) - 100) * (a < 0 ? -1.0f : 1.0f);
        // Just the outer part of the stick's travel turns her. At x = 255, a is 127 and turn 27,
        // so the slow rate gives 0.03839724 * 27 / 28 * 0.6, about 0.022.
        w.rot_speed[1] = Wrap(rate * turn / 28.0f * 0.6f);
    } else {
        w.rot_speed[1] = 0.0f;
    }
    // In status 4 the turn set above still holds, while direction, animation and move bits stay as
    // they were.
    if (w.status == 4) return;
    const bool run = KeyHeld(kRunKey) && !IsLockTblOn(kLockNoRun);
    float rate;
    if (std::abs(int(y) - 128) >= 90) {
        w.walk_dir[1] = y > 128 ? kPi : 0.0f;
        SetPlyrAnime(run ? 21 : 6, 255, 255, 255, 0, 0.0f);
        w.move_flags = (w.move_flags & ~(PLYR_MV_RUN | PLYR_MV_WALK)) | (run ? PLYR_MV_RUN : PLYR_MV_WALK);
        rate = run ? kFastRate : kSlowRate;
    } else if (KeyHeld(kRunKey)) {
        w.walk_dir[1] = 0.0f;
        SetPlyrAnime(21, 255, 255, 255, 0, 0.0f);
        w.move_flags = (w.move_flags & ~(PLYR_MV_RUN | PLYR_MV_WALK)) | PLYR_MV_RUN;
        rate = kFastRate;
    } else {
        SetPlyrAnime(0, 255, 255, 255, 0, 0.0f);
        Stop(w);
        return;
    }
    Footsteps(w, rate);
}

void PlyrCrawlEnd() {
    if (!IsCrawler()) return;
    PLYR_WRK& w = Cur();
    const float next = w.eye_ofs - 1.0f;
    const bool zone = PlyrOnMapObj(3) != 0;
    // Lowers the offset by 1 a call until the limit is reached: from -10 it stores -11 down to -31
    // in 21 calls, and the 22nd, where next is -32, finishes the rise.
    if (next > (zone ? -24.0f : -32.0f)) {
        w.eye_ofs = next;
        return;
    }
    ReqFinderInOverRap(8);
    w.move_flags &= ~PLYR_MV_CONTROL;
    // Cleared in the previous flags too, so comparing the two does not show the bit as just
    // changed.
    w.move_flags_prev &= ~PLYR_MV_CONTROL;
    w.flags &= ~PLYR_FLG_CRAWL_ANY;
    PlyrSetMode(PLYR_MODE_NORMAL, &w);
    if (zone) {
        w.move_flags |= PLYR_MV_ZONE3;
        SetPlyrAnime(144, 0, 255, 255, 0, 0.0f);
    }
}

void PlyrCrawlSeStop(int chr) {
    if (PLYR_WRK* w = GetPlyrWrk(chr)) FadeBreath(*w, 3);
}

// The step stands in for the stick's rate and adds to the same distance as PlyrCrawlMove.
void PlyrCrawlSeTimer(float step) { Footsteps(Cur(), step); }
