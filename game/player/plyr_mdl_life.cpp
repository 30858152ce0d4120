/*
 * Builds, polls, wires up and frees a character's body model, accessories and model effect, all
 * held by pointer in the plyr_wrk records. PlyrMdlCreate starts the loads, PlyrMdlIsReady is
 * polled until they are in and then enters the character in the draw list, and PlyrMdlSetup ties
 * the accessories to the body's joints. PlyrMdlRelease takes everything down again, and
 * PlyrMdlChange chains release and creation to switch characters.
 */
#include "game/player/plyr_mdl_life.h"

#include "game/enemy/enemy_calls.h"
#include "game/graph3d/char_draw.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/mmanage.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/acs_model.h"
#include "game/player/player.h"
#include "game/player/plyr_costume.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_ladder.h"
#include "game/player/plyr_look.h"
#include "game/player/plyr_mdl_fx.h"
#include "game/player/plyr_move.h"
#include "game/effect/ingame_effect.h"
#include "game/sound/snd_ctrl.h"
#include "game/enemy/ene_snd.h"

namespace {

constexpr int kKeepMotion = 255;
// Accessories in the order they are loaded and released.
constexpr int kAcsOrder[3] = {1, 2, 0};
// The joint each accessory hangs on.
constexpr int kAcsJoint[3] = {7, 19, 19};
constexpr int kCostumeAcsJoint = 2;

// Both -1 and 255 select the current character. Functions that index tables by number turn the
// record back into its index with ChrOf first.
PLYR_WRK* Wrk(int chr) { return chr == -1 || chr == 255 ? PlyrGetCurWrk() : GetPlyrWrk(chr); }

int ChrOf(const PLYR_WRK* w) { return w == nullptr ? -1 : int(w - plyr_wrk); }

// Clearing the pointer lets a release run twice, as delete on null does nothing.
template <class T>
void Drop(T*& p) {
    delete p;
    p = nullptr;
}

// A missing model counts as loaded, otherwise a character without a costume accessory would never
// become ready.
bool Loaded(GameModel* m) { return m == nullptr || m->IsLoaded() != 0; }

// A joint without a bone, or a body without coordinates, gives the accessory a null coordinate
// instead of a bad offset.
void HangOn(CharPlayerModel* body, AcsModel* acs, int joint) {
    if (acs == nullptr) return;
    const int bone = body->GetJointBone(joint);
    auto* coords = static_cast<SGDCOORDINATE*>(body->GetCoord());
    acs->SetCoord(bone >= 0 && coords != nullptr ? coords + bone : nullptr);
}

}  // namespace

int PlyrMdlCreate(int chr, int kind, int motion_type) {
    PLYR_WRK* w = Wrk(chr);
    if (w == nullptr) return 0;
    chr = ChrOf(w);
    if (PLYR_WRK* second = GetPlyrWrk(1); second->flags & PLYR_FLG_SLOW) {
        second->flags &= ~PLYR_FLG_SLOW;
        EneSndSlowSet(0);
    }
    // A model built over another would lose the first one.
    if (w->mdl != nullptr) PlyrMdlRelease(chr);
    const PLYR_COSTUME_ENT* ent = PlyrGetCostumeMdlDat(chr, kind);
    if (motion_type != kKeepMotion) w->motion_type = uint8_t(motion_type);
    w->costume_kind = uint8_t(kind);
    w->mdl_files[0] = ent->mdl;
    // Reads the stored motion type, so it has to follow the assignment above; with 255 the earlier
    // type picks the file.
    w->mdl_files[1] = uint16_t(PlyrGetMotFile(chr, w->motion_type));
    w->mdl_files[2] = ent->sub;
    if (PLYR_WRK* cur = PlyrGetCurWrk()) {
        if (w->motion_type == 1) cur->flags |= PLYR_FLG_MOTION1;
        else cur->flags &= ~PLYR_FLG_MOTION1;
    }
    w->look_pitch = 0.0f;
    w->look_yaw = 0.0f;
    const PLYR_MDL_DAT* dat = PlyrGetMdlDat(chr);
    w->mdl = new CharPlayerModel(w);
    // The accessories, the effect and the sound bank come after this test, so a failed load has
    // only the body to undo.
    if (w->mdl->Load(dat->chr0, dat->chr1, short(w->mdl_files[0]), short(w->mdl_files[1]), short(w->mdl_files[2])) == 0) {
        Drop(w->mdl);
        w->mdl_ready = 0;
        return 0;
    }
    for (int n : kAcsOrder) w->acs[n] = AcsModelNew(n);
    if (w->acs_on != 0 && PlyrGetAcsModelNo(chr) >= 0) w->acs_costume = AcsModelNew(PlyrGetAcsModelNo(chr));
    w->mdl_fx = new PLYR_MDL_FX;
    SndSeBankLoad(dat->se_bank);
    w->mdl_ready = 0;
    return 1;
}

