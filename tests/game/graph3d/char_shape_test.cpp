// Face and hand shapes of the playable characters: the state changes and
// the shape operations they make, the next-state choices and the blink.
#include "game/graph3d/char_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/graph3d/char_model.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "vantor/vantor_rand.h"

namespace {

// Writes down the shape operations it is asked for: "+s" start, "<s"
// reverse, "-s" stop.
class RecManager : public ModelManager {
public:
    // The recorder works without a model: both base arguments are null, and the two overrides
    // below answer from the log alone.
    RecManager() : ModelManager(nullptr, nullptr) {}
    // The "<" mark needs both reverse and autoStop; a reverse play without autoStop is logged as
    // "+". PlayShape(3, 0, 1, 1, ...) gives "<3", PlayShape(3, 0, 0, 1, ...) gives "+3". The
    // second argument and both floats leave no trace in the log.
    void PlayShape(int s, int, int autoStop, int reverse, float, float) override {
        log.push_back((reverse != 0 && autoStop != 0 ? "<" : "+") + std::to_string(s));
    }
    void StopShape(int s) override { log.push_back("-" + std::to_string(s)); }
    // Hands over the log and leaves an empty one, so each expectation sees just the operations
    // made since the previous Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

// A player model wired by hand to the recorder, a character kind and a table of empty anime
// scripts. It borrows the recorder from the fixture.
class TestPlayer : public CharPlayerModel {
public:
    TestPlayer(PLYR_WRK* w, ModelManager* m, int kind) : CharPlayerModel(w) {
        manager_ = m;
        kind_ = static_cast<int16_t>(kind);
        anime_ = new AnimeCodeManagerGame();
        anime_->table = kScripts;
        // Must match the length of kScripts: numbers 0 to 3 can be started, and StartAnime(3)
        // below uses the last one.
        anime_->table_size = 4;
    }
    static constexpr uint16_t kEmpty[] = {0};
    static constexpr const uint16_t* kScripts[] = {kEmpty, kEmpty, kEmpty, kEmpty};
    // The base destructor runs after this body and finds a null manager, so it can't reach the
    // recorder, which the fixture owns.
    ~TestPlayer() override { manager_ = nullptr; }
    // Writes the current number directly without starting a script. That is how a test can pose
    // anime 4 although the table ends at 3.
    void SetAnime(int n) { anime_->current = n; }
};

using Log = std::vector<std::string>;

// The shape code reads the player's work, the world number and the talk states from globals. The
// fixture points those globals at its own plyr_ and gives each test the same start: world 1,
// nobody talking, mode and flags cleared.
class CharShapeTest : public testing::Test {
protected:
    void SetUp() override {
        plyr_ = PLYR_WRK{};
        ingame_wrk.plyr = &plyr_;
        ingame_wrk.world = 1;
        plyr_camera.wrk[0].talk = plyr_camera.wrk[1].talk = 0;
    }
    void TearDown() override {
        // The global points into this fixture, which is destroyed after the test, so the pointer
        // must not outlive it.
        ingame_wrk.plyr = nullptr;
        plyr_camera.wrk[0].talk = plyr_camera.wrk[1].talk = 0;
    }
    PLYR_WRK plyr_{};
    RecManager rec_;
};

// CreateShapes puts the face controller at index 1 and the hand controller at index 2 into their
// defaults. The second call logs no "-0" or "-7": it begins anew instead of leaving the old
// states.
TEST_F(CharShapeTest, ControllersStartInTheirDefaultStates) {
    TestPlayer p(&plyr_, &rec_, 4);  // shape character 1
    EXPECT_EQ(p.GetShapeChr(), 1);
    p.CreateShapes();
    EXPECT_EQ(rec_.Take(), (Log{"+0", "+7"}));  // real-world face, light hand
    ingame_wrk.world = 2;
    p.CreateShapes();
    EXPECT_EQ(rec_.Take(), (Log{"+6", "+7"}));
    EXPECT_EQ(p.GetShape(1)->GetKind(), CHAR_SHAPE_FACE_DREAM);
}

// SetStatus decides by the kind, not by the state object. One shared instance serves several
// kinds, so comparing the object pointers would miss the change from the status face to the
// anime-37 face.
TEST_F(CharShapeTest, TheSameKindChangesNothing) {
    TestPlayer p(&plyr_, &rec_, 0);
    CharPlayerShape s(&p);
    s.SetStatus(CharPlayerShapeSpecialFace::Instance(), CHAR_SHAPE_FACE_STATUS);
    EXPECT_EQ(rec_.Take(), (Log{"+3"}));
    s.SetStatus(CharPlayerShapeSpecialFace::Instance(), CHAR_SHAPE_FACE_STATUS);
    EXPECT_TRUE(rec_.Take().empty());
    // Another kind of the same state object leaves and enters.
    s.SetStatus(CharPlayerShapeSpecialFace::Instance(), CHAR_SHAPE_FACE_ANIME37);
    EXPECT_EQ(rec_.Take(), (Log{"-3", "+25"}));
}

// How a special face ends depends on its kind, and the leave operation comes before the enter
// operation. For this character the status face is shape 2 and the anime-4 face shape 3.
TEST_F(CharShapeTest, SpecialFacesStopOrPlayBackIntoTheDefaultFace) {
    TestPlayer p(&plyr_, &rec_, 1);
    CharPlayerShape s(&p);
    s.SetStatus(CharPlayerShapeSpecialFace::Instance(), CHAR_SHAPE_FACE_STATUS);
    s.SetStatus(CharPlayerShapeDefaultRealFace::Instance(), CHAR_SHAPE_FACE_REAL);
    EXPECT_EQ(rec_.Take(), (Log{"+2", "-2", "+0"}));  // the status face stops at once
    s.SetStatus(CharPlayerShapeSpecialFace::Instance(), CHAR_SHAPE_FACE_ANIME4);
    s.SetStatus(CharPlayerShapeDefaultDreamFace::Instance(), CHAR_SHAPE_FACE_DREAM);
    EXPECT_EQ(rec_.Take(), (Log{"-0", "+3", "<3", "+6"}));  // the anime-4 face plays back

    // Character 2 has no default or speaking faces: nothing to start or stop.
    TestPlayer q(&plyr_, &rec_, 2);
    CharPlayerShape t(&q);
    t.SetStatus(CharPlayerShapeDefaultRealFace::Instance(), CHAR_SHAPE_FACE_REAL);
    t.SetStatus(CharPlayerShapeSpecialFace::Instance(), CHAR_SHAPE_FACE_SPEAK);
    t.SetStatus(CharPlayerShapeDefaultDreamFace::Instance(), CHAR_SHAPE_FACE_DREAM);
    EXPECT_TRUE(rec_.Take().empty());
}

// A hand state looks at its successor when it is left. Light to damage stops shape 7 at once,
// while damage to light plays 21 and 22 back before 7 starts.
TEST_F(CharShapeTest, HandsStartStopAndPlayBackByTheNextState) {
    TestPlayer p(&plyr_, &rec_, 1);
    CharPlayerShape s(&p);
    s.SetStatus(CharPlayerShapeLightHand::Instance(), CHAR_SHAPE_HAND_LIGHT);
    s.SetStatus(CharPlayerShapeDamageHand::Instance(), CHAR_SHAPE_HAND_DAMAGE);
    EXPECT_EQ(rec_.Take(), (Log{"+7", "-7", "+21", "+22"}));
    s.SetStatus(CharPlayerShapeLightHand::Instance(), CHAR_SHAPE_HAND_LIGHT);
    EXPECT_EQ(rec_.Take(), (Log{"<21", "<22", "+7"}));
    s.SetStatus(CharPlayerShapeCameraHand::Instance(), CHAR_SHAPE_HAND_CAMERA);
    s.SetStatus(CharPlayerShapeDamageHand::Instance(), CHAR_SHAPE_HAND_DAMAGE);
    // Damage to ladder stops 21 and 22 without playing them back. Neither entering the ladder
    // state nor going on to the door state logs an operation for this character, so the list ends
    // there.
    s.SetStatus(CharPlayerShapeLadderHand::Instance(), CHAR_SHAPE_HAND_LADDER);
    s.SetStatus(CharPlayerShapeDoorHand::Instance(), CHAR_SHAPE_HAND_DOOR);
    EXPECT_EQ(rec_.Take(), (Log{"<7", "+20", "<20", "+21", "+22", "-21", "-22"}));
}

// GetNextKind takes a character number and an anime number and reads the rest from the globals, so
// each row must set up mode, talk and world, or mode and flags, before the call.
TEST_F(CharShapeTest, NextStatesComeFromTheAnimeAndTheCharactersWork) {
    TestPlayer p(&plyr_, &rec_, 0);
    CharPlayerShapeStatusFace face;
    struct FaceCase {
        int anime;
        uint8_t status;
        int speaking;
        uint8_t world;
        // The rows show the precedence: anime 4 beats mode 2, mode 2 beats speaking, and anime 37
        // beats speaking. With none of these the world decides: 1 gives the real face, 0 the dream
        // face. Mode 5 has no face of its own.
        int kind;
    } faces[] = {
        {4, 2, 1, 1, 4}, {0, 2, 1, 1, 3}, {37, 0, 1, 1, 5}, {0, 0, 1, 1, 6}, {0, 5, 0, 1, 1}, {0, 0, 0, 0, 2},
    };
    for (const FaceCase& c : faces) {
        plyr_.mode = c.status;
        plyr_camera.wrk[1].talk = c.speaking != 0 ? 2 : 0;  // companion 1 speaking
        ingame_wrk.world = c.world;
        EXPECT_EQ(face.GetNextKind(0, c.anime), c.kind) << c.anime << " " << int(c.status);
    }
    // Character 1 is asked while entry 0 talks, the mirror image of the speaking row above, and
    // still gets the real-world face.
    plyr_camera.wrk[0].talk = 2;
    ingame_wrk.world = 1;
    plyr_.mode = 0;
    EXPECT_EQ(face.GetNextKind(1, 0), 1);  // only character 0 has the speaking face

    CharPlayerShapeStatusHand hand;
    struct HandCase {
        uint8_t status;
        uint64_t flags;
        // Modes 3 and 5 win even with every flag set. Below them bit 22 is tried together with bit
        // 3, and bit 23 together with bit 15; bit 15 counts when it stands alone, and no flag at
        // all gives the light hand, 7.
        int kind;
    } hands[] = {
        {3, ~0ull, 9}, {5, ~0ull, 10}, {0, 1ull << 3 | 1ull << 22, 11}, {0, 1ull << 23 | 1ull << 15, 12},
        {0, 1ull << 15, 8}, {0, 0, 7},
    };
    for (const HandCase& c : hands) {
        plyr_.mode = c.status;
        plyr_.flags = c.flags;
        EXPECT_EQ(hand.GetNextKind(0, 0), c.kind) << int(c.status);
    }

    // One step of the controllers follows.
    p.CreateShapes();
    // Throws away the start operations of the default states.
    rec_.Take();
    p.SetAnime(4);
    plyr_.mode = 0;
    plyr_.flags = 1ull << 22;
    // One call moves both controllers: the face follows the anime number, the hand follows bit 22
    // of the flags.
    p.UpdateShapes();
    EXPECT_EQ(p.GetShape(1)->GetKind(), CHAR_SHAPE_FACE_ANIME4);
    EXPECT_EQ(p.GetShape(2)->GetKind(), CHAR_SHAPE_HAND_CAMERA);
}

// StartAnime stops a fixed list of shapes that depends on the character kind, in rising order,
// whether or not they were playing: no shape has been started here. Kind 5 has an empty list.
TEST_F(CharShapeTest, StartingAnAnimeStopsTheKindsShapes) {
    struct Case {
        int kind;
        Log stops;
    } cases[] = {
        {0, {"-2", "-9", "-10", "-11", "-12", "-13", "-14", "-15", "-16", "-17", "-18", "-19", "-20"}},
        {4, {"-8", "-9", "-10", "-11", "-12", "-13", "-14", "-15", "-16", "-17", "-18", "-19"}},
        {2, {"-1", "-2", "-3", "-9", "-10", "-11", "-12", "-13", "-14", "-15", "-16", "-17", "-18", "-19", "-20"}},
        {5, {}},
    };
    for (const Case& c : cases) {
        TestPlayer p(&plyr_, &rec_, c.kind);
        p.StartAnime(3, 0, 0, 0, 0.0f, 1.0f);
        EXPECT_EQ(rec_.Take(), c.stops) << c.kind;
        EXPECT_EQ(p.GetAnimeNo(), 3);
    }
}

TEST_F(CharShapeTest, BlinksWaitNinetyFramesAndNeverWhileHurt) {
    // A fixed seed makes the random waits, and so the number of blinks, the same on every run.
    Vantor_SRand(12345);
    TestPlayer p(&plyr_, &rec_, 0);
    CharPlayerShapeMepati blink(&p);
    int last = 0, blinks = 0;
    for (int frame = 1; frame <= 3000; ++frame) {
        blink.Update();
        if (rec_.Take().empty()) continue;
        // last begins at 0, so the first blink is held to the 90-frame wait as well.
        EXPECT_GE(frame - last, 90) << frame;
        last = frame;
        ++blinks;
    }
    // At most 33 blinks fit into 3000 frames at 90 frames apart; the lower bound catches a blink
    // that hardly ever comes.
    EXPECT_GT(blinks, 5);

    plyr_.mode = 2;
    for (int frame = 0; frame < 2000; ++frame) blink.Update();
    EXPECT_TRUE(rec_.Take().empty());
    // While mode 2 suppresses the blink the counter stops at 90 instead of running on, so the wait
    // is already over when the mode clears.
    EXPECT_EQ(blink.GetCounter(), 90);
    plyr_.mode = 0;
    int frames = 0;
    // Looks at the log without taking it, so the blink stays there for the check below. The frame
    // limit ends the loop if no blink comes.
    while (rec_.log.empty() && frames < 5000) {
        blink.Update();
        ++frames;
    }
    EXPECT_EQ(rec_.Take(), (Log{"+1"}));
    EXPECT_EQ(blink.GetCounter(), 0);

    // A counter run past its range starts again from 0.
    blink.SetCounter(32767);
    blink.Update();
    EXPECT_EQ(blink.GetCounter(), 0);
}

}  // namespace
