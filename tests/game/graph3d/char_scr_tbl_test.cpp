// The characters' animation scripts: every anime their owners start finds a
// script that plays a motion; the scripts are whole (ended, looped as a
// whole, made of the codes the interpreters know); the walking cycles play
// the walk groups root motion and the walk step read; a character's
// expressions are the shapes a new anime stops; and a companion, the cat and
// a ghost move when their owners start an anime.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/common/anime_code.h"
#include "game/enemy/ene_anime.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_draw.h"
#include "game/enemy/ene_frame.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_slot.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/player/acs_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/system/heap.h"
#include "game/player/model_fixture.h"
#include "support/ene_record.h"
#include "support/model_writer.h"

namespace CharScrTblCases {

// ---------------------------------------------------------------------------
// The scripts as the tables hold them.

// Hands what a script shows to lists: the motions its frames play and the
// commands it runs, over one pass (a looping script stops where it would
// begin again).
class Recorder : public AnimeCodeInterpretor {
public:
    int Frame(const uint16_t* word) override {
        motions.push_back(*word & 0x1FF);
        return 0;
    }
    void Command(const uint16_t* word) override { commands.push_back(*word); }
    int Query(const uint16_t*) override { return 1; }
    bool CanStep() override { return true; }
    std::vector<int> motions;
    std::vector<uint16_t> commands;
};

const uint16_t* Script(int table, int anime) {
    const CHAR_SCR_TBL& t = char_scr_tbl[table];
    return anime >= 0 && anime < t.count ? t.scripts[anime] : nullptr;
}

// The owners' animes by table, and who starts them.
struct Started {
    std::vector<int> tables;
    std::vector<int> animes;
    const char* by;
};

std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int a = first; a <= last; ++a) r.push_back(a);
    return r;
}

std::vector<int> GhostTables() { return Range(8, 32); }

const std::vector<Started>& Owners() {
    static const std::vector<Started> owners = {
        {{0, 1, 2}, Range(0, 61), "normal control: stand, idles, walks, runs, stops, turns, stairs"},
        {{0, 1, 2}, {37}, "the scripted idle (mode 11)"},
        {{0, 1, 2}, {107, 108, 121, 143, 153}, "blows, the death and the death in a hold"},
        {{0, 1, 2},
         {128, 140, 109, 134, 137, 131, 112, 114, 115, 118, 122, 125, 159, 129, 141, 110, 135, 138, 132, 113, 116, 119,
          123, 126, 160, 130, 142, 111, 136, 139, 133, 117, 120, 124, 127},
         "the holds' start, loop and release animations"},
        {{0}, {149, 152}, "the flash's recoil (character 0)"},
        {{0, 1, 2}, {161, 162, 163}, "the stance"},
        {{0, 1, 2}, Range(94, 100), "ladders"},
        {{1}, {158}, "getting down to crawl (character 1)"},
        {{0, 1, 2}, {144, 145, 146, 147, 148}, "the low zone's crouch"},
        {{0, 1, 2}, {24, 25, 26, 27, 28}, "walking with the camera raised"},
        {{0, 1, 2}, {101, 102, 103, 104, 105, 106, 150, 151, 173, 174}, "raising and lowering the camera"},
        {{0, 1, 2}, Range(167, 172), "petting the cat"},
        {{0, 1, 2}, {155}, "the night's change"},
        {{0, 1, 2}, {176}, "the seat of a story scene"},
        {{0, 1, 2}, Range(62, 91), "the doors' reach and step through"},
        {{0, 1, 2}, {92, 93}, "event motions"},
        {{0, 1, 2}, {154, 156, 157, 164, 165, 166, 175}, "event motions"},
        {{3}, {0, 1, 10, 11, 16, 17, 18, 28, 29, 37, 40}, "companion 0's label motions"},
        {{3}, {8, 9, 14, 15, 25, 17, 34, 35, 2, 3, 4, 5, 12, 11, 19, 20, 21, 30, 31, 32, 33, 38, 6, 22},
         "companion 0's greeting, report, door, return and special motions"},
        {{3}, {0, 1, 10, 11, 16, 17, 18, 28, 29, 36, 37, 40, 41}, "companion 0's looping motions"},
        {{3}, {6, 9, 35, 0, 2, 3, 28, 30, 31, 8, 34, 16}, "companion 0's accessory motions and motion 16"},
        {{6}, {0}, "companion 0 holding the cat"},
        {{4}, {0, 1, 2, 3, 11, 12, 13, 16, 4, 6}, "companion 1's label, door and looping motions"},
        {{5}, {0, 20, 21, 13, 14}, "the cat's motion sets"},
        {{5}, {1, 2, 3, 4, 5, 6, 16, 17, 18, 19}, "the cat's idles"},
        {{5}, Range(7, 12), "the cat's reactions"},
        {{5}, {22, 23, 24}, "the cat's event spot and door"},
        {{7}, Range(0, 32), "the cat's tail, paired with the body's motions"},
        {GhostTables(), {0, 1}, "a ghost's start, an event ghost's motion jobs"},
        {GhostTables(), {10, 11, 12, 13, 14, 22, 23, 24}, "the damage motions"},
    };
    return owners;
}

