// Photographable subjects: the active slots, the flags, the per-frame glow,
// target and hint, the subject sound and the ghost subjects of a shot.
#include "game/photo/photo_obj.h"

#include <cmath>
#include <cstring>

#include "game/effect/effect_kind1e.h"
#include "game/effect/effect.h"
#include "game/enemy/enemy.h"
#include "game/enemy/ene_slot.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_gauge.h"
#include "game/player/player.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_param.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

// Table rows become active slots when PhotoObjAreaOn runs for their room, and PhotoObjMain then
// rebuilds the target, hint and sound from those slots each frame. SlotMain does the work for one
// slot and passes the nearest distance and best framing on to the next. The getters therefore
// report what the last PhotoObjMain found. Ghost subjects take a separate path: PhotoObjCheckEne
// matches them at the shot and keeps one number until it is cleared. PhotoObjInit has to run
// before rooms are entered, since a zeroed slot holds subject 0, which does not count as free.
PHOTO_OBJ_SLOT photo_obj_slot[PHOTO_OBJ_SLOT_NUM];
uint32_t photo_obj_flg[6];
PHOTO_OBJ_STATE photo_obj_state;
photoSe photo_se;

namespace {

// Marks a voice field as empty. A failed start, with a handle of 0 or less, is stored as this
// value too, so one compare covers both.
constexpr int kNoVoice = 0x300000;
constexpr uint32_t kSeSpot = 0x1A9B0008;   // types 1, 2 and 6
constexpr uint32_t kSeSpot3 = 0x1A9B000A;  // type 3
constexpr float kSeRange = 200.0f;

// Set by PhotoObjCheckEne, 0 for none. PhotoObjDatInit clears it, while PhotoObjInit leaves it
// alone.
int photo_obj_ene_subject = 0;

bool SubjectOk(int s) { return s >= 1 && s <= PHOTO_OBJ_NUM; }

// A subject number that came from a script or a save and names no subject.
bool SubjectChecked(int s, const char* what) {
    if (SubjectOk(s)) return true;
    Vantor_LogPrintf("<<<Warning photo subject %d ignored (%s)\n", s, what);
    return false;
}

// The first argument is the base word: 0 for photographed, 3 for photoable. Subject 40 is bit 8 of
// the second word, and subject 65 is bit 1 of the third, so three words hold a set. The range is
// not checked here; callers do that first.
bool Bit(int word, int s) { return (photo_obj_flg[word + s / 32] >> (s % 32)) & 1u; }
void SetBit(int word, int s, bool on) {
    const uint32_t m = 1u << (s % 32);
    if (on)
        photo_obj_flg[word + s / 32] |= m;
    else
        photo_obj_flg[word + s / 32] &= ~m;
}

bool FinderRunning() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && (w->flags & PLYR_FLG_FINDER) != 0;
}

// Height is ignored. Without a player the result exceeds both the hint search limit and the sound
// range, so no subject counts as near.
float DistXZ(const float* p) {
    const PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr) return 1.0e9f;
    const float dx = p[0] - w->pos[0];
    const float dz = p[2] - w->pos[2];
    return std::sqrt(dx * dx + dz * dz);
}

// Ghost subjects have no sound; 0 tells the callers not to start one.
uint32_t SubjectSe(int type) {
    if (type == PHOTO_OBJ_SPOT3) return kSeSpot3;
    if (type == PHOTO_OBJ_SPOT1 || type == PHOTO_OBJ_SPOT2 || type == PHOTO_OBJ_FURN) return kSeSpot;
    return 0;
}

void SlotFree(PHOTO_OBJ_SLOT& slot) {
    // The pointer is null after a load, when there is no glow to cut.
    if (slot.glow != nullptr) EffKind1ECut(slot.glow);
    slot.glow = nullptr;
    slot.subject = -1;
}

PHOTO_OBJ_SLOT* SlotOf(int s) {
    for (PHOTO_OBJ_SLOT& slot : photo_obj_slot)
        if (slot.subject == s) return &slot;
    return nullptr;
}

