// Character models: loading and building with the script table and the
// owned parts, joints and bounds, culling, world matrices, the character
// command, the ghost's bone copies, root motion, the idle pose, the held
// light, the foot IK and the look-at control.
#include "game/enemy/enemy.h"
#include "game/graph3d/char_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/effect/effect_thunder.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/char_model_sub.h"
#include "game/graph3d/char_shape.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/ingame/ingame_wrk.h"
#include "game/common/single_link_list.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_particle.h"
#include "support/call_log.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/foot_se.h"
#include "support/map_files.h"
#include "game/map/MapCtrl.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/model_writer.h"
#include "support/sound_system.h"
#include "support/system_heap.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace TestData;

constexpr int kPkg = 80, kMot = 81, kSmall = 82;
constexpr int kBones = 27;  // 28 coordinates with the root
constexpr float kPi = 3.14159265f;

// Test access to what the model keeps.
template <class Base>
class Open : public Base {
public:
    using Base::Base;
    AnimeCodeManagerGame* Anime() { return this->anime_; }
    void SetAnime(int n) { this->anime_->current = n; }
    SGDCOORDINATE* Coord() { return static_cast<SGDCOORDINATE*>(this->GetCoord(0)); }
    BmdMotion* Bones() { return this->manager_->GetBoneMotion(); }
};
using Player = Open<CharPlayerModel>;
using Npc = Open<CharNpcModel>;
using Enemy = Open<CharEnemyModel>;
using Cat = Open<CharCatModel>;

// At namespace scope, as every data set of a program with more than one.
TestSound::System char_files([](TestSound::DataSet& set) {
    set.Add(kPkg, StarPackage(kBones));
    set.Add(kMot, StarMotionFile(kBones));
    set.Add(kSmall, StarPackage(8));
    // The heroine's texture pack, half as large again as its area.
    set.Add(CHAR_PLAYER_TEX_FILE, std::vector<uint8_t>(CHAR_PLAYER_TEX_SIZE * 3 / 2, 0xAB));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x2000000);
});

class CharModelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(char_files.Start());
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        InitGsRegCache();
        gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
        gra3dcamSetPosition(0.0f, 0.0f, -100.0f);
        gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
        gra3dApplyCamera(nullptr, 1, 1);
        model_collision_set.Init();
        plyr_ = PLYR_WRK{};
        plyr_.pos[3] = 1.0f;
        ingame_wrk.plyr = &plyr_;
        ingame_wrk.world = 1;
        TestData::MapNoRooms();
        EffectThunderLightInit();
    }
    void TearDown() override {
        EffectThunderLightInit();
        ingame_wrk.plyr = nullptr;
    }

    template <class M>
    void Build(M& model, int kind, int table = 0, short file = kPkg, short motion = kMot) {
        ASSERT_EQ(model.Load(kind, table, file, motion, -1), 1);
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        file_cache.PollAll();
        ASSERT_EQ(model.IsLoaded(), 1);
    }

    PLYR_WRK plyr_{};
};

// A texture pack larger than the heroine's area is not loaded: what lies
// after the area (the 2D map's floor plans) is kept.
TEST_F(CharModelTest, TheHeroinesTexturePackPastItsAreaIsNotLoaded) {
    auto* after = reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(CHAR_PLAYER_TEX_ADDR + CHAR_PLAYER_TEX_SIZE));
    std::memset(after, 0x5A, CHAR_PLAYER_TEX_SIZE);
    EXPECT_EQ(CharPlayerTexLoadReq(), -1);
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    EXPECT_TRUE(std::all_of(after, after + CHAR_PLAYER_TEX_SIZE, [](uint8_t b) { return b == 0x5A; }));
}

