/*
 * Turns stick, mouse and gyro into the view through the finder and walks the character under it.
 * PlyrFinderMoveCtrl sums the inputs into a yaw and a pitch, limits both while she is held and the
 * pitch while she crawls, then slides the finder point and chooses the walk animation. The yaw
 * leaves as rot_speed and is not added to rot here, while the pitch is stored in view_pitch
 * directly.
 */
#include "game/player/plyr_finder_move.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/map/foot_se.h"
#include "game/outgame/option.h"
#include "game/photo/photo_mode.h"
#include "game/player/player_anime.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_ladder.h"
#include "game/player/unit_ctl.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_gyro.h"

using namespace PlayerInternal;

namespace {

constexpr float kCentreX = 320.0f, kCentreY = 224.0f;
constexpr int kDeadZone = 50;
constexpr int kFinderFastKey = 5;
constexpr float kYawFast = 0.06981317f, kYawSlow = 0.03839724f;
constexpr float kPitchFast = 0.055850536f, kPitchSlow = 0.031415924f;
constexpr float kCrawl = 0.6f;
constexpr float kHeldYaw = 0.43633232f;
constexpr float kHeldPitchDown = -0.9599311f, kHeldPitchUp = 0.27925268f;
constexpr float kCrawlPitch = 0.52359873f;
constexpr float kPitchMax = 1.0471975f;
constexpr int kCrawlSe = 7247;

bool Fast() { return CheckPadNowPlaySe(int(pad_key[kFinderFastKey] & 0xFFFF), -1, 0) != 0; }

// One axis toward the centre without passing it.
float Toward(float v, float centre, float step) {
    if (v < centre) return std::min(centre, v + step);
    if (v > centre) return std::max(centre, v - step);
    return v;
}

}  // namespace

float PlyrFinderStickRate(int offset, float rate) {
    if (std::abs(offset) < kDeadZone) return 0.0f;
    // The dead zone is taken off, so turning starts from 0 at its edge instead of jumping. The
    // remaining travel is 128 - 50 = 78: an offset of 89 gives 39 / 78, half the rate.
    const int past = offset > 0 ? offset - kDeadZone : offset + kDeadZone;
    return rate * float(past) / 78.0f;
}

void PlyrFinderPointMove(float dx, float dy) {
    PLYR_WRK& w = Cur();
    const float step = Step();
    if (std::fabs(dx) >= kDeadZone || std::fabs(dy) >= kDeadZone) {
        // Only the direction of the stick matters; the point moves at the same speed for any
        // deflection past the dead zone.
        const float a = std::atan2(dx, dy), speed = 2.0f * step;
        w.finder_cx = std::clamp(w.finder_cx + std::sin(a) * speed, FINDER_POINT_X_MIN, FINDER_POINT_X_MAX);
        w.finder_cy = std::clamp(w.finder_cy - std::cos(a) * speed, FINDER_POINT_Y_MIN, FINDER_POINT_Y_MAX);
        return;
    }
    if (w.finder_cx == kCentreX && w.finder_cy == kCentreY) return;
    const float a = std::atan2(kCentreX - w.finder_cx, w.finder_cy - kCentreY), speed = 1.9f * step;
    // Toward stops exactly on the centre, which the equality test above relies on; an overshoot
    // would keep the point swinging around it.
    w.finder_cx = Toward(w.finder_cx, kCentreX, std::fabs(std::sin(a) * speed));
    w.finder_cy = Toward(w.finder_cy, kCentreY, std::fabs(std::cos(a) * speed));
}

float PlyrGetFinderStickAngle() {
    return GetStickDir8(STICK_FINDER_WALK) == UNIT_NO_DIR ? UNIT_NO_ROT : GetStickRot(STICK_FINDER_WALK);
}