// A glow's deform: parameter row `set`, its state pair `pair` of the slot.
void DeformReq(PHOTO_OBJ_SLOT& slot, int set, int pair) {
    // Pair 0 is elements 0 and 1 of deform_state, pair 1 is 2 and 3. SetEffects receives their
    // addresses, so two requests from one slot need separate pairs. The start values are written
    // again on each request.
    const EFF_PDEFORM_PRM* prm = EffPDeformPrmGet(set);
    float* state = &slot.deform_state[pair * 2];
    state[0] = prm->start[0];
    state[1] = prm->start[1];
    SetEffects(22, 1, prm->deform, int(float(prm->strength) * slot.strength), double(prm->f[0]),
               double(prm->f[1]), slot.glow_pos, 0, 0, 0, nullptr, &state[0], &state[1], nullptr, prm->rgb[0],
               prm->rgb[1], prm->rgb[2]);
}

// One slot's frame: the hint candidate, the framing and the glow. Returns
// false when the slot is skipped for the frame.
bool SlotMain(PHOTO_OBJ_SLOT& slot, float& nearest, float& best, int& nearest_subject, float* hint_pos) {
    // The subject indexes the table directly, so PhotoObjMain must have checked its range.
    const PHOTO_OBJ_DAT& d = photo_obj_dat[slot.subject];
    const float dist = DistXZ(slot.pos);
    // A hint mode of 2 competes only while the finder is up. The strict compare leaves a tie with
    // the earlier slot.
    if (dist < nearest && PhotoObjModeIsOn(PhotoObjHintMode(d))) {
        nearest = dist;
        std::memcpy(hint_pos, slot.pos, sizeof slot.pos);
        nearest_subject = slot.subject;
    }
    // The glow starts each frame at rate 0; only the spot 2 branch below raises it.
    EffKind1ESetRate(0.0f, slot.glow);

    const PLYR_WRK* w = PlyrGetCurWrk();
    const bool finder = FinderRunning();
    const int target_mode = PhotoObjTargetMode(d);
    const int glow_mode = PhotoObjGlowMode(d);
    float v = 0.0f;
    // Framing is tested only once the finder has settled and the subject can be a target.
    // Otherwise the glow mode alone decides the strength aimed for.
    if (finder && w->finder_settle <= 1 && (target_mode == 1 || target_mode == 2)) {
        float screen = 0.0f;
        // A cone of half a turn either side: only the frame decides.
        const int in = PlyrFinderTargetCheck(180.0f, d.size, slot.pos, &screen);
        if (d.flags & PHOTO_OBJ_NEED_LINE) {
            float joint[4] = {};
            PlyrGetJointPos(2, joint, nullptr);
            // A blocked line ends the slot's frame here: strength and target keep their values and
            // no deform is requested, but the hint candidate taken above stands.
            if (PlyrAreaLineHitCheck(joint, slot.pos)) return false;
        }
        // The framed glow needs 32 frames from 0 to 128 at step 4, and 43 at step 3, where the
        // last step is clamped from 129.
        const int16_t step = GetPALMode() ? 3 : 4;
        slot.finder_step = int16_t(-step);
        if (in && screen <= PlyrGetFinderRadius(255, 255)) {
            // Among the framed subjects, the one with the smallest screen distance becomes the
            // target, whatever the slot order.
            if (screen < best) {
                best = screen;
                photo_obj_state.target = slot.subject;
            }
            // Set for any framed subject, not just the best one; PhotoObjMain clears it before the
            // slots run.
            PhotoWrk180SetBit0(1);
            slot.finder_step = step;
        }
        // While hold is set, finder_glow keeps its level and the rate stays at the 0 given above.
        if (d.type == PHOTO_OBJ_SPOT2 && slot.glow != nullptr && !photo_obj_state.hold) {
            int g = slot.finder_glow + slot.finder_step;
            slot.finder_glow = int16_t(g < 0 ? 0 : (g > 128 ? 128 : g));
            EffKind1ESetRate(float(slot.finder_glow) / 128.0f, slot.glow);
        }
        v = PhotoObjModeIsOn(glow_mode) ? 1.0f : 0.0f;
    } else if (finder) {
        v = glow_mode == 1 || glow_mode == 2 ? 1.0f : 0.0f;
    } else {
        v = glow_mode == 1 ? 1.0f : 0.0f;
    }
    slot.target = v;

    // The strength moves 0.1 a frame, about ten frames for a full fade. The min and max stop it at
    // the goal instead of swinging around it.
    if (slot.strength < v) {
        slot.strength = std::fmin(slot.strength + 0.1f, v);
    } else if (slot.strength > v) {
        slot.strength = std::fmax(slot.strength - 0.1f, v);
    }
    if (slot.strength <= 0.0f) {
        slot.strength = 0.0f;
        return true;
    }
    float rotation[4][4];
    // Fills glow_pos, which the deform requests below pass on, so it has to come first.
    EffKind1EMatrix(slot.glow_pos, rotation, slot.pos);
    // Spot 2 layers two deforms, rows 0 and 1, each with its own state pair; the other types use
    // row 2.
    if (d.type == PHOTO_OBJ_SPOT2) {
        DeformReq(slot, 0, 0);
        DeformReq(slot, 1, 1);
    } else {
        DeformReq(slot, 2, 0);
    }
    return true;
}

}  // namespace

