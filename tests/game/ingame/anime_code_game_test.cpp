// The game's animation-code player: motion starts from frame words, the
// frame a motion resumes at after a blend, shape commands and step flags.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/ingame/anime_code_game.h"
#include "game/system/sys_wrk.h"
#include "support/model_writer.h"
#include "support/sgd_writer.h"
#include "vantor/vantor_memory.h"

namespace anime_code_game_testCases {

using namespace TestData;

// Runs the animation-code player over a real model with two still motions of 150 and 20 frames,
// and over a manager that only records shape calls. The builder yields the model manager, the
// interpreter turns 16-bit words into calls on it, and the code manager holds the table, clock,
// speed and flags the interpreter works with. Tests start a script, call Pose to let motion time
// pass, then step and read the bone motion back. Motion time moves in Pose, not in Step, so a
// script waits until a pose has carried its motion to the end.
constexpr uint32_t kPackAt = 0x1000000;
constexpr uint32_t kMotionAt = 0x1100000;

// Two bones, the second a child of the first, with the same pose in every key. Nothing moves, so
// only the key count matters: the player reports it as the length of the motion.
Bytes Still(int keys) {
    BmdSpec s;
    s.keys = keys;
    s.parents = {-1, 0};
    for (int k = 0; k < keys; ++k) {
        s.rot.push_back({Vec4{0, 0, 0, 1}, Vec4{0, 0, 0, 1}});
        s.trans.push_back({Vec4{0, 0, 0, 1}, Vec4{0, 2, 0, 1}});
    }
    return Bmd(s);
}

// The operation sits from bit 11 up, so 2048 is operation 1 and the low bits carry the motion
// number: motion 1 gives 2049.
constexpr uint16_t FrameWord(int motion) { return static_cast<uint16_t>(2048 | motion); }
// Command word of an operation with layout and fields.
constexpr uint16_t Cmd(int op, int layout, int fields) { return static_cast<uint16_t>(op << 11 | layout << 9 | fields); }

// Records the shape requests of the interpreter.
class ShapeRecorder : public ModelManager {
public:
    ShapeRecorder() : ModelManager(nullptr, nullptr) {}
    struct Call {
        int shape, a, b, c;
        float frame, speed;
        bool operator==(const Call&) const = default;
    };
    void PlayShape(int shape, int a, int b, int c, float frame, float speed) override {
        calls.push_back({shape, a, b, c, frame, speed});
    }
    // Packs both arguments into one number for comparison: shape 3 with loop 1 is stored as 31.
    void SetShapeLoop(int shape, int loop) override { loops.push_back(shape * 10 + loop); }
    std::vector<Call> calls;
    std::vector<int> loops;
};

class AnimeCodeGame : public testing::Test {
protected:
    void SetUp() override {
        model_collision_set.Init();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        // The cleared 0x200000 bytes also cover the motion pack, which begins 0x100000 above the
        // model pack.
        std::memset(Vantor_GetHostPointer(kPackAt), 0, 0x200000);
        const Bytes package = LinePackage();
        pack_ = PlaceBytes(kPackAt, package);
        const Bytes motions = Pk4(std::vector<Bytes>{Still(150), Still(20)});
        void* motion = PlaceBytes(kMotionAt, motions);
        builder_ = std::make_unique<MotionModelBuilder>(&pack_, static_cast<uint32_t>(package.size()), motion,
                                                        static_cast<uint32_t>(motions.size()), nullptr, 0u);
        ModelDirector(builder_.get()).Construct();
        interp_ = std::make_unique<AnimeCodeInterpretorGame>(Manager(), &anime_);
        anime_.interp = interp_.get();
    }
    ModelManager* Manager() { return builder_->GetResult(); }
    BmdMotion* Bones() { return builder_->GetBoneMotion(); }
    void Pose() {
        float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        Manager()->SetMatrix(world);
    }
    // Ends a blend of `length` frames that overshoots its end by `over`.
    void BlendOver(int length, float over) {
        // The speed spans the whole blend plus the overshoot, so a single pose crosses it: length
        // 1 and over 4 play at speed 5 and leave an overflow of 4.
        Manager()->PlayMotion(1, length, 0.0f, static_cast<float>(length) + over);
        Pose();
        ASSERT_FALSE(Bones()->IsBlending());
        ASSERT_FLOAT_EQ(Bones()->GetBlendOverflow(), over);
    }

    void* pack_ = nullptr;
    std::unique_ptr<MotionModelBuilder> builder_;
    AnimeCodeManagerGame anime_;
    // Declared last and so destroyed first, while the model manager and anime_ it was given
    // pointers to still exist.
    std::unique_ptr<AnimeCodeInterpretorGame> interp_;
};

TEST_F(AnimeCodeGame, AFrameWordResumesAtTheBlendOverflowLessTheBlendWithinTheMotion) {
    struct Row {
        float over;
        int blend;
        float frame;
    } rows[] = {{4.0f, 10, 0.0f}, {200.0f, 10, 150.0f}, {30.0f, 10, 20.0f}};
    // The expected frame is overflow less blend, held between 0 and 150: 4 - 10 gives 0, 200 - 10
    // gives 150, and 30 - 10 gives 20.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.over);
        BlendOver(1, r.over);
        anime_.blend = r.blend;
        // Differs from every expected frame, so a start that used the clock would fail the check.
        anime_.clock = 7.0f;
        anime_.speed = 1.0f;
        const uint16_t word = FrameWord(0);
        interp_->Frame(&word);
        EXPECT_EQ(Bones()->GetMotionNo(), 0);
        EXPECT_EQ(Bones()->GetBlendLength(), r.blend);
        EXPECT_FLOAT_EQ(Bones()->GetFrame(), r.frame);
        EXPECT_EQ(Bones()->GetMotionYaw(), 0.0f);
    }
}