TEST_F(CharModelTest, BuildGivesTheScriptTableAndTheOwnedParts) {
    Player player(&plyr_);
    Build(player, 0, 40);  // past the last table: table 32
    ASSERT_NE(player.Anime(), nullptr);
    EXPECT_EQ(player.Anime()->table, char_scr_tbl[32].scripts);
    EXPECT_EQ(player.Anime()->table_size, 26);
    EXPECT_NE(dynamic_cast<AnimeCodeInterpretorChar*>(player.Anime()->interp), nullptr);
    EXPECT_NE(dynamic_cast<CharPlayerRmdData*>(player.GetRmdData()), nullptr);
    EXPECT_NE(player.GetWatchControl(), nullptr);
    ASSERT_NE(player.GetShape(0), nullptr);
    EXPECT_EQ(player.GetShape(1)->GetKind(), CHAR_SHAPE_FACE_REAL);
    EXPECT_EQ(player.GetShape(2)->GetKind(), CHAR_SHAPE_HAND_LIGHT);

    PLYR_CAMERA_WRK companion{};
    Npc npc(&companion);
    Build(npc, 1, 8);
    EXPECT_EQ(npc.Anime()->table, char_scr_tbl[8].scripts);
    EXPECT_NE(dynamic_cast<CharPlayerRmdData*>(npc.GetRmdData()), nullptr);

    ENE_WRK ghost{};
    Enemy enemy(&ghost);
    Build(enemy, 10, 3);
    EXPECT_EQ(enemy.Anime()->table, char_scr_tbl[3].scripts);
    EXPECT_EQ(dynamic_cast<CharPlayerRmdData*>(enemy.GetRmdData()), nullptr);

    CAT_WRK cat{};
    Cat first(&cat, 0);
    Build(first, 12);
    EXPECT_NE(dynamic_cast<CharCatWatchControl*>(first.GetWatchControl()), nullptr);
}

TEST_F(CharModelTest, ScriptTablesHoldTheGivenRowsAndRefuseNumbersPastTheirEnd) {
    const int sizes[CHAR_SCR_TBL_NUM] = {178, 178, 178, 44, 18, 30, 2, 34, 32, 32, 32, 32, 32, 32, 32, 32, 32,
                                         32,  32,  32,  32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 26};
    for (int n = 0; n < CHAR_SCR_TBL_NUM; ++n) EXPECT_EQ(char_scr_tbl[n].count, sizes[n]) << n;
    const uint16_t walk[] = {0x0220, 0x0807, 0x0808, 0x2800, 0x1800, 0x0809, 0x080A, 0x2800, 0x1801, 0x0001, 0};
    ASSERT_NE(char_scr_tbl[0].scripts[6], nullptr);
    EXPECT_EQ(std::memcmp(char_scr_tbl[0].scripts[6], walk, sizeof(walk)), 0);
    EXPECT_EQ(char_scr_tbl[8].scripts[5][0], 0x1260);

    AnimeCodeManager m;
    m.table = char_scr_tbl[6].scripts;
    m.table_size = char_scr_tbl[6].count;
    EXPECT_EQ(m.Start(2, 0), 0);  // one past the end: nothing read
    EXPECT_EQ(m.Start(-1, 0), 0);
}

TEST_F(CharModelTest, JointsAndBoundsFollowTheTables) {
    // Kind 12 keeps its own row; kinds 37 and 39 share one.
    const int16_t kind12[CHAR_JOINT_NUM] = {0, 1,  2,  3,  4,  6,  11, 7,  8,  9,  10, -1, 12, 13, -1,
                                            14, 15, 17, 22, 18, 19, 20, 21, -1, 23, 24, -1, 26, 25};
    EXPECT_EQ(std::memcmp(char_joint_tbl[12], kind12, sizeof(kind12)), 0);
    EXPECT_EQ(std::memcmp(char_joint_tbl[37], char_joint_tbl[39], sizeof(kind12)), 0);
    EXPECT_EQ(char_joint_tbl[30][15], 6);
    EXPECT_EQ(char_joint_tbl[30][27], 9);

    CharModel a, b, c;
    a.Load(1, 0, -1, -1, -1);
    b.Load(23, 0, -1, -1, -1);
    c.Load(47, 0, -1, -1, -1);
    EXPECT_EQ(a.GetCharBounds(), &char_bounds_tbl[0]);  // all 0 with link 0
    EXPECT_EQ(b.GetCharBounds(), &char_bounds_tbl[23]);
    EXPECT_FLOAT_EQ(b.GetCharBounds()->max[1], 15.0f);
    EXPECT_TRUE(CharModel::HasBounds(a.GetCharBounds()));
    EXPECT_FALSE(CharModel::HasBounds(&char_bounds_tbl[5]));
    EXPECT_EQ(a.GetJointCoord(27), 25);
    EXPECT_EQ(a.GetJointCoord(29), -1);
    EXPECT_EQ(a.GetJointCoord(-1), -1);
    EXPECT_EQ(c.GetJointCoord(0), -1);  // no such kind
}

TEST_F(CharModelTest, JointsPastTheModelsCoordinatesAreRefused) {
    PLYR_CAMERA_WRK companion{};
    Npc npc(&companion);
    Build(npc, 0, 0, kSmall, -1);  // 9 coordinates
    EXPECT_EQ(npc.GetJointBone(5), 5);
    EXPECT_EQ(npc.GetJointBone(27), -1);  // bone 25
    float p[4] = {7, 7, 7, 7};
    EXPECT_FALSE(npc.GetJointPos(17, p));
    EXPECT_EQ(p[0], 7.0f);
    // The box then comes from the default bounds at the root.
    float box[8][4];
    EXPECT_TRUE(npc.CalcBBox(box));
}

