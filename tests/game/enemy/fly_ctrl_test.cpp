// The flying ghost parts: reservation, flight along the curves, landing,
// slow motion, hits, photographs and the curve lookup.
#include "game/effect/effect.h"
#include "game/enemy/fly_ctrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/ene_record.h"
#include "vantor/vantor_rand.h"

namespace FlyCtrlCases {

namespace {

// A part model that loads at once without files.
class ReadyModel : public FlyModel {
public:
    using FlyModel::FlyModel;
    // Both answers are 1 at once, so the number of calls until a part is ready depends on the fly
    // code alone.
    int Load(int) override { return 1; }
    int IsLoaded() override { return 1; }
};
FlyModel* MakeReady(FLY_MDL_WRK* part) { return new ReadyModel(part); }

class Fly : public ::testing::Test {
protected:
    Fly() : saved_(ingame_wrk.plyr), saved_char_(ingame_wrk.current_char) {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        // Has to be set before a ghost asks for its models, or they would not be made as
        // ReadyModel.
        FlyModelMakerSet(MakeReady);
        ingame_wrk.plyr = &player_;
        ingame_wrk.current_char = 0;
        // The player far ahead, out of reach.
        player_.pos[2] = player_.joint1_pos[2] = 400.0f;
        player_.pos[3] = player_.joint1_pos[3] = 1.0f;
        // A fixed seed makes each launch repeatable, since its targets and curves may be drawn.
        Vantor_SRand(5);
    }
    ~Fly() override {
        // The ghosts are released while their slots still hold the models. Clearing fly_wrk first
        // would wipe the pointers the release needs.
        for (ENE_WRK& g : ghosts_) EneFlyAnmctrlRelease(&g);
        for (FLY_MDL_WRK& p : fly_wrk) p = FLY_MDL_WRK{};
        FlyModelMakerSet(nullptr);
        ingame_wrk.plyr = saved_;
        ingame_wrk.current_char = saved_char_;
    }
    // Ghost n, active, of record part kinds a, b, c, at the origin facing +z.
    ENE_WRK& Ghost(int n, int16_t a, int16_t b = -1, int16_t c = -1) {
        // Three 16-bit part kinds, two bytes apart. A -1 leaves that place without a part.
        recs_[n].Set<int16_t>(ENE_DAT_FLY, a).Set<int16_t>(ENE_DAT_FLY + 2, b).Set<int16_t>(ENE_DAT_FLY + 4, c);
        ENE_WRK& g = ghosts_[n];
        g = ENE_WRK{};
        g.dat = g.cmn = recs_[n].Bytes().data();
        g.state = 3;
        g.target = &player_;
        g.pos[3] = g.body_pos[3] = g.joint19_pos[3] = 1.0f;
        FlyAct(&g);
        // Ends only because ReadyModel reports itself loaded. With a model that never finishes
        // this would spin forever.
        while (EneFlyModelInitWait(&g) == 0) {
        }
        return g;
    }
    static int Reserved(const ENE_WRK& g) {
        int n = 0;
        for (FLY_MDL_WRK* p : g.fly) n += p != nullptr;
        return n;
    }
    // The index is the place in the ghost's record, not the part kind: each place owns five slots,
    // so index 1 looks at fly[5] to fly[9]. Returns null when none of the five is in flight.
    static FLY_MDL_WRK* Flying(const ENE_WRK& g, int kind_index) {
        for (int i = 0; i < 5; ++i) {
            FLY_MDL_WRK* p = g.fly[kind_index * 5 + i];
            if (p != nullptr && (p->flags & FLY_FLG_FLYING)) return p;
        }
        return nullptr;
    }
    PLYR_WRK* saved_;
    int32_t saved_char_;
    PLYR_WRK player_{};
    std::vector<TestEne::Record> recs_ = std::vector<TestEne::Record>(4, TestEne::Record(0));
    ENE_WRK ghosts_[4] = {};
};

TEST_F(Fly, ThreePartKindsReserveFifteenSlotsUntilTheFortyRunOut) {
    ENE_WRK& a = Ghost(0, 0, 1, 2);
    ENE_WRK& b = Ghost(1, 0, 1, 2);
    ENE_WRK& c = Ghost(2, 0, 1, 2);
    EXPECT_EQ(Reserved(a), 15);
    EXPECT_EQ(Reserved(b), 15);
    // 40 slots less 15 and 15 leave 10. Running short gives a smaller reservation and not a
    // refusal.
    EXPECT_EQ(Reserved(c), 10) << "the third gets what is left";
    for (const FLY_MDL_WRK& p : fly_wrk) EXPECT_EQ(p.mdl_step, 2);
    EneFlyAnmctrlRelease(&b);
    EXPECT_EQ(Reserved(b), 0);
    int free = 0;
    for (const FLY_MDL_WRK& p : fly_wrk) free += p.flags == 0 && p.mdl == nullptr;
    // A released slot must have neither flags nor a model, otherwise a later ghost could not take
    // it over.
    EXPECT_EQ(free, 15);
    // Part kinds past the table reserve nothing; a launch of one does nothing.
    ENE_WRK& d = Ghost(3, 4, 9);
    EXPECT_EQ(Reserved(d), 0);
    // Must return without touching a slot, since kind 4 reserved none to launch.
    EneFlyActByKind(&d, 4);
}

TEST_F(Fly, ModelsAreReadyOnlyTheCallAfterTheyLoad) {
    recs_[0].Set<int16_t>(ENE_DAT_FLY, 1);
    ENE_WRK g{};
    g.dat = g.cmn = recs_[0].Bytes().data();
    g.state = 1;
    FlyAct(&g);
    EXPECT_EQ(EneFlyModelInitWait(&g), 0) << "loaded: registered, not yet counted";
    EXPECT_EQ(EneFlyModelInitWait(&g), 1);
    // A ghost of kind 2 is reported ready as well. The kind is set back to 0 before the release,
    // so that the ghost is released as it was loaded.
    g.kind = 2;
    EXPECT_EQ(EneFlyModelInitWait(&g), 1);
    g.kind = 0;
    EneFlyAnmctrlRelease(&g);
}

TEST_F(Fly, AKindOnePartStopsAtFrameTwentyUntilEveryPartStops) {
    ENE_WRK& g = Ghost(0, 1, 0);
    EneFlyActByKind(&g, 1);
    EneFlyActByKind(&g, 0);
    FLY_MDL_WRK* one = Flying(g, 0);
    // Kind 0 is the second entry of the record, hence index 1.
    FLY_MDL_WRK* zero = Flying(g, 1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(zero, nullptr);
    // The steps read the curve from frame 0 on, so twenty of them cover frames 0 to 19 and the
    // part still moves.
    for (int f = 0; f < 20; ++f) FlyRule();
    EXPECT_FALSE(one->flags & FLY_FLG_STOPPED);
    FlyRule();  // the curve's frame 20: speed 0
    EXPECT_TRUE(one->flags & FLY_FLG_STOPPED);
    const std::vector<float> at(one->pos, one->pos + 3);
    for (int f = 0; f < 5; ++f) FlyRule();
    EXPECT_EQ(std::vector<float>(one->pos, one->pos + 3), at) << "waits while another part flies";
    EXPECT_TRUE(one->flags & FLY_FLG_STOPPED);
    // Cleared by hand so that the stopped part is the only one left in flight, which meets the
    // condition to go on.
    zero->flags &= ~uint16_t(FLY_FLG_FLYING);  // the other part gone
    FlyRule();
    EXPECT_FALSE(one->flags & FLY_FLG_STOPPED) << "all stopped: they go on together";
    // The step before only lifts the stop. Movement is looked for after one more.
    FlyRule();
    EXPECT_NE(std::vector<float>(one->pos, one->pos + 3), at);
}

TEST_F(Fly, AKindThreePartLandsAtItsTargetHeightAndStays) {
    const uint32_t effects_on = eff_wrk.effects_on;
    // Saved above and restored at the end, because the switch is global and other cases share it.
    eff_wrk.effects_on = 1;  // its glow is an effect slot
    ENE_WRK& g = Ghost(0, 3);
    g.pos[1] = g.body_pos[1] = -5.0f;
    EneFlyActByKind(&g, 3);
    FLY_MDL_WRK* p = Flying(g, 0);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->eff, nullptr);
    EXPECT_EQ(p->eff->dat_f_u[0], 8u) << "its generic map effect";
    ASSERT_EQ(p->set_tgt_on, 1);
    // The target height is 10 below the ghost's own y: -5 - 10 is -15.
    EXPECT_FLOAT_EQ(p->set_tgt[1], -15.0f);
    const float d = std::hypot(p->set_tgt[0], p->set_tgt[2]);
    EXPECT_GE(d, 100.0f);
    EXPECT_LE(d, 130.0f);
    int f = 0;
    // Bounded, so that a part which never lands fails the check below and does not hang the run.
    for (; f < 180 && !(p->flags & FLY_FLG_LANDED); ++f) FlyRule();
    ASSERT_TRUE(p->flags & FLY_FLG_LANDED) << "within its least life";
    EXPECT_EQ(p->pos[1], -15.0f);
    const std::vector<float> at(p->pos, p->pos + 3);
    for (int i = 0; i < 5; ++i) FlyRule();
    EXPECT_EQ(std::vector<float>(p->pos, p->pos + 3), at);
    EXPECT_TRUE(p->flags & FLY_FLG_FLYING);
    // The part is still in flight and holds its glow, so the effect slot is given back before
    // effects are switched off again.
    EffectRelease(p->eff);
    eff_wrk.effects_on = effects_on;
}

TEST_F(Fly, SlowMotionSlowsThePartsButNotTheirTurn) {
    // Makes the same launch twice. The slots are cleared and the generator reseeded, so the
    // character and the player's flag are the only inputs that differ.
    auto first_steps = [this](bool slow) {
        for (FLY_MDL_WRK& p : fly_wrk) p = FLY_MDL_WRK{};
        ingame_wrk.current_char = slow ? 1 : 0;
        player_.flags = slow ? (1ull << 20) : 0;
        Vantor_SRand(9);
        ENE_WRK& g = Ghost(0, 2);
        EneFlyActByKind(&g, 2);
        FLY_MDL_WRK* p = Flying(g, 0);
        const float from[3] = {p->pos[0], p->pos[1], p->pos[2]};
        FlyRule();
        // The turn is read after one step but the distance after two, both from the same launch.
        const float rot = p->rot[1];
        FlyRule();
        const float step = std::sqrt((p->pos[0] - from[0]) * (p->pos[0] - from[0]) +
                                     (p->pos[1] - from[1]) * (p->pos[1] - from[1]) +
                                     (p->pos[2] - from[2]) * (p->pos[2] - from[2]));
        return std::vector<float>{step, rot};
    };
    const std::vector<float> normal = first_steps(false);
    const std::vector<float> slow = first_steps(true);
    // Compares the straight distance covered in two steps: slow motion leaves 0.34 of it.
    EXPECT_NEAR(slow[0], normal[0] * 0.34f, 1e-3f);
    EXPECT_NEAR(slow[1], normal[1], 1e-5f) << "the same turn";
}

TEST_F(Fly, AHitDamagesUnlessTheGhostWaitRunsAndAlwaysErases) {
    // The round with a running wait comes first, because the hit of the other round sets a wait of
    // its own.
    for (int wait : {10, 0}) {
        for (FLY_MDL_WRK& p : fly_wrk) p = FLY_MDL_WRK{};
        player_.ene_wait = static_cast<uint16_t>(wait);
        player_.hit_damage = 0;
        player_.mode = 0;
        ENE_WRK& g = Ghost(0, 0);
        // 11 units short of the player at z 400, so the first step of the flight brings the part
        // within reach.
        g.joint19_pos[2] = 389.0f;  // 10 units and a step short of the player
        EneFlyActByKind(&g, 0);
        FLY_MDL_WRK* p = Flying(g, 0);
        ASSERT_NE(p, nullptr);
        FlyRule();
        EXPECT_TRUE(p->flags & FLY_FLG_ERASE) << wait;
        if (wait != 0) {
            // The part is used up even though the hit does not count, so it cannot strike later
            // when the wait is over.
            EXPECT_EQ(player_.hit_damage, 0);
            EXPECT_EQ(player_.mode, 0);
            continue;
        }
        EXPECT_EQ(player_.hit_damage, 500);
        EXPECT_EQ(player_.mode, 2);
        EXPECT_EQ(player_.hold_kind, 12);
        EXPECT_EQ(player_.attack_kind, 8);
        // The hit starts a wait of 120, which would hold back damage from the next part just as
        // the wait of 10 did.
        EXPECT_EQ(player_.ene_wait, 120);
        FlyRule();
        // The slot stays reserved for its ghost and can be launched again. Only a release frees
        // it.
        EXPECT_EQ(p->flags, FLY_FLG_RESERVED) << "erased back to reserved";
    }
}

TEST_F(Fly, FadesEndInErasureAndAPhotographSparesKindThree) {
    // Kind 3 takes the first place and kind 0 the second, which fixes the indices given to Flying
    // below.
    ENE_WRK& g = Ghost(0, 3, 0);
    EneFlyActByKind(&g, 3);
    FLY_MDL_WRK* three = Flying(g, 0);
    ASSERT_NE(three, nullptr);
    PhotoFlyChk();
    EXPECT_FALSE(three->flags & FLY_FLG_FADE) << "cannot be photographed";
    FlyFadeAll();
    EXPECT_TRUE(three->flags & FLY_FLG_FADE);
    // The limit of 40 keeps the loop finite if the fade never ends.
    int frames = 0;
    while (!(three->flags & FLY_FLG_ERASE) && frames < 40) FlyRule(), ++frames;
    EXPECT_EQ(frames, 8) << "a sixteenth a frame from its alpha of one half";
    FlyRule();
    EXPECT_EQ(three->flags, FLY_FLG_RESERVED);
    EXPECT_EQ(three->eff, nullptr) << "its generic map effect cut";
    // A ghost that stops being active lets its parts fade.
    EneFlyActByKind(&g, 0);
    FLY_MDL_WRK* zero = Flying(g, 1);
    // The ghost leaves state 3, the state it was given for flight, and one step is enough for its
    // part to start fading.
    g.state = 4;
    FlyRule();
    EXPECT_TRUE(zero->flags & FLY_FLG_FADE);
}

TEST(FlyCurve, LookupHoldsTheEndsInterpolatesAndMeansEqualKeys) {
    const FLY_KEYI up[] = {{0, 0.5f, 8.0f}, {20, 0.0f, 2.0f}, {30, 0.1f, 2.0f}, {60, 2.0f, 1.0f}};
    const FLY_KEYI down[] = {{60, 2.0f, 1.0f}, {30, 1.0f, 3.0f}};
    const FLY_KEYI equal[] = {{0, 1.0f, 1.0f}, {10, 2.0f, 4.0f}, {10, 4.0f, 8.0f}, {20, 0.0f, 0.0f}};
    struct Case {
        // Keys may rise or fall in x, and the lookup has to find the right pair in either order.
        const FLY_KEYI* keys;
        int count, x;
        float r1, r2;
    } cases[] = {
        {up, 4, -5, 0.5f, 8.0f},   // before the first key
        {up, 4, 0, 0.5f, 8.0f},    {up, 4, 10, 0.25f, 5.0f}, {up, 4, 20, 0.0f, 2.0f},
        {up, 4, 45, 1.05f, 1.5f},  {up, 4, 60, 2.0f, 1.0f}, {up, 4, 99, 2.0f, 1.0f},  // past the last
        {down, 2, 70, 2.0f, 1.0f}, {down, 2, 45, 1.5f, 2.0f}, {down, 2, 10, 1.0f, 3.0f},
        {equal, 4, 10, 3.0f, 6.0f},  // two equal keys at x: their mean
        {equal, 4, 5, 1.5f, 2.5f},
    };
    for (const Case& c : cases) {
        // Starts with -1 in both results, a value no case expects, so an untouched field is
        // noticed.
        FLY_KEYI k{c.x, -1.0f, -1.0f};
        // At 10 in the rising table the value lies halfway between keys 0 and 20: r1 is (0.5 + 0)
        // / 2 = 0.25 and r2 is (8 + 2) / 2 = 5. At 5 in the table with equal keys the first of the
        // pair is the upper end: (1 + 2) / 2 = 1.5.
        FlyCurveGetI(&k, c.keys, c.count);
        EXPECT_FLOAT_EQ(k.r1, c.r1) << c.x;
        EXPECT_FLOAT_EQ(k.r2, c.r2) << c.x;
    }
    FLY_KEYI k{3, -1.0f, -1.0f};
    FlyCurveGetI(&k, up, 0);
    EXPECT_EQ(k.r1, -1.0f) << "no keys: unchanged";
    const FLY_KEY dist[] = {{140.0f, 1.0f, 3.0f}, {70.0f, 1.8f, 1.4f}};
    // Halfway between the falling keys 140 and 70: (1 + 1.8) / 2 = 1.4 and (3 + 1.4) / 2 = 2.2.
    FLY_KEY f{105.0f, 0.0f, 0.0f};
    FlyCurveGetF(&f, dist, 2);
    EXPECT_FLOAT_EQ(f.r1, 1.4f);
    EXPECT_FLOAT_EQ(f.r2, 2.2f);
}

}  // namespace

}  // namespace FlyCtrlCases