int PlyrMdlIsReady(int chr) {
    PLYR_WRK* w = Wrk(chr);
    if (w == nullptr || w->mdl == nullptr) return 0;
    if (w->mdl_ready == 1) return 1;
    if (!Loaded(w->mdl)) return 0;
    for (int n : kAcsOrder)
        if (!Loaded(w->acs[n])) return 0;
    if (!Loaded(w->acs_costume)) return 0;
    // Reached once per build: mdl_ready answers later calls until PlyrMdlCreate or PlyrMdlRelease
    // clears it.
    CharDrawSetPlayer(w);
    PlyrLookReset(w);
    IgEffectPlyrPutSet();
    w->mdl_ready = 1;
    return 1;
}

int AllPlyrIsReady() {
    for (int c = 0; c < PLYR_WRK_NUM; ++c)
        if (plyr_wrk[c].mdl != nullptr && PlyrMdlIsReady(c) == 0) return 0;
    return 1;
}

int PlyrMdlSetup(int chr) {
    PLYR_WRK* w = Wrk(chr);
    if (w == nullptr || w->mdl == nullptr) return 0;
    w->mdl->SetYawFunc(PlyrMdlYawFunc, nullptr);
    for (int n = 0; n < 3; ++n) HangOn(w->mdl, w->acs[n], kAcsJoint[n]);
    HangOn(w->mdl, w->acs_costume, kCostumeAcsJoint);
    w->anime = 255;
    return 1;
}

// Does not wait for or test any load, whatever the name suggests; AllPlyrIsReady answers that.
int AllPlyrMdlIsLoaded() {
    for (int c = 0; c < PLYR_WRK_NUM; ++c)
        if (plyr_wrk[c].mdl != nullptr) PlyrMdlSetup(c);
    return 1;
}

void PlyrSeStopAll(int chr) {
    PLYR_WRK* w = Wrk(chr);
    if (w == nullptr) return;
    chr = ChrOf(w);
    PlyrDangerSeStop(chr);
    PlyrCrawlSeStop(chr);
    // This call and the next take no character number, so releasing a character who is not current
    // stops these sounds too.
    PlyrGaugeSeStop(GetAlbumSaveDisp());
    GetPhotoModeWrk1e8()->SeStop();
}

int PlyrMdlRelease(int chr) {
    PLYR_WRK* w = Wrk(chr);
    if (w == nullptr) return 1;
    chr = ChrOf(w);
    if (w->mdl != nullptr) {
        // The character leaves the draw list while the model still exists; deleting first would
        // leave a listed record without its model. One whose loads never finished was not entered,
        // hence the search.
        if (CharDrawFind(w) != nullptr) {
            CharDrawDelete(w);
            IgEffectPlyrPutDelete();
        }
        Drop(w->mdl);
        w->mdl_ready = 0;
    }
    for (int n : kAcsOrder) Drop(w->acs[n]);
    Drop(w->acs_costume);
    Drop(w->mdl_fx);
    PlyrSeStopAll(chr);
    const int bank = PlyrGetMdlDat(chr)->se_bank;
    // Release also runs for characters that were never built, so the bank is freed only if it is
    // entered.
    if (SndSeBankIsEntry(bank)) SndSeBankRelease(bank, 0);
    return 1;
}

int PlyrMdlChange(int chr, int kind, int motion_type) {
    // Must come before PlyrSetCurrent, as -1 means whoever is current at this moment. Creation
    // comes last so that the motion flag lands on the new character.
    PlyrMdlRelease(-1);
    PlyrSetCurrent(chr);
    PlyrFinderModeCancel();
    return PlyrMdlCreate(chr, kind, motion_type == -1 ? kKeepMotion : motion_type);
}

void PlyrMdlReleaseAll() {
    for (int c = 0; c < PLYR_WRK_NUM; ++c) PlyrMdlRelease(c);
}

void PlyrMdlMotReset() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr || w->mdl == nullptr || w->mdl->GetManager() == nullptr) return;
    w->mdl->GetManager()->ResetCloth(-1, 1);
}