TEST_F(CharModelTest, KindsThatAreNeverCulled) {
    PLYR_CAMERA_WRK far{};
    far.pos[2] = -5000.0f;  // far behind the camera
    far.pos[3] = 1.0f;
    struct Case {
        int kind;
        int drawn;
    } cases[] = {{0, 0}, {23, 0}, {29, 1}, {39, 1}, {40, 1}};
    for (const Case& c : cases) {
        Npc npc(&far);
        Build(npc, c.kind);
        npc.UpdateMatrix();
        EXPECT_EQ(npc.IsDrawn(), c.drawn) << c.kind;
    }
    PLYR_CAMERA_WRK near{};
    near.pos[3] = 1.0f;
    Npc seen(&near);
    Build(seen, 0);
    seen.UpdateMatrix();
    EXPECT_EQ(seen.IsDrawn(), 1);
}

TEST_F(CharModelTest, WorldMatricesTurnByTheOwnersYawLessHalfATurn) {
    plyr_.pos[0] = 1, plyr_.pos[1] = 2, plyr_.pos[2] = 3;
    plyr_.rot[1] = kPi / 2;
    Player player(&plyr_);
    float m[4][4];
    player.GetWorldMatrix(m);
    Vu0Matrix expect;
    sceVu0UnitMatrix(expect);
    sceVu0RotMatrixY(expect, expect, -kPi / 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r][c], expect[r][c], 1e-6f) << r << c;
    EXPECT_FLOAT_EQ(m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(m[3][2], 3.0f);

    ENE_WRK ghost{};
    ghost.rot[0] = 0.3f, ghost.rot[1] = kPi + 0.2f, ghost.rot[2] = 0.1f;
    ghost.pos[1] = 5.0f;
    Enemy enemy(&ghost);
    enemy.GetWorldMatrix(m);
    sceVu0UnitMatrix(expect);
    sceVu0RotMatrixZ(expect, expect, 0.1f);
    sceVu0RotMatrixX(expect, expect, -0.3f);
    sceVu0RotMatrixY(expect, expect, 0.2f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r][c], expect[r][c], 1e-5f) << r << c;
    EXPECT_FLOAT_EQ(m[3][1], 5.0f);
}

TEST_F(CharModelTest, TheCatsSecondModelHangsAtTheFirstsJoint) {
    CAT_WRK cat{};
    cat.pos[3] = 1.0f;
    cat.rot[1] = 1.0f;
    Cat first(&cat, 0), second(&cat, 1);
    cat.model[0] = &first;
    cat.model[1] = &second;
    Build(first, 12);
    first.UpdateMatrix();
    float m[4][4];
    second.GetWorldMatrix(m);
    Vu0Matrix expect;
    sceVu0MulMatrix(expect, first.Coord()[25].world, mdl_flip_yz);  // slot 28 of kind 12
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m[r][c], expect[r][c]) << r << c;
}

TEST_F(CharModelTest, CharacterCommandPlaysFootstepsAtTheFeet) {
    Player player(&plyr_);
    Build(player, 0);
    player.UpdateMatrix();
    AnimeCodeInterpretor* interp = player.Anime()->interp;
    plyr_.floor_type = 3;
    float foot[4];
    ASSERT_TRUE(player.GetJointPos(17, foot));

    // The current room's floor of type 44 under height map 3 (the floor
    // type the player work gives) everywhere; type 44 has a sound, the one
    // that raises dust.
    TestData::RcbGroup g;
    g.Object("se_44_3_0", {{-1000, -1000, 1000, 1000}});
    const TestData::Bytes rcb = TestData::RcbFile({g});
    TestData::MapResidentRoom(0, 7, {{}, {}, {}, rcb}, 0x01400000);
    ASSERT_EQ(RcbInit(0, 0, MapLoadGetAreaData(7, 3), uint32_t(rcb.size())), 0);
    MapAreaNoSet(7);
    foot_se_exist = uint64_t(1) << 44;

    TestSystemHeapEnsure();
    EffParticleCut(-1, -1);
    interp->Command3(1);
    const auto dust = [] { return EffKind1DListC.count; };
    ASSERT_EQ(dust(), 1);
    const auto& w = *static_cast<const EFF_PARTICLE_CTRL*>(SingleLinkListCellBodyPtr(EffKind1DListC.head));
    EXPECT_FLOAT_EQ(w.origin[0], foot[0]);
    EXPECT_FLOAT_EQ(w.origin[1], foot[1]);

    interp->Command3(2);  // a step by file: no particle
    EXPECT_EQ(dust(), 1);

    // Above 5, or without a current character, nothing.
    interp->Command3(6);
    interp->Command3(-1);
    ingame_wrk.plyr = nullptr;
    interp->Command3(0);
    EXPECT_EQ(dust(), 1);
    EffParticleCut(-1, -1);
}