TEST(CharScrTbl, EveryAnimeAnOwnerStartsFindsAScriptThatPlaysAMotion) {
    for (const Started& s : Owners()) {
        for (int table : s.tables) {
            for (int anime : s.animes) {
                SCOPED_TRACE(std::string(s.by) + ": table " + std::to_string(table) + ", anime " +
                             std::to_string(anime));
                ASSERT_NE(Script(table, anime), nullptr);
                Recorder r;
                AnimeCodeManager m;
                m.table = char_scr_tbl[table].scripts;
                m.table_size = char_scr_tbl[table].count;
                m.interp = &r;
                m.Start(anime, 0);
                EXPECT_EQ(m.current, anime);
                EXPECT_FALSE(r.motions.empty());
            }
        }
    }
}

TEST(CharScrTbl, TablesAreFullSaveWhatAFamilyLacks) {
    // Character 0 never crawls, 1 and 2 have no flash; SetPlyrAnime refuses
    // 177.
    const std::vector<std::pair<int, std::vector<int>>> lacks = {
        {0, {158, 177}}, {1, {149, 152, 177}}, {2, {149, 152, 158, 177}}};
    for (int table = 0; table < CHAR_SCR_TBL_NUM; ++table) {
        for (int anime = 0; anime < char_scr_tbl[table].count; ++anime) {
            bool lacked = false;
            for (const auto& l : lacks)
                if (l.first == table)
                    for (int a : l.second) lacked |= a == anime;
            EXPECT_EQ(Script(table, anime) == nullptr, lacked) << "table " << table << " anime " << anime;
        }
    }
}

// One script taken apart: its frames and commands in order, and whether it
// is ended and looped. The loops the design writes go round all its motions,
// for ever or a counted number of passes (commands before them run once,
// when the anime starts).
struct Parsed {
    bool ended = false;
    bool looped = false;
    int passes = 0;  // of a looped script; 0 for ever
    bool bad_flow = false;  // any other loop or flow word
    std::vector<uint16_t> body;
    std::vector<int> motions;
};

Parsed Parse(const uint16_t* s) {
    Parsed p;
    bool closed = false;
    for (int i = 0; i < 64; ++i) {
        const uint16_t w = s[i];
        if (w == 0) {
            p.ended = true;
            break;
        }
        if ((w & 0xFFF0) == 0x0220 && !p.looped && p.motions.empty()) {
            p.looped = true;
            p.passes = w & 0xF;
        } else if (w == 0x0001 && p.looped && s[i + 1] == 0) {
            closed = true;
        } else if (w < 0x0800) {
            p.bad_flow = true;
        } else {
            p.body.push_back(w);
            if (w < 0x1000) p.motions.push_back(w & 0x1FF);
        }
    }
    if (p.looped && !closed) p.bad_flow = true;
    return p;
}