void PlyrFinderMoveCtrl() {
    PLYR_WRK& w = Cur();
    const bool crawl = (w.flags & PLYR_FLG_CRAWL) != 0;
    const bool held = w.status == 4;
    const float crawl_k = crawl ? kCrawl : 1.0f;
    const float scale = GetFrameTimeScale();
    w.cut_settle = std::max(w.cut_settle - 1.0f, 0.0f);

    uint8_t sx = 128, sy = 128;
    GetStickRaw(STICK_AIM, &sx, &sy);
    const bool fast = Fast();
    // A held stick is a speed and is scaled by the frame time; the mouse and gyro amounts are
    // added without that scale.
    const float stick_yaw = PlyrFinderStickRate(sx - 128, fast ? kYawFast : kYawSlow) * crawl_k * scale;

    float mouse_yaw = 0.0f, mouse_pitch = 0.0f;
    Vantor_GameMouseRequestLook();
    Vantor_GameMouseLook(&mouse_yaw, &mouse_pitch);
    mouse_yaw *= crawl_k;
    mouse_pitch *= crawl_k;
    if (GetOptionWrk()->point_of_view == 1) mouse_pitch = -mouse_pitch;
    float gyro_yaw = 0.0f, gyro_pitch = 0.0f;
    Vantor_GyroRequestAim();
    if (Vantor_GyroLook(&gyro_yaw, &gyro_pitch)) {
        PHOTO_MODE_WRK* pm = GetPhotoModeWrk();
        // The gain shrinks with the displayed charge. At zoom 0.5 and a charge rate of 0.85 it is
        // 0.5; at zoom 1 and a rate of 0.5 the 1.35 is capped to 1. The crawl factor comes after
        // the clamp and can take it below 0.2.
        const float k = std::clamp(pm->GetZoom() * (1.85f - pm->charge.GetDispRate()), 0.2f, 1.0f) * crawl_k;
        gyro_yaw *= k;
        gyro_pitch *= k;
    }

    float yaw_delta = gyro_yaw + mouse_yaw + stick_yaw;
    if (held) {
        // While held the yaw stays within 25 degrees of the reference. At 20 degrees off, an input
        // of 10 more is cut to 5. Wrap keeps the difference right where the angle passes from pi
        // to -pi.
        const float rel = std::clamp(Wrap(w.rot[1] + yaw_delta - w.held_ref_yaw), -kHeldYaw, kHeldYaw);
        yaw_delta = Wrap(w.held_ref_yaw + rel - w.rot[1]);
    }
    w.rot_speed[1] = Wrap(yaw_delta);

    const float stick_pitch = PlyrFinderStickRate(128 - sy, fast ? kPitchFast : kPitchSlow) * Step() * crawl_k * scale;
    float pitch = w.view_pitch + mouse_pitch + gyro_pitch + stick_pitch;
    if (held) {
        // About 55 degrees one way and 16 the other from the held reference; crawling allows 30
        // both ways. The limit of 60 degrees below applies in every case.
        pitch = w.held_ref_pitch + std::clamp(Wrap(pitch - w.held_ref_pitch), kHeldPitchDown, kHeldPitchUp);
    } else if (crawl) {
        pitch = w.held_ref_pitch + std::clamp(Wrap(pitch - w.held_ref_pitch), -kCrawlPitch, kCrawlPitch);
    }
    w.view_pitch = Wrap(std::clamp(pitch, -kPitchMax, kPitchMax));

    PlyrFinderPointMove(float(sx - 128), float(128 - sy));

    // In a damage mode or a hold she can still look around, but neither the walk nor its animation
    // is touched.
    if (InDamage(w) || held) return;
    if (GetStickDir8(STICK_FINDER_WALK) == UNIT_NO_DIR) {
        w.walk_dir[1] = UNIT_NO_ROT;
        SetPlyrAnime(24, w.anime == 105 ? 0 : 7, 255, 255, 1, 0.0f);
        return;
    }
    const float r = GetStickRot(STICK_FINDER_WALK);
    w.walk_dir[1] = r;
    int anime = 28;
    // Quarters split at 45 and 135 degrees: 0.5 gives 25, 3.0 gives 26, 1.5 gives 27 and -1.5
    // keeps 28.
    if (std::fabs(r) < 0.7853982f) anime = 25;
    else if (std::fabs(r) > 2.3561945f) anime = 26;
    else if (r > 0.0f) anime = 27;
    SetPlyrAnime(anime, 7, 255, 255, 1, 0.0f);
    w.move_flags |= PLYR_MV_WALK;
    if (crawl) {
        plyr_crawl_se_dist += 1.6666666f * Step();
        if (plyr_crawl_se_dist > 100.0f) {
            // Takes off 100 instead of clearing, so the excess counts toward the next sound and
            // the spacing stays even.
            plyr_crawl_se_dist -= 100.0f;
            FootSePlayId(kCrawlSe, w.pos, 12800, 4096);
        }
    }
}