TEST_F(CharModelTest, GhostBonesAreCopiedEachFrameAndReadFromTheCopy) {
    ENE_WRK ghost{};
    ghost.pos[0] = 10.0f;
    ghost.pos[3] = 1.0f;
    Enemy enemy(&ghost);
    Build(enemy, 0);
    float out[4] = {9, 9, 9, 9};
    float origin[4] = {0, 0, 0, 1};
    enemy.GetCoordPos(out, 3, origin);  // nothing saved yet
    EXPECT_EQ(out[0], 9.0f);
    enemy.UpdateMatrix();
    EXPECT_EQ(enemy.GetSavedCount(), 28);
    enemy.GetCoordPos(out, 3, origin);
    EXPECT_FLOAT_EQ(out[0], enemy.Coord()[3].world[3][0]);
    EXPECT_FLOAT_EQ(out[1], enemy.Coord()[3].world[3][1]);
    // The copy keeps the frame it was taken.
    enemy.Coord()[3].world[3][0] = 1234.0f;
    enemy.GetCoordPos(out, 3, origin);
    EXPECT_NE(out[0], 1234.0f);
    out[0] = 9.0f;
    enemy.GetCoordPos(out, 28, origin);  // past the copy
    EXPECT_EQ(out[0], 9.0f);
    enemy.GetCoordAxis(out, 2, 3);
    EXPECT_FLOAT_EQ(out[1], enemy.Coord()[2].world[3][1]);
}

TEST(CharRmdTest, KeysByTruncatedFrameClampedToTheLast) {
    const Bytes file = Pk4(std::vector<Bytes>{RootMotion(10, 10), RootMotion(0, 0), RootMotion(2, 1000)});
    CharRmdData rmd(file.data(), static_cast<uint32_t>(file.size()));
    EXPECT_FLOAT_EQ(rmd.GetMove(0, 0, 12.7f, 1.0f), 9.0f);
    EXPECT_FLOAT_EQ(rmd.GetMove(0, 1, 3.9f, 2.0f), 60.0f);
    EXPECT_FLOAT_EQ(rmd.GetBlendMove(1, 0.5f), 15.0f);  // the unscaled 30
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(rmd.GetMove(1, axis, 0.0f, 1.0f), 0.0f);  // no keys
    // A key count past the entry reads only the keys inside it.
    EXPECT_FLOAT_EQ(rmd.GetMove(2, 2, 50.0f, 1.0f), 100.0f);
    EXPECT_EQ(rmd.GetMove(3, 0, 0.0f, 1.0f), 0.0f);  // no such motion
    EXPECT_EQ(rmd.GetMove(0, 3, 1.0f, 1.0f), 0.0f);  // no such axis

    // Walk groups have fixed moves on axes 1 and 2; axis 0 reads the keys.
    std::vector<Bytes> motions(58, RootMotion(0, 0));
    motions[57] = RootMotion(4, 4);
    const Bytes walk = Pk4(motions);
    CharPlayerRmdData player(walk.data(), static_cast<uint32_t>(walk.size()));
    EXPECT_FLOAT_EQ(player.GetMove(57, 1, 2.0f, 1.5f), 0.2191489f * 1.5f);
    EXPECT_FLOAT_EQ(player.GetMove(57, 2, 2.0f, 1.5f), 0.2191489f * 1.5f);
    EXPECT_FLOAT_EQ(player.GetMove(57, 0, 2.0f, 1.5f), 3.0f);
    EXPECT_FLOAT_EQ(player.GetFixedMove(63, 1), -0.256f);
    EXPECT_FLOAT_EQ(player.GetFixedMove(63, 2), 0.256f);
    EXPECT_FLOAT_EQ(player.GetFixedMove(101, 1), -0.4681818f);
    EXPECT_EQ(player.GetFixedMove(102, 1), 1.0f);
    EXPECT_EQ(player.GetFixedMove(57, 0), 1.0f);
}