TEST_F(AnimeCodeGame, StartKeepsTheClockForTheMotionWithTheYawFlagAndClearsTheFlagAfter) {
    const uint16_t script[] = {FrameWord(1), FrameWord(0), 0};
    const uint16_t* table[] = {script};
    anime_.table = table;
    anime_.table_size = 1;
    // The third argument is the word to begin at and the fourth the yaw flag, which reads 0 again
    // once the start is done.
    anime_.Start(0, 0, 0, 1, 5.0f, 2.0f);
    EXPECT_EQ(anime_.current, 0);
    EXPECT_EQ(anime_.start_yaw, 0);
    EXPECT_EQ(Bones()->GetMotionNo(), 1);
    EXPECT_FLOAT_EQ(Bones()->GetFrame(), 5.0f);  // the clock, not the overflow rule
    EXPECT_FLOAT_EQ(Bones()->GetSpeed(), 2.0f);

    // Without the flag the motion starts where the overflow rule puts it.
    anime_.Start(0, 0, 1, 0, 5.0f, 2.0f);
    EXPECT_EQ(Bones()->GetMotionNo(), 0);
    EXPECT_FLOAT_EQ(Bones()->GetFrame(), 0.0f);

    // Adds the speed to the clock: 5 + 2 = 7.
    anime_.Advance();
    EXPECT_FLOAT_EQ(anime_.clock, 7.0f);
    EXPECT_EQ(interp_->Query(&script[0]), 20);
    EXPECT_EQ(interp_->Query(&script[1]), 150);
}

TEST_F(AnimeCodeGame, CommandFiveFlagsHoldUntilTheNextStepAndFlagsAboveThreeAreIgnored) {
    // Layout 0 gives the flag number directly, layout 1 keeps it above the low four bits. So 3 <<
    // 4 | 9 raises flag 3, and to 1 rather than 9, while 4 and 300 lie past the last flag. Start
    // runs all four commands on its way to the first frame word.
    const uint16_t script[] = {Cmd(5, 0, 2), Cmd(5, 1, 3 << 4 | 9), Cmd(5, 0, 4), Cmd(5, 0, 300), FrameWord(1),
                               FrameWord(1), 0};
    const uint16_t* table[] = {script};
    anime_.table = table;
    anime_.table_size = 1;
    anime_.Start(0, 0, 0, 0, 0.0f, 1.0f);
    EXPECT_EQ(anime_.flags[0], 0);
    EXPECT_EQ(anime_.flags[1], 0);
    EXPECT_EQ(anime_.flags[2], 1);
    EXPECT_EQ(anime_.flags[3], 1);

    EXPECT_EQ(anime_.Step(), 0);  // the motion still plays
    for (int32_t f : anime_.flags) EXPECT_EQ(f, 0);
}

TEST_F(AnimeCodeGame, AStepWaitsForTheMotionAndALoopEndRestartsTheClock) {
    const uint16_t script[] = {SCR_OP_LOOP_START, FrameWord(1), SCR_OP_LOOP_END, 0};
    const uint16_t* table[] = {script};
    anime_.table = table;
    anime_.table_size = 1;
    anime_.Start(0, 0, 0, 0, 0.0f, 30.0f);
    // A marker value: it must survive a step that waits and become 0 on the one that loops.
    anime_.clock = 12.0f;
    EXPECT_EQ(anime_.Step(), 0);  // the motion has not played yet
    EXPECT_EQ(anime_.clock, 12.0f);
    Pose();  // 30 frames pass: the 20-frame motion ends
    EXPECT_EQ(anime_.Step(), 1);
    EXPECT_EQ(anime_.clock, 0.0f);
    EXPECT_EQ(anime_.cur.ended, 0);
}

TEST(AnimeCodeGameShapes, ShapeCommandsPlayByTypeAndStillTypesLoop) {
    ShapeRecorder rec;
    AnimeCodeManagerGame anime;
    anime.speed = 1.5f;
    AnimeCodeInterpretorGame interp(&rec, &anime);
    // With layout 1 the shape is above the low four bits and the type in them, so 3 << 4 | 4 is
    // shape 3, type 4. Layout 0 plays its shape as type 0.
    const uint16_t words[] = {Cmd(2, 0, 7),          Cmd(2, 1, 3 << 4 | 1), Cmd(2, 1, 3 << 4 | 2),
                              Cmd(2, 1, 3 << 4 | 3), Cmd(2, 1, 3 << 4 | 4), Cmd(2, 1, 3 << 4 | 5),
                              Cmd(6, 0, 1)};
    for (const uint16_t& w : words) interp.Command(&w);
    using C = ShapeRecorder::Call;
    // Five plays for seven words: type 5 and operation 6 add none. Types 2 and 3 play at speed 0,
    // the others at the manager's 1.5.
    const std::vector<C> want = {{7, 0, 0, 0, 0.0f, 1.5f},
                                 {3, 0, 0, 1, 0.0f, 1.5f},
                                 {3, 0, 0, 0, 0.0f, 0.0f},
                                 {3, 0, 0, 1, 0.0f, 0.0f},
                                 {3, 1, 0, 0, 0.0f, 1.5f}};
    EXPECT_EQ(rec.calls, want);
    EXPECT_EQ(rec.loops, (std::vector<int>{31, 31}));
}

}  // namespace anime_code_game_testCases