// --- Subject sound ---------------------------------------------------------------

photoSe::photoSe() : voice{kNoVoice, kNoVoice}, range(kSeRange) {}

photoSe::~photoSe() {}

// Forgetting the handles makes a repeated call harmless, which matters because Update calls this
// on each frame without a subject in range.
void photoSe::Stop() {
    for (int& v : voice) {
        if (v != kNoVoice) SndSeFadeStop(v, 30);
        v = kNoVoice;
    }
}

void photoSe::Update(int subject, const float* position) {
    const PHOTO_OBJ_DAT* d = PhotoObjGetDat(subject);
    // An invalid subject or missing position is given a distance just past the range, so the test
    // below stops the sound.
    const float dist = SubjectOk(subject) && position != nullptr ? DistXZ(position) : range + 1.0f;
    // Row 0 exists in the table, so a non-null row is not enough and the subject number is tested
    // as well.
    if (d == nullptr || !SubjectOk(subject) || PhotoObjHintMode(*d) == 0 || dist > range) {
        Stop();
        return;
    }
    // Volume falls linearly with distance: 127 at 0, 63 at 100 and 0 at 200 with the default
    // range.
    const int volume = int((range - dist) * 127.0f / range);
    const uint32_t id = SubjectSe(d->type);
    for (int& v : voice) {
        // A playing voice only has its volume moved; one that has ended is started again. The
        // sound number matters at a start only, so a new subject type does not change a voice
        // already playing.
        if (v != kNoVoice && SndSeIsPlaying(v)) {
            SndSeVolFade(v, volume, 1);
        } else if (id != 0) {
            const int h = SndSePlay(id, volume, 4096, 0, nullptr, 0);
            v = h > 0 ? h : kNoVoice;
        }
    }
}

photoSeHdl::photoSeHdl() : voice(kNoVoice) {}

// Unlike photoSe, this keeps no range: the caller works out the volume and decides when to stop.
void photoSeHdl::Play(int volume, int type) {
    if (voice != kNoVoice && SndSeIsPlaying(voice)) {
        SndSeVolFade(voice, volume, 1);
        return;
    }
    const uint32_t id = SubjectSe(type);
    if (id == 0) return;
    const int h = SndSePlay(id, volume, 4096, 0, nullptr, 0);
    voice = h > 0 ? h : kNoVoice;
}

void photoSeHdl::Stop(int frames) {
    if (voice != kNoVoice) SndSeFadeStop(voice, frames);
    voice = kNoVoice;
}

// --- Records ---------------------------------------------------------------------

void PhotoObjInit() {
    std::memset(&photo_obj_state, 0, sizeof photo_obj_state);
    photo_obj_state.target = -1;
    std::memset(static_cast<void*>(photo_obj_slot), 0, sizeof photo_obj_slot);
    // Zeroing leaves subject 0 in each slot, but free is -1, and PhotoObjAreaOn fills only slots
    // holding -1.
    for (PHOTO_OBJ_SLOT& slot : photo_obj_slot) slot.subject = -1;
}

void PhotoObjDatInit() {
    std::memset(photo_obj_flg, 0, sizeof photo_obj_flg);
    photo_obj_ene_subject = 0;
}

void PhotoObjLoadRestore() {
    for (PHOTO_OBJ_SLOT& slot : photo_obj_slot) {
        // The slots are saved as raw memory, so a loaded glow pointer refers to an effect that no
        // longer exists. PhotoObjAreaOn for the room requests a new one.
        slot.glow = nullptr;
        if (slot.subject != -1 && !SubjectChecked(slot.subject, "saved slot")) slot.subject = -1;
    }
}