TEST_F(CharModelTest, RootMoveFollowsTheFrameTheBlendAndTheAnime) {
    Player player(&plyr_);
    Build(player, 0);
    ModelManager* m = player.GetManager();
    m->PlayMotion(0, 0, 4.0f, 1.0f);
    EXPECT_FLOAT_EQ(player.GetRootMove(1, 0), 40.0f);  // step 1 at frame 4
    m->PlayMotion(1, 5, 6.0f, 2.0f);
    ASSERT_TRUE(player.Bones()->IsBlending());
    EXPECT_FLOAT_EQ(player.GetRootMove(1, 0), 80.0f);  // the last move, 40, times the new step
    EXPECT_FLOAT_EQ(player.GetRootMove(1, 1), 0.0f);   // key 0 of the new motion
    EXPECT_EQ(player.GetRootMove(1, 2), 0.0f);
    player.SetAnime(173);
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(player.GetRootMove(axis, 0), 0.0f);
    EXPECT_FALSE(player.CanRootMove());

    // Walk steps: motion 9 is the third of the group 7-10.
    m->PlayMotion(9, 0, 0.0f, 1.0f);
    EXPECT_EQ(player.GetWalkStep(), 2);
    m->PlayMotion(3, 0, 0.0f, 1.0f);
    EXPECT_EQ(player.GetWalkStep(), 0);
    PLYR_CAMERA_WRK companion{};
    EXPECT_EQ(CharNpcModel(&companion).GetWalkStep(), -1);
}

TEST_F(CharModelTest, IdleFrameFromTheLookPitch) {
    Player player(&plyr_);
    Build(player, 0);
    struct Case {
        float pitch;
        float frame;
    } cases[] = {{0.0f, 4.5f}, {-0.5f, 0.0f}, {0.5f, 9.0f}, {-0.1f, 3.2108449f}};
    for (const Case& c : cases) {
        plyr_.look_pitch = c.pitch;
        EXPECT_NEAR(player.GetIdleFrame(), c.frame, 1e-5f) << c.pitch;
        player.SetIdleFrame();
        EXPECT_NEAR(player.Bones()->GetFrame(), c.frame, 1e-5f) << c.pitch;
        EXPECT_EQ(player.Bones()->GetSpeed(), 0.0f);
    }
    // Not while blending.
    player.GetManager()->PlayMotion(1, 5, 2.0f, 1.0f);
    plyr_.look_pitch = 0.0f;
    player.SetIdleFrame();
    EXPECT_FLOAT_EQ(player.Bones()->GetFrame(), 2.0f);
}

