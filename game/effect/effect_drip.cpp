// Water drips.
#include "game/effect/effect_drip.h"

#include <cmath>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_particle.h"
#include "game/effect/effect_sub.h"
#include "game/system/sys_wrk.h"

// Runs water drips that swell, hang, fall and splash over and over. Drips and floor points are
// requested separately and kept in the manager's slots; a drip stays idle until Activate finds a
// floor point near it, which gives it a landing height and splash kind. From then on EffDrip::Step
// takes it through its states, and Reset sends it back to the start. EffDripMain steps and then
// draws everything once a frame. The request functions do nothing until EffDripInit has made the
// manager.
EffDripMgr* eff_drip_mgr = nullptr;

namespace {

// R, G, B, alpha of drip types 0 and 1, then of types 2 and 3.
const int32_t eff_drip_col[2][4] = {{138, 90, 90, 25}, {128, 64, 64, 60}};

const int32_t* DripColour(int type) { return eff_drip_col[type >= 2 ? 1 : 0]; }

int DripWait() { return 10 + GetRandValIByF(GetPALMode() ? 50 : 60); }
int DripGrowFrames() { return GetPALMode() ? 12 : 15; }

}  // namespace

bool EffDripFloor::IsNear(const EffDrip& d) const {
    // Height is left out, so a floor matches however far below the drip it lies.
    const float dx = pos[0] - d.pos[0], dz = pos[2] - d.pos[2];
    return std::sqrt(dx * dx + dz * dz) < 1.0f;
}

EffDrip::EffDrip(const float* position, int drip_type, int owner_no) {
    for (int k = 0; k < 4; ++k) pos[k] = start_pos[k] = position[k];
    type = drip_type;
    owner = owner_no;
    state = WAIT;
    active = 0;
    floor_y = 0.0f;
    splash = 0;
    vel = vel2 = gravity = size = 0.0f;
    alpha = 0;
    // Reads the type, so it must come after type is set.
    SetAlphaMax();
    timer = static_cast<int16_t>(DripWait());
}

void EffDrip::SetAlphaMax() { alpha_max = static_cast<float>(DripColour(type)[3]); }

// Keeps active, floor_y and splash, so the drip starts over on the same floor without a new floor
// point.
void EffDrip::Reset() {
    state = WAIT;
    alpha = 0;
    for (int k = 0; k < 4; ++k) pos[k] = start_pos[k];
    vel = vel2 = gravity = size = 0.0f;
    timer = static_cast<int16_t>(DripWait());
}

void EffDrip::Start(float floor, int splash_kind) {
    active = 1;
    floor_y = floor;
    splash = splash_kind;
}

void EffDrip::Splash() {
    // Splash kinds 0-3 request particles 7-10; any other value lands without a particle.
    if (splash >= 0 && splash <= 3) EffParticleReq(static_cast<unsigned>(7 + splash), pos, owner);
}

void EffDrip::Step() {
    if (gravity > 0.0f) {
        // Two damped sums make the speed build up smoothly to a limit of 81 times gravity: 4.05 a
        // frame in FALL, about 0.04 while hanging. Y grows downwards.
        vel2 = (gravity + vel2) * 0.9f;
        vel = (vel2 + vel) * 0.9f;
        pos[1] += vel;
    }
    switch (state) {
        case WAIT:
            if (--timer < 0) {
                state = GROW;
                timer = static_cast<int16_t>(DripGrowFrames());
            }
            break;
        case GROW: {
            const float grow = static_cast<float>(DripGrowFrames());
            // The timer runs from the full count down to 0, so t goes from 0 to 1 and the drip
            // ends at size 0.2 and alpha_max.
            const float t = (grow - timer) / grow;
            size = 0.2f * t;
            alpha = static_cast<int16_t>(t * alpha_max);
            if (--timer < 0) {
                state = HANG;
                gravity = 0.0005f;
                timer = static_cast<int16_t>(GetRandValIByF(GetPALMode() ? 25 : 30));
            }
            break;
        }
        case HANG:
            if (--timer < 0) {
                state = FALL;
                gravity = 0.05f;
            }
            break;
        case FALL:
            if (pos[1] > floor_y) {
                state = SPLASHED;
                gravity = 0.0f;
                // Set back to the floor before Splash, which places the particles at pos.
                pos[1] = floor_y;
                timer = GetPALMode() ? 2 : 3;
                Splash();
            }
            break;
        case SPLASHED: {
            // Without PAL the timer runs 3, 2, 1, 0, so an alpha_max of 25 fades as 25, 16, 8, 0,
            // and the drip then resets.
            const float fade = GetPALMode() ? timer * 0.5f : timer / 3.0f;
            alpha = static_cast<int16_t>(fade * alpha_max);
            if (--timer < 0) Reset();
            break;
        }
        default: break;
    }
}