TEST(CharScrTbl, ScriptsAreWholeAndUseTheCodesTheInterpretersKnow) {
    for (int table = 0; table < CHAR_SCR_TBL_NUM; ++table) {
        for (int anime = 0; anime < char_scr_tbl[table].count; ++anime) {
            const uint16_t* s = Script(table, anime);
            if (s == nullptr) continue;
            SCOPED_TRACE("table " + std::to_string(table) + ", anime " + std::to_string(anime));
            const Parsed p = Parse(s);
            ASSERT_TRUE(p.ended);
            EXPECT_FALSE(p.bad_flow);
            EXPECT_FALSE(p.motions.empty());
            for (uint16_t w : p.body) {
                const int op = w >> 11;
                if (op == 1) {
                    EXPECT_EQ((w >> 9) & 3, 0) << std::hex << w << ": a motion past 511";
                } else if (op == 2) {
                    EXPECT_EQ((w >> 9) & 3, 1) << std::hex << w;
                    EXPECT_LE(w & 0xF, 4) << std::hex << w << ": a shape type the player plays";
                } else if (op == 3) {
                    EXPECT_LE(w & 0x1FF, 5) << std::hex << w << ": a character command";
                } else if (op == 5) {
                    EXPECT_LE(w & 0x1FF, 3) << std::hex << w << ": an anime flag";
                } else {
                    ADD_FAILURE() << std::hex << w << ": a command no interpreter carries out";
                }
            }
            // Companions, the cat and the ghosts are asked for motions by
            // number: anime n ends in motion n.
            if (table >= 3) {
                EXPECT_EQ(p.motions.back(), anime);
            }
        }
    }
}

TEST(CharScrTbl, WalkingCyclesPlayTheWalkGroupsWithAFlagAndAFootstepPerStride) {
    // The groups whose motion tells the model's walk step.
    for (int table = 0; table < 3; ++table) {
        for (int first : char_walk_group) {
            int found = 0;
            for (int anime = 0; anime < char_scr_tbl[table].count; ++anime) {
                const uint16_t* s = Script(table, anime);
                if (s == nullptr) continue;
                const Parsed p = Parse(s);
                bool plays = false;
                for (int m : p.motions) plays |= m >= first && m < first + 4;
                if (!plays) continue;
                ++found;
                SCOPED_TRACE("table " + std::to_string(table) + ", anime " + std::to_string(anime));
                EXPECT_TRUE(p.looped);
                EXPECT_EQ(p.passes, 0) << "a gait goes on for as long as she walks";
                ASSERT_EQ(p.body.size(), 8u);
                const uint16_t m = uint16_t(0x0800 | first);
                EXPECT_EQ(p.body[0], m);
                EXPECT_EQ(p.body[1], m + 1);
                EXPECT_EQ(p.body[2], 0x2800);
                EXPECT_EQ(p.body[4], m + 2);
                EXPECT_EQ(p.body[5], m + 3);
                EXPECT_EQ(p.body[6], 0x2800);
                // The feet take turns.
                EXPECT_EQ(p.body[3] & 0xFF00, 0x1800);
                EXPECT_EQ(p.body[3] + p.body[7], 2 * 0x1800 + 1);
            }
            EXPECT_EQ(found, 1) << "table " << table << ": group " << first;
        }
    }
}

TEST(CharScrTbl, ACharactersExpressionsAreTheShapesANewAnimeStops) {
    // Character 0 stops shape 2 and 9-20, character 1 8-19, character 2 1-3
    // and 9-20.
    auto stopped = [](int table, int shape) {
        switch (table) {
        case 0: return shape == 2 || (shape >= 9 && shape <= 20);
        case 1: return shape >= 8 && shape <= 19;
        default: return (shape >= 1 && shape <= 3) || (shape >= 9 && shape <= 20);
        }
    };
    int shapes = 0;
    for (int table = 0; table < 3; ++table) {
        for (int anime = 0; anime < char_scr_tbl[table].count; ++anime) {
            const uint16_t* s = Script(table, anime);
            if (s == nullptr) continue;
            for (uint16_t w : Parse(s).body) {
                if (w >> 11 != 2) continue;
                ++shapes;
                EXPECT_TRUE(stopped(table, (w >> 4) & 0x1F)) << "table " << table << " anime " << anime;
            }
        }
    }
    EXPECT_GT(shapes, 0);
    // Companions stop no shapes: their scripts leave the facial channels
    // alone.
    for (int table : {3, 4, 6})
        for (int anime = 0; anime < char_scr_tbl[table].count; ++anime)
            for (uint16_t w : Parse(Script(table, anime)).body) EXPECT_NE(w >> 11, 2) << table << " " << anime;
}