TEST_F(CharModelTest, HeldLightSwitchesOffWithoutTheLightAndFollowsTheLookAnime) {
    Player player(&plyr_);
    // As made: a spot, a light kept off and a point light, each of power 1.
    const GRA3DCHARLIGHTS* made = player.GetLights();
    EXPECT_EQ(made->own.type, G3D_LIGHT_SPOT);
    EXPECT_EQ(made->own.direction[2], 1.0f);
    EXPECT_EQ(made->second.type, G3D_LIGHT_NONE);
    EXPECT_EQ(made->lamp.type, G3D_LIGHT_POINT);
    for (const G3DLIGHT* l : {&made->own, &made->second, &made->lamp}) {
        EXPECT_EQ(G3dLightPower(*l), 1.0f);
        EXPECT_EQ(G3dLightRadius(*l), 0.0f);
        EXPECT_EQ(l->position[3], 1.0f);
    }
    Build(player, 0);
    player.UpdateMatrix();
    player.GetLights()->own.type = G3D_LIGHT_SPOT;
    player.GetLights()->second.type = G3D_LIGHT_POINT;
    player.UpdateLight(1);
    EXPECT_EQ(player.GetLights()->own.type, G3D_LIGHT_NONE);
    EXPECT_EQ(player.GetLights()->second.type, G3D_LIGHT_NONE);
    // The look stick pushed right: each head turn the light runs moves the
    // head yaw by 6 degrees.
    pad_wrk[0].analog[0] = 255;
    pad_wrk[0].analog[1] = 128;
    EXPECT_EQ(plyr_.look_yaw, 0.0f);

    plyr_.flags = 1ull << 15;  // the light is on
    player.SetAnime(161);
    player.UpdateLight(1);
    EXPECT_NEAR(plyr_.look_yaw, 0.10471975f, 1e-6f);
    EXPECT_FLOAT_EQ(player.GetLights()->own.intensity, 1.0f);
    // Power is the far distance, full light to an eighth of it (a half for the
    // point light).
    EXPECT_FLOAT_EQ(G3dLightPower(player.GetLights()->own), 80.8f * 0.9f);
    EXPECT_FLOAT_EQ(G3dLightRadius(player.GetLights()->own), 80.8f * 0.9f / 8.0f);
    EXPECT_EQ(player.GetLights()->lamp.type, G3D_LIGHT_POINT);
    EXPECT_FLOAT_EQ(G3dLightPower(player.GetLights()->lamp), 4.5f);
    EXPECT_FLOAT_EQ(G3dLightRadius(player.GetLights()->lamp), 4.5f / 2.0f);
    CHAR_LIGHT_CREATION* r = player.GetLightCreationData();
    float colour;
    std::memcpy(&colour, &r->data.unused[0], 4);
    EXPECT_FLOAT_EQ(colour, 0.18f);
    EXPECT_EQ(r->cameraLight, 1);  // light on and looking
    EXPECT_FLOAT_EQ(r->data.emulationScale, 0.55f);

    player.SetAnime(0);
    player.UpdateLight(0);
    EXPECT_FLOAT_EQ(player.GetLights()->own.intensity, 0.74f);
    std::memcpy(&colour, &player.GetLightCreationData()->data.unused[0], 4);
    EXPECT_FLOAT_EQ(colour, 0.06f);
    EXPECT_EQ(player.GetLightCreationData()->cameraLight, 0);
    player.SetLightDimming(0);
    player.UpdateLight(0);
    EXPECT_FLOAT_EQ(player.GetLights()->own.intensity, 1.0f);

    // Dream light: lit even with the light off.
    plyr_.flags = 0;
    player.SetDreamLight();
    player.UpdateLight(1);
    EXPECT_FLOAT_EQ(player.GetLights()->own.range, 120.4f * 0.9f);
    EXPECT_NEAR(plyr_.look_yaw, 0.10471975f, 1e-6f);  // no look-at in dream light
    player.ClearDreamLight();
    pad_wrk[0].analog[0] = pad_wrk[0].analog[1] = 128;
    EXPECT_EQ(player.IsDreamLight(), 0);
}

TEST_F(CharModelTest, LightSetTakesTheHeldLightsTheCameraLightAndTheLightning) {
    Player player(&plyr_);
    plyr_.mdl = &player;
    Build(player, 0);
    player.UpdateMatrix();
    float pos[4] = {0, 0, 0, 1};
    EXPECT_EQ(player.SetLightData(pos, player.GetLightCreationData()), nullptr);  // no room light set

    TestData::MapResidentRoom(0, MapAreaNoGet());  // its light banks are cleared
    plyr_.flags = 1ull << 15;
    player.UpdateLight(0);
    GRA3DLIGHTDATA* set = player.SetLightData(pos, player.GetLightCreationData());
    ASSERT_NE(set, nullptr);
    // The held spot and the point light of the model are in the set.
    EXPECT_FLOAT_EQ(set->lights[38].range, 80.8f * 0.9f);
    EXPECT_EQ(set->lights[29].type, G3D_LIGHT_POINT);
    EXPECT_FLOAT_EQ(set->lights[29].range, 4.5f);
    EXPECT_EQ(set->status[2].enabled, 0);   // light on, not looking: no camera light
    EXPECT_EQ(set->status[1].enabled, 0);
    EXPECT_GE(set->ambient[0], 0.9f);

    player.SetAnime(161);
    // A thunder: its first step lights the flash.
    float down[4] = {0.0f, 3.0f, 4.0f, 0.0f}, far[4] = {0.0f, 0.0f, 100.0f, 1.0f};
    EffThunderReq(down, 0, far);
    EffectThunderLightExec();
    ASSERT_EQ(EffThunderIsLightning(), 1);
    set = player.SetLightData(pos, player.GetLightCreationData());
    EXPECT_EQ(set->status[1].enabled, 1);
    EXPECT_FLOAT_EQ(set->lights[1].direction[1], 0.6f) << "the thunder's direction, normalised";
    EXPECT_FLOAT_EQ(set->lights[1].direction[2], 0.8f);
    EXPECT_FLOAT_EQ(set->lights[1].diffuse[2], 1.0f);
    ASSERT_EQ(set->status[2].enabled, 1);
    EXPECT_FLOAT_EQ(set->lights[2].diffuse[0], 0.18f);
    EXPECT_FLOAT_EQ(set->lights[2].direction[2], -gra3dcamGetDirection()[2]);
    plyr_.mdl = nullptr;
}

