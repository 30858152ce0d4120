// The map put list: registration limits, the draw order of the three
// groups, culling and the light choice around callbacks, bulk removal.
#include "game/map/MapPut.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "game/graph3d/gra3dLight.h"
#include "support/running_phase.h"
#include "game/map/MapDraw.h"
#include "game/map/MapObjWrk.h"
#include "support/graph3d_layer.h"
#include "support/model_writer.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapPutCases {

namespace {

using namespace TestData;

// Tags in the order their puts were drawn. The callback below is a plain function with no fixture
// to reach, so what it notes goes to file-level variables.
std::vector<int> g_drawn;
// The state of light 5 as the last callback saw it, while its put was being drawn; reading the
// light after MapPutDraw would show only what was restored.
int g_light5 = -1;

// The work pointer is an integer tag in disguise: it is cast back to a number and never
// dereferenced.
void Note(MAP_PUT* put, uint32_t) {
    g_drawn.push_back(static_cast<int>(reinterpret_cast<intptr_t>(MapPutGetWork(put))));
    g_light5 = gra3dIsLightEnable(5);
}

class MapPutTest : public testing::Test {
protected:
    void SetUp() override {
        StartGraph3d(0.0f, 0.0f, -100.0f);
        MapPutResetAll();
        MapDrawLightReset();
        g_drawn.clear();
    }
    void TearDown() override {
        MapPutResetAll();
    }

    // A callback put at (0, 0, z) that notes `tag` when drawn.
    MAP_PUT* At(float z, int tag, uint32_t flags = 0) {
        // The put is given the address of this element, so the vector must not reallocate while
        // the put is listed.
        positions_.push_back({0, 0, z, 1});
        MAP_PUT* put = MapPutSetFuncObj(0, Note, positions_.back().data(), flags);
        MapPutSetWork(put, reinterpret_cast<void*>(static_cast<intptr_t>(tag)));
        return put;
    }