TEST(CharScrTbl, MotionCountsReachTheHighestMotionPlayed) {
    EXPECT_EQ(CharScrMotionNum(0), 269);
    EXPECT_EQ(CharScrMotionNum(3), 44);
    EXPECT_EQ(CharScrMotionNum(8), 32);
    EXPECT_EQ(CharScrMotionNum(40), 26);  // the last table's
    EXPECT_EQ(CharScrMotionNum(-1), 0);
}

// ---------------------------------------------------------------------------
// The owners start animes and their characters move.

constexpr int kBones = 27;
constexpr int kMotions = 12;
constexpr short kGhostModel = 3300, kGhostMotions = 3301;
constexpr int kWatchedBone = 20;  // outside the look-at's head and eyes

// Motion 0 holds the star skeleton's pose; every other motion swings its
// bones a little further each key.
TestData::Bytes SwingMotion(int bones, int keys, float step) {
    constexpr float kQuarter = 3.14159265f / 4;
    TestData::BmdSpec s;
    s.keys = keys;
    s.parents = {-1};
    for (int b = 1; b < bones; ++b) s.parents.push_back(0);
    for (int k = 0; k < keys; ++k) {
        const float half = 0.5f * step * float(k);
        std::vector<TestData::Vec4> rot(size_t(bones), TestData::Vec4{0, 0, std::sin(half), std::cos(half)});
        std::vector<TestData::Vec4> trans;
        rot[0] = TestData::Vec4{std::sin(kQuarter), 0, 0, std::cos(kQuarter)};
        for (int b = 0; b < bones; ++b) trans.push_back(TestData::Vec4{float(b), -float(b), 0.5f * b, 1});
        s.rot.push_back(rot);
        s.trans.push_back(trans);
    }
    return TestData::Bmd(s);
}

TestData::Bytes SwingMotionFile() {
    std::vector<TestData::Bytes> bmd, roots;
    for (int m = 0; m < kMotions; ++m) {
        bmd.push_back(m == 0 ? SwingMotion(kBones, 2, 0.0f) : SwingMotion(kBones, 20, 0.1f));
        roots.push_back(TestData::RootMotion(0, 0));
    }
    return TestData::Pk4(std::vector<TestData::Bytes>{TestData::Pk4(bmd), TestData::Pk4(roots)});
}

// Companion 0's first model (body 6540, motions 6541, facial 6530) with its
// accessories, the cat's two models, and a ghost's model and motions.
TestSound::System owner_files([](TestSound::DataSet& set) {
    for (int f : {6540, 6583, 6593, int(kGhostModel)}) set.Add(f, TestData::StarPackage(kBones));
    for (int f : {6541, 6585, 6594, int(kGhostMotions)}) set.Add(f, SwingMotionFile());
    for (int f : {6530, 6584}) set.Add(f, TestData::StarPackage(4));
    for (int n : {0, 1, 2, 3, 8, 9}) set.Add(ACS_MODEL_FILE + n, TestData::StarPackage(4));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x2000000);
});