TEST_F(CharModelTest, EveryKindOfCharacterPreparesItsLightsAndDraws) {
    TestData::MapResidentRoom(0, 3);
    MapAreaNoSet(3);
    plyr_.pos[2] = 20.0f;
    Player player(&plyr_);
    plyr_.mdl = &player;
    PLYR_CAMERA_WRK companion{};
    companion.pos[3] = 1.0f;
    companion.room = -1;
    companion.act.npc = 0;
    Npc npc(&companion);
    ENE_WRK ghost{};
    ghost.pos[3] = 1.0f;
    ghost.mahi_color[0] = 0.5f;
    Enemy enemy(&ghost);
    CAT_WRK cat{};
    cat.pos[3] = 1.0f;
    cat.room = -1;
    Cat first(&cat, 0), second(&cat, 1);
    cat.model[0] = &first;
    cat.model[1] = &second;
    Build(player, 0);
    Build(npc, 1);
    Build(enemy, 10);
    Build(first, 12);
    Build(second, 12);
    GameModel* models[] = {&player, &npc, &enemy, &first, &second};
    for (GameModel* m : models) {
        m->UpdateMatrix();
        m->DrawMdl();
        m->Draw();
    }
    // The cat's set is brightened and lit from the camera in grey.
    GRA3DLIGHTDATA installed;
    gra3dGetLightData(&installed);
    EXPECT_FLOAT_EQ(installed.lights[2].diffuse[0], 0.25f);
    // The companion's light set is its own, for the player's room, lit
    // from the camera in companion 0's grey.
    GRA3DLIGHTDATA lit;
    npc.DrawMdl();
    gra3dGetLightData(&lit);
    EXPECT_EQ(lit.status[2].enabled, 1);
    EXPECT_FLOAT_EQ(lit.lights[2].diffuse[0], 0.21f);
    plyr_.mdl = nullptr;
}

TEST_F(CharModelTest, PlayerBoundsReachTheHeadAndWidenInPhase34) {
    Player player(&plyr_);
    Build(player, 0);
    player.UpdateMatrix();
    float p[4], q[4];
    ASSERT_TRUE(player.GetJointPos(27, p));
    ASSERT_TRUE(player.GetJointPos(2, q));
    const float d = std::hypot(p[0] - q[0], p[2] - q[2]);
    ASSERT_GT(d, char_bounds_default.max[2]);
    CHAR_BOUNDS b;
    player.GetBoundsDraw(&char_bounds_default, &b);
    EXPECT_FLOAT_EQ(b.max[2], d + 2.0f);
    EXPECT_FLOAT_EQ(b.min[0], char_bounds_default.min[0]);

    const int16_t was = GetGPhaseCtrl()->current;
    GetGPhaseCtrl()->current = 34;
    player.GetBoundsDraw(&char_bounds_default, &b);
    GetGPhaseCtrl()->current = was;
    EXPECT_FLOAT_EQ(b.max[2], d + 12.0f);
    EXPECT_FLOAT_EQ(b.min[0], char_bounds_default.min[0] - 5.0f);
    EXPECT_FLOAT_EQ(b.max[0], char_bounds_default.max[0] + 5.0f);
}

TEST_F(CharModelTest, FootIkTargetsTheFloorOrTheCharactersHeight) {
    Player player(&plyr_);
    Build(player, 0);
    player.UpdateMatrix();
    // The player's room with a floor at world height y everywhere near.
    uint32_t at = 0x1300000;
    auto floor = [&](float y) {
        TestData::HeightSpec s = TestData::HeightSpec::Grid({-100, 100}, {-100, 100});
        s.FloorSquare(-100, -100, 100, 100, -y);
        TestData::MapResidentRoom(0, MapAreaNoGet(), {{}, {}, TestData::HeightFile(s)}, at);
        at += 0x10000;
    };

    // The floor under a foot as the feet read it (within 2 of the foot).
    auto floorUnder = [&] {
        float foot[4], out[4];
        player.GetJointPos(CHAR_JOINT_FOOT_A, foot);
        EXPECT_EQ(MapAreaGetHeight(out, foot, GetPlyrAreaNo(), 1), 1);
        return out[1];
    };

    // A floor 1 below the first foot, the character 5 above the floor its
    // feet read: the first foot aims 2.07 above it.
    float foot[4];
    player.GetJointPos(CHAR_JOINT_FOOT_A, foot);
    floor(foot[1] + 1.0f);
    plyr_.pos[1] = -5.0f;
    player.FootIk();
    EXPECT_TRUE(player.IsFootIkStarted());
    EXPECT_FLOAT_EQ(player.GetFootHeight(0), foot[1] + 1.0f - 2.07f);

    // Then the floor is followed 0.3 of the way each frame.
    const float was = player.GetFootHeight(0);
    const float under = floorUnder();
    player.FootIk();
    EXPECT_FLOAT_EQ(player.GetFootHeight(0), was + (under - 2.07f - was) * 0.3f);

    // The character's own height beyond 5 of the floor: the feet aim at it,
    // a jump of more than 5 that skips a frame and starts again.
    plyr_.pos[1] = -12.0f;
    player.FootIk();
    EXPECT_FALSE(player.IsFootIkStarted());
    player.FootIk();
    EXPECT_TRUE(player.IsFootIkStarted());
    EXPECT_FLOAT_EQ(player.GetFootHeight(0), -14.07f);

    // Some animes leave the feet alone.
    player.SetAnime(161);
    player.FootIk();
    EXPECT_FALSE(player.IsFootIkStarted());
}

