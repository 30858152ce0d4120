// Shape morphs: weight tracks between frames, rest vertices coming back,
// springs following their bone, records that do not fit staying inert, and
// the capped complaints about values that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion_vertex.h"
#include "game/system/sys_wrk.h"
#include "support/gamedata.h"
#include "support/model_writer.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MotionShapeCases {

namespace {

using namespace TestData;

constexpr uint32_t kPackAt = 0x1000000;
constexpr uint32_t kShapeAt = 0x1100000;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// How often `line` stands in the log so far.
int LogCount(const std::string& line) {
    Vantor_LogFlush();
    const char* path = Vantor_LogPath();
    const std::string text = path != nullptr ? ReadText(path) : std::string();
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// A model of one part with two vertices, (0,0,0) and (1,0,0), and three
// coordinates (root and two bones), with the given shape pack.
class ShapeTest : public testing::Test {
protected:
    void SetUp() override {
        model_collision_set.Init();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        std::memset(Vantor_GetHostPointer(kPackAt), 0, 0x200000);
    }
    void Build(const std::vector<Bytes>& shapes, const std::vector<Bytes>& deltas, uint32_t shapeAt = kShapeAt) {
        builder_.reset();
        const Bytes package = LinePackage();
        const Bytes shp = ShapePack(shapes, deltas);
        pack_ = PlaceBytes(kPackAt, package);
        builder_ = std::make_unique<MotionModelBuilder>(&pack_, static_cast<uint32_t>(package.size()), nullptr, 0,
                                                        PlaceBytes(shapeAt, shp), static_cast<uint32_t>(shp.size()));
        ModelDirector(builder_.get()).Construct();
    }
    void Frame(float move = 0.0f) {
        float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, move, 0, 0, 1};
        builder_->GetResult()->SetMatrix(world);
    }
    float (*Vertices())[4] {
        int n;
        return builder_->GetObject()->GetVertexArray(0, &n);
    }
    ModelManager* Manager() { return builder_->GetResult(); }

    void* pack_ = nullptr;
    std::unique_ptr<MotionModelBuilder> builder_;
};

TEST_F(ShapeTest, WeightTracksMorphFromTheRestVerticesAndStopRestoresThem) {
    // Track weights 0, 1, 0.5 over three frames on a delta moving vertex 1
    // by (2, 4, 0).
    Build({ShapeTracks(0, 3, {{0, {0.0f, 1.0f, 0.5f}}})}, {Delta({{{2, 4, 0}, 1}})});
    ASSERT_EQ(Manager()->GetShapeNum(), 1);
    ASSERT_TRUE(builder_->GetShape(0)->Valid());
    Manager()->PlayShape(0, 0, 0, 0, 0.0f, 1.0f);
    const float expected[] = {1.0f, 3.0f, 2.0f, 2.0f};
    for (float x : expected) {
        Frame();
        EXPECT_FLOAT_EQ(Vertices()[1][0], x);  // the weight of the frame, never summed over frames
        EXPECT_FLOAT_EQ(Vertices()[1][1], (x - 1.0f) * 2.0f);
        EXPECT_FLOAT_EQ(Vertices()[0][0], 0.0f);
    }
    // Without the automatic stop it holds the last frame until stopped;
    // stopping puts the rest vertices back.
    EXPECT_EQ(Manager()->IsShapeEnd(0), 0);
    Manager()->StopShape(0);
    EXPECT_EQ(Manager()->IsShapeEnd(0), 1);
    EXPECT_FLOAT_EQ(Vertices()[1][0], 1.0f);
    EXPECT_FLOAT_EQ(Vertices()[1][1], 0.0f);

    // With it, the update that reaches the last frame stops the shape and
    // restores the rest vertices.
    Manager()->PlayShape(0, 0, 1, 0, 0.0f, 1.0f);
    Frame();
    EXPECT_EQ(Manager()->IsShapeEnd(0), 0);
    Frame();
    EXPECT_EQ(Manager()->IsShapeEnd(0), 1);
    EXPECT_FLOAT_EQ(Vertices()[1][0], 1.0f);

    // Played in reverse from the start it begins on the last frame; a stop
    // by hand restores too.
    Manager()->PlayShape(0, 0, 0, 1, 0.0f, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Vertices()[1][0], 2.0f);
    Manager()->StopShape(0);
    EXPECT_FLOAT_EQ(Vertices()[1][0], 1.0f);
}

TEST_F(ShapeTest, ShapesThatDoNotFitTheModelStayInertAndLeaveTheVertices) {
    const Bytes goodDelta = Delta({{{1, 0, 0}, 1}});
    struct Case {
        const char* what;
        Bytes shape;
        Bytes delta;
    } cases[] = {
        {"vertex number past the array", ShapeTracks(0, 2, {{0, {1, 1}}}), Delta({{{1, 0, 0}, 2}})},
        {"negative vertex number", ShapeTracks(0, 2, {{0, {1, 1}}}), Delta({{{1, 0, 0}, -1}})},
        {"delta record missing", ShapeTracks(0, 2, {{3, {1, 1}}}), goodDelta},
        {"mesh without vertices", ShapeTracks(5, 2, {{0, {1, 1}}}), goodDelta},
        {"negative frame count", ShapeTracks(0, -1, {{0, {1, 1}}}), goodDelta},
        {"spring bone past the table", ShapeSpring(0, 3, {0, -1, -1, -1, -1, -1}, {}, {1, 0, 0}, 1, 0.1f, 0.9f),
         goodDelta},
        {"spring delta with a bad vertex", ShapeSpring(0, 0, {0, -1, -1, -1, -1, -1}, {}, {1, 0, 0}, 1, 0.1f, 0.9f),
         Delta({{{1, 0, 0}, 7}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build({c.shape}, {c.delta});
        ASSERT_EQ(Manager()->GetShapeNum(), 1);
        EXPECT_FALSE(builder_->GetShape(0)->Valid());
        Manager()->PlayShape(0, 1, 0, 0, 0.0f, 1.0f);
        for (int f = 0; f < 3; ++f) Frame();
        EXPECT_FLOAT_EQ(Vertices()[0][0], 0.0f);
        EXPECT_FLOAT_EQ(Vertices()[1][0], 1.0f);
    }
    // A record cut short of its tracks is refused too.
    Bytes cut = ShapeTracks(0, 4, {{0, {1, 1, 1, 1}}});
    cut.resize(24);
    Build({cut}, {goodDelta});
    EXPECT_FALSE(builder_->GetShape(0)->Valid());
    // So is a pack whose delta records lie off their alignment.
    Build({ShapeTracks(0, 2, {{0, {1, 1}}})}, {goodDelta}, kShapeAt + 1);
    EXPECT_FALSE(builder_->GetShape(0)->Valid());
}

TEST_F(ShapeTest, SpringsFollowTheirBoneAndStayInsideTheUnitRange) {
    // Constant pull along +X (delta 0 for positive X) and none on the others.
    Build({ShapeSpring(0, 0, {0, 1, -1, -1, -1, -1}, {0, 0, 0, 1}, {1, 0, 0}, 1.0f, 0.1f, 0.9f)},
          {Delta({{{1, 0, 0}, 1}}), Delta({{{-1, 0, 0}, 0}})});
    auto* spring = dynamic_cast<ShpPhysicsMotion*>(builder_->GetShape(0));
    ASSERT_NE(spring, nullptr);
    ASSERT_TRUE(spring->Valid());
    // Springs play from the start without being asked.
    EXPECT_EQ(Manager()->IsShapeEnd(0), 0);
    for (int f = 0; f < 60; ++f) {
        Frame();
        const float w = spring->Weights()[0];
        ASSERT_GE(w, -1.0f);
        ASSERT_LE(w, 1.0f);
        // Only the delta of the weight's sign is applied, by its size.
        if (w > 0.0f) {
            EXPECT_FLOAT_EQ(Vertices()[1][0], 1.0f + w);
            EXPECT_FLOAT_EQ(Vertices()[0][0], 0.0f);
        } else {
            EXPECT_FLOAT_EQ(Vertices()[0][0], w);
        }
    }
    EXPECT_GT(spring->Weights()[0], 0.0f);
    // A stop by hand does not end a spring.
    Manager()->StopShape(0);
    EXPECT_EQ(Manager()->IsShapeEnd(0), 0);
}

TEST_F(ShapeTest, ValuesThatAreNotFiniteSkipOrResetTheSpringAndAreLoggedEightTimesAtMost) {
    // A bone point that is not finite skips the step.
    Build({ShapeSpring(0, 0, {0, -1, -1, -1, -1, -1}, {0, 0, 0, 1}, {1, 0, 0}, 1.0f, 0.1f, 0.9f)},
          {Delta({{{1, 0, 0}, 1}})});
    const std::string skipped = "shape spring (mesh 0 bone 0): bone point not finite, step skipped";
    const int before = LogCount(skipped);
    for (int f = 0; f < 20; ++f) Frame(kNan);
    EXPECT_EQ(LogCount(skipped) - before, 8);
    EXPECT_EQ(dynamic_cast<ShpPhysicsMotion*>(builder_->GetShape(0))->Weights()[0], 0.0f);
    EXPECT_FLOAT_EQ(Vertices()[1][0], 1.0f);

    // A spring constant that is not finite puts the spring back at rest
    // every frame.
    Build({ShapeSpring(0, 0, {0, -1, -1, -1, -1, -1}, {0, 0, 0, 1}, {1, 0, 0}, 1.0f, kNan, 0.9f)},
          {Delta({{{1, 0, 0}, 1}})});
    const std::string reset = "shape spring (mesh 0 bone 0): not finite, back at rest";
    const int resetBefore = LogCount(reset);
    for (int f = 0; f < 20; ++f) Frame();
    EXPECT_EQ(LogCount(reset) - resetBefore, 8);
}

}  // namespace

}  // namespace MotionShapeCases