    std::vector<std::array<float, 4>> positions_ = std::vector<std::array<float, 4>>();
    // Call this before the first At. Room for 200 covers the largest case here, a full list plus
    // one put, so no push_back moves the positions already handed out.
    void Reserve() { positions_.reserve(200); }
};

TEST_F(MapPutTest, GroupsThenDepthThenRegistrationOrder) {
    Reserve();
    At(50, 1);                         // plain, far
    At(-50, 2);                        // plain, near
    At(50, 3);                         // plain, as far as 1: after it
    MapPutSetFirst(At(-90, 4, MAP_PUT_LAST), -5);
    MapPutSetFirst(At(90, 5, MAP_PUT_LAST), -2);
    MapPutSetFirst(At(-90, 6, MAP_PUT_FIRST), 1);
    MapPutSetFirst(At(90, 7, MAP_PUT_FIRST), 3);
    At(0, 8, MAP_PUT_FIRST | MAP_PUT_LAST);  // the very end
    MapPutDraw(0);
    // The front group comes first, value 3 (tag 7) before 1 (tag 6). The plain puts follow from
    // far to near, with 1 and 3 tied at z 50 and kept as registered. The back group ends the list,
    // -2 (tag 5) before -5 (tag 4), and the put with both flags follows even those.
    EXPECT_EQ(g_drawn, (std::vector<int>{7, 6, 1, 3, 2, 5, 4, 8}));
}

TEST_F(MapPutTest, TheHundredAndFiftyFirstIsRefusedAndDeletesKeepTheOrder) {
    Reserve();
    // All puts share one depth, so the draw order below can come only from the order of
    // registration.
    for (int i = 0; i < MAP_PUT_MAX; ++i) ASSERT_NE(At(0, i), nullptr);
    EXPECT_EQ(MapPutSetFunc(1, Note, 0), nullptr);
    EXPECT_EQ(MapPutSetObj(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0), nullptr);
    // Ids 1 and 2 leave; the rest keep their registration order.
    map_put_list[3].id = 1;
    map_put_list[4].id = 2;
    map_put_list[7].id = 1;
    MapPutDelete(1);
    MapPutDelete(2);
    g_drawn.clear();
    MapPutDraw(0);
    ASSERT_EQ(g_drawn.size(), size_t(MAP_PUT_MAX - 3));
    // Slots 3, 4 and 7 are gone, which leaves tags 0, 1, 2, 5, 6, 8 and so on: index 3 now holds 5
    // and index 5 holds 8.
    EXPECT_EQ(g_drawn[2], 2);
    EXPECT_EQ(g_drawn[3], 5);
    EXPECT_EQ(g_drawn[5], 8);
    // A freed slot is taken again, at the end of the list.
    ASSERT_EQ(At(0, 999), &map_put_list[3]);
    g_drawn.clear();
    MapPutDraw(0);
    // The new put sits in slot 3 yet is drawn last, so ties follow registration and not the slot's
    // place in the array.
    EXPECT_EQ(g_drawn.back(), 999);
}

TEST_F(MapPutTest, HiddenAndStoppedPutsDrawNothing) {
    Reserve();
    MAP_PUT* a = At(0, 1);
    At(0, 2);
    *MapPutGetFlag(a) |= MAP_PUT_HIDE;
    MapPutDraw(0);
    EXPECT_EQ(g_drawn, std::vector<int>{2});
    // The list of tags is not cleared between these draws, so an unchanged {2} means that the draw
    // added nothing.
    MapPutSetDrawStop(1);
    MapPutDraw(0);
    EXPECT_EQ(g_drawn, std::vector<int>{2});
    // Both puts have id 0, so this hides the second one too, and lifting the stop brings nothing
    // back.
    MapPutSetFlg(0, MAP_PUT_HIDE);
    MapPutSetDrawStop(0);
    MapPutDraw(0);
    EXPECT_EQ(g_drawn, std::vector<int>{2});
}

TEST_F(MapPutTest, CulledClothCallbackRunsOnlyInMoviesAndWithoutALightChange) {
    const Bytes pack = MeshPackage({-1, -1, -1, 1}, {1, 1, 1, 1});
    void* at = PlaceBytes(0x1200000, pack);
    MAP_OBJ_MDL model{};
    ASSERT_EQ(model.Build(at, static_cast<uint32_t>(pack.size()), nullptr, 0), MAP_OBJ_MDL_PLAIN);
    static GRA3DLIGHTDATA set{};
    const float behind[4] = {0, 0, -5000, 1}, rot[4] = {}, scale[4] = {1, 1, 1, 1};
    MAP_PUT* put = MapPutSetObj(0, &model, behind, rot, scale, &set, MAP_PUT_LIT_CLOTH);
    ASSERT_NE(put, nullptr);
    MapPutSetDrawFunc(put, Note, 0, 0, 0);
    put->work = reinterpret_cast<void*>(intptr_t{7});
    gra3dLightEnableAll(0);
    // Light 5 is the only one on. If a light choice were made before the callback, Note could see
    // it off.
    gra3dLightEnable(5, 1);
    MapPutDraw(0);
    EXPECT_TRUE(g_drawn.empty()) << "outside the view: dropped";
    // The phase runs for as long as this object lives, here to the end of the test.
    TestPhase::Running movie(89);
    MapPutDraw(0);
    ASSERT_EQ(g_drawn, std::vector<int>{7});
    EXPECT_EQ(put->visible, 0);
    EXPECT_EQ(g_light5, 1) << "no light choice for a culled put";
    // In view the object light set is chosen, and the lights saved before
    // the callback come back after it.
    put->pos = nullptr;
    const float front[4] = {0, 0, 0, 1};
    std::memcpy(put->matrix[3], front, sizeof front);
    g_drawn.clear();
    MapPutDraw(0);
    ASSERT_EQ(g_drawn.front(), 7);
    EXPECT_EQ(put->visible, 1);
    EXPECT_EQ(gra3dIsLightEnable(5), 1);
    // The put refers to the local model, so the list is emptied before the model is released.
    MapPutResetAll();
    model.Release();
}

TEST_F(MapPutTest, PositionsFollowTheirPointers) {
    float pos[4] = {1, 2, 3, 1};
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    MAP_PUT* byPos = MapPutSetFuncObj(0, Note, pos, 0);
    MAP_PUT* byMatrix = MapPutSetFunc(0, Note, 0);
    MapPutSetMatrixPtr(byMatrix, matrix);
    float out[4];
    MapPutGetPos(out, byPos);
    EXPECT_EQ(out[2], 3.0f);
    MapPutGetPos(out, byMatrix);
    EXPECT_EQ(out[0], 7.0f);
    // Neither flag was passed in: registering a callback sets the first, and handing over a matrix
    // pointer adds the second.
    EXPECT_EQ(*MapPutGetFlag(byMatrix), MAP_PUT_FUNC_DRAW | MAP_PUT_MTX_PTR);
    const float p[4] = {4, 5, 6, 1}, r[4] = {0, 1.5707964f, 0, 0}, s[4] = {2, 2, 2, 1};
    MAP_PUT* placed = MapPutSetFuncPos(0, Note, p, r, s, 0);
    MapPutGetPos(out, placed);
    EXPECT_EQ(out[0], 4.0f);
    // The X axis scaled by 2 is (2, 0, 0); a quarter turn about Y takes it to (0, 0, -2), whose
    // last part is element 2.
    EXPECT_NEAR(MapPutGetMatrix(placed)[2], -2.0f, 1e-5f) << "scaled, then turned a quarter about Y";
    EXPECT_EQ(MapPutGetWork(nullptr), nullptr);
    MapPutChangeObj(placed);
    EXPECT_EQ(*MapPutGetFlag(placed) & MAP_PUT_FUNC_DRAW, 0u);
}

}  // namespace

}  // namespace MapPutCases