// Look-at: a watch parameter record with wide limits.
CHAR_WATCH_PRM Watch(float x, float y, float z) {
    CHAR_WATCH_PRM p{};
    p.target[0] = x, p.target[1] = y, p.target[2] = z, p.target[3] = 1.0f;
    p.eyeRate = p.headRate = p.bodyRate = 4.0f;
    p.eyeYawA = p.eyeYawB = p.eyePitchUp = p.eyePitchDown = 1.0f;
    p.headYaw = p.headPitchDown = p.headPitchUp = p.bodyLimit = 1.0f;
    return p;
}

TEST_F(CharModelTest, WatchControlRelaxesByAFractionAndKeepsTheEyesTogether) {
    PLYR_CAMERA_WRK companion{};
    companion.pos[3] = 1.0f;
    Npc npc(&companion);
    Build(npc, 0);
    npc.UpdateMatrix();
    CharWatchControl* w = npc.GetWatchControl();
    const CHAR_WATCH_PRM prm = Watch(20.0f, 0.0f, 50.0f);
    w->Update(&prm);
    EXPECT_NE(w->body, 0.0f);
    EXPECT_NE(w->headYaw, 0.0f);
    // Both eyes look the same way (the mean, when they disagreed).
    EXPECT_EQ(std::signbit(w->eyeYaw[0]), std::signbit(w->eyeYaw[1]));

    w->state = CharWatchControl::STATE_RELAX;
    const float body = w->body, head = w->headYaw, eye = w->eyeYaw[0];
    npc.UpdateMatrix();
    w->Update(&prm);
    EXPECT_FLOAT_EQ(w->body, body * 0.75f);
    EXPECT_FLOAT_EQ(w->headYaw, head * 0.75f);
    EXPECT_FLOAT_EQ(w->eyeYaw[0], eye * 0.75f);

    EXPECT_EQ(w->IsInRange(&prm, 5.0f), 1);  // relaxing
    w->state = CharWatchControl::STATE_TRACK;
    EXPECT_EQ(w->IsInRange(&prm, 1.2566371f), 0);
    EXPECT_EQ(w->IsInRange(&prm, -1.25f), 1);
}

TEST_F(CharModelTest, WatchControlStopsWhereTheKindHasNoJoint) {
    PLYR_CAMERA_WRK companion{};
    companion.pos[3] = 1.0f;
    const CHAR_WATCH_PRM prm = Watch(20.0f, -10.0f, 50.0f);
    {
        Npc noEyes(&companion);  // kind 10: body and head, no eyes
        Build(noEyes, 10);
        noEyes.UpdateMatrix();
        noEyes.GetWatchControl()->Update(&prm);
        EXPECT_NE(noEyes.GetWatchControl()->headYaw, 0.0f);
        EXPECT_EQ(noEyes.GetWatchControl()->eyeYaw[0], 0.0f);
    }
    {
        Npc noBody(&companion);  // kind 42: no body joint
        Build(noBody, 42);
        noBody.UpdateMatrix();
        noBody.GetWatchControl()->Update(&prm);
        EXPECT_EQ(noBody.GetWatchControl()->body, 0.0f);
        EXPECT_EQ(noBody.GetWatchControl()->headYaw, 0.0f);
        EXPECT_EQ(noBody.GetWatchControl()->IsInRange(&prm, 0.0f), 0);  // no slot 27
    }
    EXPECT_FLOAT_EQ(CharClampf(-3.0f, -1.0f, 2.0f), -1.0f);
    EXPECT_FLOAT_EQ(CharClampf(3.0f, -1.0f, 2.0f), 2.0f);
}

}  // namespace
