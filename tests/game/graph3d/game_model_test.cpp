// Model wrappers: loading through the file cache with the memory-pressure
// hooks, building on the first poll, cloth started at once, motion files.
#include "game/graph3d/game_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/enemy/enemy.h"
#include "game/enemy/random_ghost.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/motion.h"
#include "game/graph3d/motion_vertex.h"
#include "game/system/heap.h"
#include "support/model_writer.h"
#include "support/sound_system.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace GameModelCases {

namespace {

using namespace TestData;

constexpr int kCloth = 60, kStatic = 61, kMotion = 62, kHuge = 63, kOver = 64;

Bytes Package(bool cloth) {
    std::vector<std::pair<std::string, Bytes>> e = {
        {"mpk", Pk4(std::vector<Bytes>{ModelPart(4, {-1, 0, 1}, {{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}})})},
        {"flgs", Pk4(std::vector<Bytes>{Flags()})}};
    if (cloth) e.emplace_back("cls", Pk4(std::vector<Bytes>{Cloth(ClothSpec{})}));
    return Pk4(e);
}

Bytes MotionFile() {
    BmdSpec s;
    s.keys = 3;
    s.parents = {-1, 0};
    s.rot.assign(3, {Vec4{0, 0, 0, 1}, Vec4{0, 0, 0, 1}});
    s.trans.assign(3, {Vec4{0, 0, 0, 1}, Vec4{0, 1, 0, 1}});
    return Pk4(std::vector<Bytes>{Pk4(std::vector<Bytes>{Bmd(s)})});
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System model_files([](TestSound::DataSet& set) {
    set.Add(kCloth, Package(true));
    set.Add(kStatic, Package(false));
    set.Add(kMotion, MotionFile());
    set.Add(kHuge, Bytes(0x800000)).in_image = false;
    set.Add(kOver, TestSound::Noise(0x60010, 3));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x2000000);
});

class GameModelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(model_files.Start());
        model_collision_set.Init();
    }
    static void Settle() {
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        file_cache.PollAll();
    }
};

TEST_F(GameModelTest, ClothPackageBuildsTheMotionBuilderAndStartsTheCloth) {
    GameModel model;
    ASSERT_EQ(model.Load(kCloth), 1);
    Settle();
    ASSERT_EQ(model.IsLoaded(), 1);
    auto* builder = dynamic_cast<MotionModelBuilder*>(model.GetBuilder());
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetBoneMotion(), nullptr);
    ASSERT_EQ(builder->GetClothNum(), 1);
    EXPECT_TRUE(builder->GetCloth(0)->IsPlaying());
    // A second poll does not build again.
    EXPECT_EQ(model.IsLoaded(), 1);
    EXPECT_EQ(model.GetBuilder(), builder);
    model.UpdateMatrix();
    EXPECT_TRUE(builder->GetCloth(0)->WarmedUp());
    EXPECT_EQ(model.GetCoordRot(-1, 1), 0.0f);
}

TEST_F(GameModelTest, StaticPackagesAndMotionFiles) {
    GameModel plain;
    ASSERT_EQ(plain.Load(kStatic), 1);
    GameMotionModel still, moving;
    ASSERT_EQ(still.Load(kStatic, -1, -1), 1);
    ASSERT_EQ(moving.Load(kStatic, kMotion, -1), 1);
    Settle();
    ASSERT_EQ(plain.IsLoaded(), 1);
    EXPECT_EQ(dynamic_cast<MotionModelBuilder*>(plain.GetBuilder()), nullptr);
    ASSERT_EQ(still.IsLoaded(), 1);
    ASSERT_NE(dynamic_cast<MotionModelBuilder*>(still.GetBuilder()), nullptr);
    EXPECT_EQ(still.GetManager()->GetBoneMotion(), nullptr);
    ASSERT_EQ(moving.IsLoaded(), 1);
    ASSERT_NE(moving.GetManager()->GetBoneMotion(), nullptr);
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    moving.SetWorldMatrix(m);
    EXPECT_EQ(moving.GetMotNo(), 0);
    EXPECT_FLOAT_EQ(moving.GetMotFrame(), 1.0f);
    // Row 1 of the flipped root, (0, -1, 0), loses its Y: a zero vector,
    // a quarter turn from the Z reference.
    EXPECT_NEAR(moving.GetCoordRot(0, 1), -1.5707964f, 1e-4f);
}

TEST_F(GameModelTest, HooksRunOnceEachThenTheRequestGivesUp) {
    ASSERT_NE(file_cache.Req(kHuge), nullptr);  // fills the budget
    {
        // The default hooks send away the random ghosts and the candle ghost
        // (slots without records are simply freed).
        const auto place = [](int slot, uint8_t kind, uint16_t id) {
            ene_wrk[slot] = ENE_WRK{};
            ene_wrk[slot].kind = kind, ene_wrk[slot].id = id, ene_wrk[slot].state = 3;
        };
        place(0, 1, 4);
        place(1, 0, RAND_GHOST_CANDLE_ID);
        place(2, 0, 7);
        GameModel model;
        EXPECT_EQ(model.Load(kOver), 0);
        EXPECT_EQ(ene_wrk[0].state, 0) << "the random ghost";
        EXPECT_EQ(ene_wrk[1].state, 0) << "the candle ghost";
        EXPECT_EQ(ene_wrk[2].state, 3) << "a story ghost stays";
        place(0, 1, 4);
        model.SetFreeHook(0, nullptr);
        model.SetFreeHook(1, nullptr);
        EXPECT_EQ(model.Load(kOver), 0);
        EXPECT_EQ(ene_wrk[0].state, 3) << "no hooks";
        ene_wrk[0] = ene_wrk[2] = ENE_WRK{};
        EXPECT_EQ(model.IsLoaded(), 0);
        // A hook that frees memory lets the second request through.
        static bool released = false;
        released = false;
        model.SetFreeHook(0, [] {
            file_cache.Release(kHuge);
            released = true;
        });
        EXPECT_EQ(model.Load(kOver), 1);
        EXPECT_TRUE(released);
    }
    Settle();
    EXPECT_EQ(file_cache.UsedSize(), 0);
}

}  // namespace

}  // namespace GameModelCases