int PhotoObjSlotSaveGet(void** out) {
    *out = photo_obj_slot;
    // The caller gets the live slots, not a copy, so the struct's layout is also the save layout:
    // four slots of 96 bytes.
    return sizeof photo_obj_slot;
}

int PhotoObjFlgSaveGet(void** out) {
    *out = photo_obj_flg;
    return sizeof photo_obj_flg;
}

// --- Rooms -----------------------------------------------------------------------

void PhotoObjAreaOn(int room) {
    for (int s = 1; s <= PHOTO_OBJ_NUM; ++s) {
        const PHOTO_OBJ_DAT& d = photo_obj_dat[s];
        if (d.area != room) continue;
        // Freeing comes before the tests below, so entering a room again never gives a subject two
        // slots, and one that no longer qualifies loses its slot.
        if (PHOTO_OBJ_SLOT* held = SlotOf(s)) SlotFree(*held);
        // Bit(0) is photographed and Bit(3) photoable. A photographed subject without the once bit
        // can become active again.
        if (((d.once & PHOTO_OBJ_ONCE) && Bit(0, s)) || !Bit(3, s)) continue;
        // Slots go out in table order. When all four are taken, a further subject stays inactive
        // without a message.
        for (PHOTO_OBJ_SLOT& slot : photo_obj_slot) {
            if (slot.subject != -1) continue;
            slot.subject = s;
            slot.finder_glow = 0;
            slot.pos[0] = d.pos[0];
            slot.pos[1] = d.pos[1];
            slot.pos[2] = d.pos[2];
            slot.pos[3] = 1.0f;
            slot.strength = 0.0f;
            // Requested at rate 0 so that it starts unseen; SlotMain sets the rate from then on.
            slot.glow = EffKind1EReq(0.0f, slot.pos);
            break;
        }
    }
}

void PhotoObjAreaOff(int room) {
    // The range check comes first because a free slot's -1 must not index the table.
    for (PHOTO_OBJ_SLOT& slot : photo_obj_slot)
        if (SubjectOk(slot.subject) && photo_obj_dat[slot.subject].area == room) SlotFree(slot);
}

void PhotoObjSlotCut(int subject) {
    if (PHOTO_OBJ_SLOT* slot = SlotOf(subject)) SlotFree(*slot);
}

// --- Flags -----------------------------------------------------------------------

void PhotoObjSetPhotographed(int subject) {
    if (!SubjectChecked(subject, "photographed")) return;
    SetBit(0, subject, true);
    // A once-only subject leaves its slot at once instead of waiting for the next room entry;
    // others stay active.
    if (photo_obj_dat[subject].once & PHOTO_OBJ_ONCE) PhotoObjSlotCut(subject);
}

int PhotoObjIsPhotographed(int subject) { return SubjectOk(subject) && Bit(0, subject) ? 1 : 0; }

int PhotoObjIsPhotoable(int subject) { return SubjectOk(subject) && Bit(3, subject) ? 1 : 0; }

// Changes the bit only. The slots take notice at the next PhotoObjAreaOn for the subject's room,
// and the same holds for clearing.
void PhotoObjSetPhotoable(int subject) {
    if (SubjectChecked(subject, "set photoable")) SetBit(3, subject, true);
}

void PhotoObjClrPhotoable(int subject) {
    if (SubjectChecked(subject, "clear photoable")) SetBit(3, subject, false);
}

int PhotoObjDatSetPhotoable(int subject, int on) {
    if (!SubjectChecked(subject, "photoable command")) return 0;
    SetBit(3, subject, on != 0);
    return 1;
}

void PhotoObjResetFlg() {
    // Clears the photographed bit without filling a slot; the subject returns when its room is
    // next entered.
    for (int s = 1; s <= PHOTO_OBJ_NUM; ++s)
        if (photo_obj_dat[s].once & PHOTO_OBJ_RESETTABLE) SetBit(0, s, false);
}

// --- Queries ---------------------------------------------------------------------

const PHOTO_OBJ_DAT* PhotoObjGetDat(int i) { return i >= 0 && i <= PHOTO_OBJ_NUM ? &photo_obj_dat[i] : nullptr; }

int PhotoObjGetTarget() { return photo_obj_state.target; }

// Mode 1 is on at any time, mode 2 only with the finder up; 0 and 3 are off.
int PhotoObjModeIsOn(int mode) {
    if (mode == 1) return 1;
    if (mode == 2) return FinderRunning() ? 1 : 0;
    return 0;
}