class CharScrOwners : public PlayerFixture::Models {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner_files.Start());
        Models::SetUp();
        cat_wrk = CAT_WRK{};
        CatCtrlInit();
        PlyrCameraInit();
        PlyrCameraActSetFileSize(0);  // no script: the companions only stand
        EnemyMainInit();
    }
    void TearDown() override {
        EnemyReleaseAll();
        EnemyWrkClear();
        CatCtrlEnd();
        PlyrCameraEnd();
        PlyrCameraActSetFileSize(-1);
        Models::TearDown();
    }
    // The world matrix of a bone after each of `frames` frames.
    template <class F>
    static std::vector<std::vector<float>> Track(GameModel* model, int frames, F frame) {
        std::vector<std::vector<float>> seen;
        for (int n = 0; n < frames; ++n) {
            frame();
            const auto* c = static_cast<SGDCOORDINATE*>(model->GetCoord(0));
            const float* m = &c[kWatchedBone + 1].world[0][0];
            seen.emplace_back(m, m + 16);
        }
        return seen;
    }
    static bool Moves(const std::vector<std::vector<float>>& seen) {
        for (size_t n = 1; n < seen.size(); ++n)
            if (seen[n] == seen[n - 1]) return false;
        return true;
    }
    static bool Still(const std::vector<std::vector<float>>& seen) {
        for (size_t n = 1; n < seen.size(); ++n)
            if (seen[n] != seen[0]) return false;
        return true;
    }
    // The ghosts' records, read until the ghosts are released.
    TestEne::Table ghost_table_{0, 1};
};

TEST_F(CharScrOwners, ACompanionMovesWhenItsMotionStarts) {
    PlyrCameraSetActive(0, 1);
    ASSERT_EQ(PlyrCameraMdlCreate(0, 0, 0), 1);
    LoadAll();
    PlyrCameraMain();
    PLYR_CAMERA_WRK& c = *GetPlyrCameraWrk(0);
    ASSERT_EQ(c.ready, 1u);
    EXPECT_EQ(c.model->GetAnimeNo(), 0) << "standing";
    EXPECT_TRUE(Still(Track(c.model, 4, [] { PlyrCameraMain(); })));
    PlyrCameraMotPlay(0, 2, 0);  // turns to the doorway
    EXPECT_EQ(c.model->GetAnimeNo(), 2);
    EXPECT_TRUE(Moves(Track(c.model, 6, [] { PlyrCameraMain(); })));
}

TEST_F(CharScrOwners, TheCatAndItsTailMoveWhenItsMotionIsCalled) {
    CatSetActive(0, 1);
    ASSERT_EQ(CatMdlCreate(0, 0, 0), 1);
    LoadAll();
    CatCtrlMain();
    ASSERT_EQ(CatIsLoaded(0), 1);
    cat_wrk.free = 0;  // held by an event: no action of its own
    for (CharCatModel* m : cat_wrk.model) EXPECT_TRUE(Still(Track(m, 3, [] { CatCtrlMain(); })));
    CatMotionCall(0, 1, 0);  // washing a paw
    EXPECT_TRUE(Moves(Track(cat_wrk.model[0], 6, [] { CatCtrlMain(); })));
    EXPECT_TRUE(Moves(Track(cat_wrk.model[1], 6, [] { CatCtrlMain(); })));
}

TEST_F(CharScrOwners, AGhostMovesWhenItsDamageMotionStarts) {
    ghost_table_[0]
        .Set<int16_t>(ENE_DAT_MDL, 10)
        .Set<int16_t>(ENE_DAT_LOAD2, 8)
        .Set<int16_t>(ENE_DAT_LOAD3, kGhostModel)
        .Set<int16_t>(ENE_DAT_LOAD4, kGhostMotions)
        .Set<int16_t>(ENE_DAT_LOAD5, -1)
        .Set<uint16_t>(ENE_DAT_HP, 100);
    ghost_table_.Install();
    ASSERT_EQ(EneLoadStart(0, 0), 1);
    LoadAll();
    EnemyMain();  // started
    EnemyMain();  // a frame of its own: its time step
    ENE_WRK* g = EneGetWrk(0, 0);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->state, 3);
    ENE_WRK& ghost = *g;
    EXPECT_EQ(ghost.anime_no, 0) << "hovering";
    EXPECT_TRUE(Still(Track(ghost.model, 3, [&] { EnemyMotionWorkOne(&ghost); })));
    EneAnimeSet(&ghost, 10, 0, 0, 0, 0, 1, 255, 0);  // recoiling
    EXPECT_TRUE(Moves(Track(ghost.model, 6, [&] { EnemyMotionWorkOne(&ghost); })));
}

}  // namespace CharScrTblCases