void EffDrip::Draw() const {
    if (state == WAIT || alpha < 1 || type < 0 || type > 3) return;
    const int sprite = type >= 2 || eff_wrk.monochrome ? 59 : 58;
    const float half = (type == 1 || type == 3) ? size * 2.0f : size;
    const int32_t* c = DripColour(type);
    Eff3DFaceSprite(0.0f, half, half, &effdat[sprite], pos, c[0], c[1], c[2], alpha);
}

EffDripMgr::~EffDripMgr() {
    CutDrip(-1);
    CutFloor(-1);
}

void EffDripMgr::AddDrip(const float* position, int type, int owner) {
    // Takes the first free slot; when all are in use the request is dropped.
    for (EffDrip*& d : drip)
        if (d == nullptr) {
            d = new EffDrip(position, type, owner);
            return;
        }
}

void EffDripMgr::CutDrip(int owner) {
    for (EffDrip*& d : drip)
        if (d != nullptr && (owner < 0 || d->owner == owner)) {
            delete d;
            d = nullptr;
        }
}

void EffDripMgr::AddFloor(const float* position, int splash, int owner) {
    for (EffDripFloor*& f : floor)
        if (f == nullptr) {
            f = new EffDripFloor{{position[0], position[1], position[2], position[3]}, splash, owner};
            return;
        }
}

void EffDripMgr::CutFloor(int owner) {
    for (EffDripFloor*& f : floor)
        if (f != nullptr && (owner < 0 || f->owner == owner)) {
            delete f;
            f = nullptr;
        }
}

void EffDripMgr::Activate(EffDrip* d) {
    for (EffDripFloor*& f : floor)
        if (f != nullptr && f->IsNear(*d)) {
            d->Start(f->pos[1], f->splash);
            // A floor point serves one drip only and is used up here, so two drips at the same
            // place need two floor points.
            delete f;
            f = nullptr;
            return;
        }
}

void EffDripMgr::Step() {
    for (EffDrip* d : drip) {
        if (d == nullptr) continue;
        // A drip without a floor tries again each frame, so the two requests may come in either
        // order.
        if (!d->active) Activate(d);
        else d->Step();
    }
}

void EffDripMgr::Draw() {
    EffListRegsSet(0x48, 0x5000D);
    for (const EffDrip* d : drip)
        if (d != nullptr) d->Draw();
}

void EffDripMgr::Main() {
    Step();
    Draw();
}

void EffDripInit() {
    delete eff_drip_mgr;
    eff_drip_mgr = new EffDripMgr();
}

void EffDripRelease() {
    delete eff_drip_mgr;
    eff_drip_mgr = nullptr;
}

void EffDripReq(const float* pos, int type, int owner) {
    if (eff_drip_mgr != nullptr) eff_drip_mgr->AddDrip(pos, type, owner);
}
void EffDripCut(int owner) {
    if (eff_drip_mgr != nullptr) eff_drip_mgr->CutDrip(owner);
}
void EffDripFloorReq(const float* pos, int splash, int owner) {
    if (eff_drip_mgr != nullptr) eff_drip_mgr->AddFloor(pos, splash, owner);
}
void EffDripFloorCut(int owner) {
    if (eff_drip_mgr != nullptr) eff_drip_mgr->CutFloor(owner);
}
void EffDripMain() {
    if (eff_drip_mgr != nullptr) eff_drip_mgr->Main();
}

// Hands out the colour row of drip types 0 and 1, so changing that row also changes what callers
// get here.
const int32_t* EffSparkColGet() { return eff_drip_col[0]; }