int PhotoObjTargetIsOn() {
    const int t = photo_obj_state.target;
    if (!SubjectOk(t)) return 0;
    const int mode = PhotoObjTargetMode(photo_obj_dat[t]);
    // The mode is tested again because the finder may have closed since PhotoObjMain chose the
    // target.
    return mode == 1 || (mode == 2 && FinderRunning()) ? 1 : 0;
}

int PhotoObjHintInView(float near, float far) {
    if (!photo_obj_state.hint_on) return 0;
    return PlyrViewDistCheck(1.0f, near, far, photo_obj_state.hint_pos, nullptr);
}

// Points into the shared state, which the next PhotoObjMain rewrites, so the caller should not
// keep it across frames.
const float* PhotoObjGetHintPos() { return photo_obj_state.hint_on ? photo_obj_state.hint_pos : nullptr; }

// Stays set until PhotoObjMain runs with the finder down.
void PhotoObjHoldAlpha() { photo_obj_state.hold = 1; }

// --- Ghost subjects --------------------------------------------------------------

int PhotoObjCheckEne(int kind, int ghost) {
    // The first row matching kind and ghost decides. If it fails a test below, later rows are not
    // tried, and an earlier registration is left in place.
    int s = 1;
    for (; s <= PHOTO_OBJ_NUM; ++s) {
        const PHOTO_OBJ_DAT& d = photo_obj_dat[s];
        const int k = d.type == PHOTO_OBJ_ENE2 ? 2 : (d.type == PHOTO_OBJ_ENE0 ? 0 : -1);
        if (k == kind && d.ghost == ghost) break;
    }
    if (s > PHOTO_OBJ_NUM) return 0;
    const PHOTO_OBJ_DAT& d = photo_obj_dat[s];
    if ((d.once & PHOTO_OBJ_ONCE) && Bit(0, s)) return 0;
    const ENE_WRK* e = EneGetWrk(uint8_t(kind), short(ghost));
    if (e == nullptr) return 0;
    if (d.cond == 1) {
        // The shutter-chance bits.
        if (!(e->flags & (ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2))) return 0;
    } else if (d.cond == 2) {
        // The ghost's damage, this shot's included, has reached its hit
        // points.
        const int64_t count = int64_t(e->hp_max) - e->hp + e->dmg_pending;
        if (e->hp_max > 0 && count < e->hp_max) return 0;
    }
    photo_obj_ene_subject = s;
    return 1;
}

int PhotoObjGetEneSubject() { return photo_obj_ene_subject; }

void PhotoObjClrEneSubject() { photo_obj_ene_subject = 0; }

// --- The frame -------------------------------------------------------------------

void PhotoObjSeStop() { photo_se.Stop(); }

void PhotoObjMain() {
    // The frame starts from nothing found, so a subject that left its slot or the finder does not
    // linger as target or hint.
    photo_obj_state.target = -1;
    photo_obj_state.hint_on = 0;
    FilamentSetHint(0.0f);
    PhotoWrk180SetBit0(0);
    float nearest = 100000.0f;
    float best = 9999.0f;
    int nearest_subject = -1;
    float hint_pos[4] = {};

    for (PHOTO_OBJ_SLOT& slot : photo_obj_slot) {
        if (slot.subject == -1) continue;
        // Logged once per bad number, since the slot is freed right after.
        if (!SubjectOk(slot.subject)) {
            SubjectChecked(slot.subject, "slot");
            slot.subject = -1;
            continue;
        }
        SlotMain(slot, nearest, best, nearest_subject, hint_pos);
    }

    // With no hint subject the number is -1, which makes Update fade the voices out.
    photo_se.Update(nearest_subject, hint_pos);

    const bool finder = FinderRunning();
    if (nearest_subject != -1 || photo_obj_state.target != -1) {
        const PLYR_WRK* w = PlyrGetCurWrk();
        // While the finder is still settling, the filament gets 0 even with a subject near;
        // otherwise the value comes from the view and distance to the hint position.
        const float hint = finder && w->finder_settle > 1 ? 0.0f : PlyrViewDistRate(10.0f, 200.0f, 179.0f, hint_pos);
        FilamentSetHint(hint);
        photo_obj_state.hint_on = 1;
        std::memcpy(photo_obj_state.hint_pos, hint_pos, sizeof hint_pos);
    }
    if (!finder) photo_obj_state.hold = 0;
}
