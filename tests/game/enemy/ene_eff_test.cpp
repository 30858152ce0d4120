// The ghosts' effect attachments and the effect jobs of their scripts.
#include "game/enemy/ene_eff.h"

#include <gtest/gtest.h>

#include "game/2d/fade.h"
#include "game/effect/effect.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_ene_aura.h"
#include "game/effect/effect_pdeform.h"
#include "game/effect/effect_preset.h"
#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/tattoo_event.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/ene_alg_asm.h"
#include "support/ene_record.h"

namespace EneEffCases {

namespace {

// Runs effect attachments on a ghost held in the fixture rather than in a slot. Effect slots, the
// tattoo event and the player pointer are global, and the tests count used slots, so leftovers are
// cleared both before and after a case.
class EneEff : public ::testing::Test {
protected:
    EneEff() : saved_(ingame_wrk.plyr), effects_(eff_wrk.effects_on) {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        ingame_wrk.plyr = &player_;
        eff_wrk.effects_on = 1;
        // Slots 2 and 10 are the screen effect slots that the tests look into for the dither and
        // the negative filter.
        CutEffects(2);
        CutEffects(10);
        ReleaseDeforms();
        EnemyWrkClear();
        TattooEvInit();
    }
    ~EneEff() override {
        CutEffects(2);
        CutEffects(10);
        eff_wrk.effects_on = effects_;
        ingame_wrk.plyr = saved_;
        // Deform slots hold addresses inside w_, so they have to be freed before the fixture's
        // ghost goes away.
        ReleaseDeforms();
        EnemyWrkClear();
        TattooEvInit();
    }
    // The deform slots the ghosts hold.
    static std::vector<EFFECT_CONT*> Deforms() {
        std::vector<EFFECT_CONT*> out;
        for (int i = 0; i < EFF_WORLD_SLOTS; ++i)
            if (EffectGetModelCont(i)->eff_type == 22) out.push_back(EffectGetModelCont(i));
        return out;
    }
    // Works from the list collected beforehand, so freeing a slot does not disturb the search.
    static void ReleaseDeforms() {
        for (EFFECT_CONT* s : Deforms()) ResetEffects(s);
    }
    // A ghost of the record, its effect attachments set up.
    ENE_WRK& Started(const TestEne::Record& rec) {
        // Clearing w_ also forgets which effects it held, so a test that starts a second ghost
        // releases the first one beforehand. The ghost points into the record's bytes, so the
        // record must stay alive while it is used.
        w_ = ENE_WRK{};
        w_.dat = w_.cmn = rec.Bytes().data();
        w_.vis_rate = 1.0f;
        EneEffInit(&w_);
        return w_;
    }
    PLYR_WRK* saved_;
    uint32_t effects_;
    PLYR_WRK player_{};
    ENE_WRK w_{};
};

TEST_F(EneEff, TheEffectRecordComesFromTheTableOrTheGhostsOwnBytes) {
    TestEne::Record own(0);
    // The first byte, 0xFF, reads as -1 and picks the ghost's own bytes instead of a table row.
    // The next three are colour tenths: 5, 6 and 7 give 0.5, 0.6 and 0.7.
    const uint8_t bytes[9] = {0xFF, 5, 6, 7, 2, 0, 0, 1, 0};
    for (int i = 0; i < 9; ++i) own.Set<uint8_t>(ENE_DAT_EFF + i, bytes[i]);
    // These two are hundredths: 50 and 40 arrive in the deform as 0.5 and 0.4.
    own.Set<uint8_t>(67, 50).Set<uint8_t>(68, 40);
    ENE_WRK& w = Started(own);
    EXPECT_EQ(w.eff_prm, w.cmn + ENE_DAT_EFF) << "byte 71 = -1";
    EXPECT_FLOAT_EQ(w.mahi_color[0], 0.5f);
    EXPECT_FLOAT_EQ(w.mahi_color[1], 0.6f);
    EXPECT_FLOAT_EQ(w.mahi_color[2], 0.7f);
    EXPECT_EQ(w.blink_prm[0], 35);
    EXPECT_EQ(w.blink_prm[1], 35);
    EXPECT_EQ(w.blink_prm[2], 15);
    EXPECT_EQ(w.blink_prm[3], 2);
    EXPECT_TRUE(w.flags & (1ull << 23));
    EXPECT_EQ(w.pdeform_prm[0], 42.0f);
    ASSERT_EQ(Deforms().size(), 1u) << "one deform";
    const EFFECT_CONT& d = *Deforms()[0];
    EXPECT_EQ(w.pdeform_eff[0], &d);
    EXPECT_EQ(d.req_flags, EFF_REQ_PERSIST | EFF_REQ_WORLD);
    EXPECT_FLOAT_EQ(d.dat_f[0], 0.5f);
    EXPECT_FLOAT_EQ(d.dat_f[1], 0.4f);
    EXPECT_EQ(d.dat_b[2], 19);
    // The slot keeps addresses and not values, so a later change to the ghost's position or rate
    // reaches the deform without another call.
    EXPECT_EQ(d.pnt[0], w.eff_pos);
    EXPECT_EQ(d.pnt[1], &w.pdeform_rate[0]);
    EXPECT_EQ(w.pdeform_eff[1], nullptr);
    EXPECT_FALSE(EffectIsSlotNo(2)) << "byte 6 = 0: no screen effect";

    // Row 2 of the table: two deforms, the second a tenth smaller.
    TestEne::Record tabled = own;
    tabled.Set<uint8_t>(ENE_DAT_EFF, 2);
    // The release has to come before Started, which overwrites the ghost and with it the pointers
    // to its slots.
    EneEffRelease(&w);
    ReleaseDeforms();
    ENE_WRK& t = Started(tabled);
    EXPECT_EQ(t.eff_prm, ene_eff_dat[2]);
    EXPECT_EQ(t.pdeform_prm[0], 74.0f);
    EXPECT_EQ(t.pdeform_prm[1], 30.0f);
    ASSERT_EQ(Deforms().size(), 2u);
    const EFFECT_CONT& s = *t.pdeform_eff[1];
    EXPECT_EQ(s.dat_b[2], 24);
    // Nine tenths of the first deform's sizes: 0.5 x 0.9 and 0.4 x 0.9.
    EXPECT_FLOAT_EQ(s.dat_f[0], 0.45f);
    EXPECT_FLOAT_EQ(s.dat_f[1], 0.36f);
    EXPECT_FLOAT_EQ(*static_cast<const float*>(s.pnt[2]), 1.5f);
    EXPECT_FLOAT_EQ(*static_cast<const float*>(s.pnt[4]), 0.4f);
    EneEffRelease(&t);
    EXPECT_EQ(t.pdeform_eff[0], nullptr);
    EXPECT_EQ(t.pdeform_eff[1], nullptr);
    EXPECT_TRUE(Deforms().empty()) << "the release frees both slots";

    // An index past the table reads as -1.
    TestEne::Record past = own;
    past.Set<uint8_t>(ENE_DAT_EFF, 9);
    EXPECT_EQ(Started(past).eff_prm, past.Bytes().data() + ENE_DAT_EFF);
}

TEST_F(EneEff, TableRowZeroStartsItsTimedDither) {
    TestEne::Record rec(0);
    rec.Set<uint8_t>(ENE_DAT_EFF, 0);
    Started(rec);
    ASSERT_TRUE(EffectIsSlotNo(2));
    const EFFECT_CONT* s = EffectGetScreenCont(2);
    EXPECT_EQ(s->dat_b[2], 8) << "pattern";
    EXPECT_FLOAT_EQ(s->dat_f[0], 40.0f);
    EXPECT_FLOAT_EQ(s->dat_f[1], 80.0f);
    EXPECT_EQ(s->in_time, 50u);
    // With no time to hold, the fade-out follows straight after the fade-in.
    EXPECT_EQ(s->keep_time, 0u);
    EXPECT_EQ(s->out_time, 80u);
}

TEST_F(EneEff, DatFlagTwoHidesTheDeformOutsideTheFinder) {
    TestEne::Record rec(0);
    rec.Set<uint8_t>(ENE_DAT_EFF, 2);
    ENE_WRK& w = Started(rec);
    w.eff_alpha_in[0] = 60.0f, w.eff_alpha_in[1] = 40.0f;
    w.eff_alpha_mul[1] = 0.5f;
    w.vis_rate = 0.5f;
    // A deform's rate is its input alpha times its multiplier times the visibility rate: 60 x 1 x
    // 0.5 = 30 for the first and 40 x 0.5 x 0.5 = 10 for the second.
    EneEffAlphaUpdate(&w);
    EXPECT_FLOAT_EQ(w.pdeform_rate[0], 30.0f);
    EXPECT_FLOAT_EQ(w.pdeform_rate[1], 10.0f);
    w.dat_flags = 0x2;
    EneEffAlphaUpdate(&w);
    EXPECT_EQ(w.pdeform_rate[0], 0.0f);
    EXPECT_EQ(w.pdeform_rate[1], 0.0f);
    // The player's finder flag overrides the hiding bit, so the same inputs give 30 again although
    // dat_flags is unchanged.
    player_.flags |= PLYR_FLG_FINDER;
    EneEffAlphaUpdate(&w);
    EXPECT_FLOAT_EQ(w.pdeform_rate[0], 30.0f) << "in the finder";
    EneEffRelease(&w);
}

TEST_F(EneEff, EnemyTypes31And32CarryTwoMapEffectsAndTheTattooPreset) {
    TestEne::Record rec(0);
    rec.Set<uint8_t>(ENE_DAT_EFF, 1).Set<uint16_t>(ENE_DAT_TYPE, 31);
    // A known preset is set first, so that the release can be seen to bring back the earlier
    // number and not some fixed default.
    EffectSetScreenEffectNo(3);
    ENE_WRK& w = Started(rec);
    // The slots are remembered here so that they can still be looked at after the release.
    EFFECT_CONT* const trails[2] = {w.kind1d_eff[0], w.kind1d_eff[1]};
    ASSERT_TRUE(trails[0] != nullptr && trails[1] != nullptr);
    EXPECT_EQ(trails[0]->dat_f_u[0], 6u) << "the two trailing variants";
    EXPECT_EQ(trails[1]->dat_f_u[0], 7u);
    EXPECT_EQ(EffectGetScreenEffectNo(), 9);
    EneObjEffSetRate(&w, 0.0f);
    EXPECT_EQ(trails[0]->fval[0], 0.0f);
    EXPECT_EQ(trails[1]->fval[0], 0.0f);
    EneEffRelease(&w);
    EXPECT_EQ(trails[0]->eff_type, 0) << "both freed";
    EXPECT_EQ(trails[1]->eff_type, 0);
    EXPECT_EQ(kind1d_tex, nullptr) << "the texture let go";
    EXPECT_EQ(EffectGetScreenEffectNo(), 3) << "restored";
    // Other types carry none.
    TestEne::Record plain(0);
    plain.Set<uint8_t>(ENE_DAT_EFF, 1);
    ENE_WRK& other = Started(plain);
    // With no map effects attached the call has nothing to write to and must leave both pointers
    // null.
    EneObjEffSetRate(&other, 1.0f);
    EXPECT_EQ(other.kind1d_eff[0], nullptr);
    EXPECT_EQ(other.kind1d_eff[1], nullptr);
}

// 255 means the number stored in the ghost's own record, here 4; other values are used as the
// number directly. The limit of nine records applies to both ways, so a stored 200 gives null too.
TEST_F(EneEff, AuraRecordsByNumberOrTheGhostsOwn) {
    TestEne::Record rec(0);
    rec.Set<uint8_t>(ENE_DAT_AURA, 4);
    ENE_WRK w{};
    w.cmn = rec.Bytes().data();
    EXPECT_EQ(EneAuraDatGet(&w, 255), &ene_aura_dat[4]);
    EXPECT_EQ(EneAuraDatGet(&w, 8), &ene_aura_dat[8]);
    EXPECT_EQ(EneAuraDatGet(&w, 9), nullptr) << "past the nine records";
    rec.Set<uint8_t>(ENE_DAT_AURA, 200);
    EXPECT_EQ(EneAuraDatGet(&w, 255), nullptr);
}

// The effect jobs, run as action 1 of the ghost in slot 0.
class EffJob : public EneEff {
protected:
    // Wraps the given jobs in a script and runs them in one frame: the starting wait of 1 ends on
    // the first pass, which then goes through the jobs up to the halt.
    template <typename Body>
    ENE_WRK& Run(Body body, const TestEne::Record& rec) {
        // The script is filed under the low byte of the record's type, so it matches for types
        // below 256.
        asm_.Script(0, rec.Bytes()[ENE_DAT_TYPE], 1);
        body(asm_);
        // The halt keeps the interpreter from running on past the given jobs.
        asm_.U8(0x01).U8(255);
        asm_.Install();
        // The record is copied into the fixture because a caller may pass a temporary, while the
        // ghost goes on pointing at the bytes.
        rec_ = rec;
        ENE_WRK& w = TestEne::PlaceGhost(0, rec_);
        EneActSet(&w, 1);
        EneAlgCtrl(&w);
        return w;
    }
    TestEne::Record rec_{0};
    TestEne::AlgAsm asm_;
};

TEST_F(EffJob, NegativeFilterAndFades) {
    Run([](TestEne::AlgAsm& a) { a.U8(0xE0).U8(5).U8(10).U8(15).U8(0xE3).U16(0); }, TestEne::Record(0));
    ASSERT_TRUE(EffectIsSlotNo(10));
    const EFFECT_CONT* s = EffectGetScreenCont(10);
    EXPECT_EQ(s->in_time, 5u);
    EXPECT_EQ(s->keep_time, 10u);
    EXPECT_EQ(s->out_time, 15u);
    EXPECT_EQ(fade_ctrl.alpha, 128) << "a fade-out over 0 frames covers at once";
    // The fixture does not reset the fade, so the covered screen is cleared here for the tests
    // that follow.
    fade_ctrl = FADE_CTRL{};
}

TEST_F(EffJob, TheTattooEventStartsOnlyForALinkedGhostWithASlot) {
    TestEne::Record leader(0);
    Run([](TestEne::AlgAsm& a) { a.U8(0xE4); }, leader);
    EXPECT_EQ(tattoo_ev_wrk.state, 0u) << "first linked id -1";
    TestEne::Record linked(0);
    linked.Set<int16_t>(ENE_DAT_LINK, 3);
    TestEne::AlgAsm fresh;
    // asm_ still holds the script of the last run for the same action, so an empty assembler is
    // swapped in before building another.
    std::swap(asm_, fresh);
    Run([](TestEne::AlgAsm& a) { a.U8(0xE4); }, linked);
    EXPECT_EQ(tattoo_ev_wrk.state, 0u) << "ghost 3 has no slot";
    TestEne::Record three(0);
    // Linked ids name ghosts and not slots: ghost 3 stands in slot 1, and the event must pick it
    // up from there.
    ENE_WRK& other = TestEne::PlaceGhost(1, three, 3);
    TestEne::AlgAsm again;
    std::swap(asm_, again);
    Run([](TestEne::AlgAsm& a) { a.U8(0xE4); }, linked);
    EXPECT_EQ(tattoo_ev_wrk.ene, &other);
    EXPECT_NE(tattoo_ev_wrk.state, 0u);
}

TEST_F(EffJob, ObjectEffectRates) {
    TestEne::Record rec(0);
    rec.Set<uint16_t>(ENE_DAT_TYPE, 32);
    Run([](TestEne::AlgAsm& a) { a.U8(0xE7).U8(0xE6); }, rec);
    // Slot 0's effects were never set up: no map effects, nothing to rate.
    EXPECT_EQ(ene_wrk[0].kind1d_eff[0], nullptr);
    // Written out instead of calling Run, because EneEffInit has to come after the ghost is placed
    // and before its script runs.
    TestEne::AlgAsm fresh;
    std::swap(asm_, fresh);
    asm_.Script(0, 32, 1);
    asm_.U8(0xE7).U8(0xE6).U8(0x01).U8(255);
    asm_.Install();
    rec_ = rec;
    ENE_WRK& g = TestEne::PlaceGhost(0, rec_);
    EneEffInit(&g);
    EneActSet(&g, 1);
    EneAlgCtrl(&g);
    ASSERT_NE(g.kind1d_eff[0], nullptr);
    // Both jobs run in the same frame, so the later one, 0xE6, decides the rate.
    EXPECT_EQ(g.kind1d_eff[0]->fval[0], 1.0f) << "off, then full";
    EXPECT_EQ(g.kind1d_eff[1]->fval[0], 1.0f);
    EneEffRelease(&g);
}

}  // namespace

}  // namespace EneEffCases
