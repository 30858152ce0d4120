// The start-point window and its frame entry: the start-up variables, the
// command queue, the follow-ups of a finished warp, and the window's
// sections drawn headless.
#include "port/debug/vantor_warp_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/ingame/ingame_wrk.h"
#include "game/player/cat_ctrl.h"
#include "support/imgui_harness.h"
#include "support/sound_system.h"
#include "tests/port/debug/warp_fixture.h"

namespace VantorWarpWindowCases {

namespace {

using namespace VantorWarp;

class WarpFrame : public WarpTest::Fixture {
protected:
    // Runs after a failed ASSERT too, so the files of one test do not reach the next.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(UserPath(kSnapFolder, false), ec);
        WarpTest::Fixture::TearDown();
    }
    // A snapshot of the running game's layout in the snapshot folder.
    std::string SaveInPlay() {
        InPlay();
        SaveSnapshot();
        const std::string status = Vantor_WarpStatus();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(status.rfind("Saved ", 0), 0u) << status;
        // Drops the six characters of "Saved " and the final full stop: "Saved a.vns." is 12 long,
        // and 5 characters from position 6 give "a.vns".
        return status.substr(6, status.size() - 7);
    }
};

TEST_F(WarpFrame, TheWarpVariableTakesItemsInOrder) {
    struct Case {
        const char* text;
        bool requested;
        int area, world, chapter, spawn_mode, x, z, cat_label;
    };
    // Any item of the form key=value other than cleared asks for a warp, even an unknown key; a
    // bare word does not. A cat row sets the area, but a given x wins the spawn mode in either
    // order. A chapter brings its area and world, and an area given before it is kept. Chapter 99
    // stays as written, to be refused by the request.
    const Case cases[] = {
        {"cleared=2,stop=0", true, 1, 0, 0, 0, 39, 39, 0},
        {"cat=9", true, kCatLabel[5].area, 0, 0, 2, 39, 39, 9},
        {"cat=1,x=5", true, kCatLabel[1].area, 0, 0, 1, 5, 39, 1},
        {"x=5,cat=1", true, kCatLabel[1].area, 0, 0, 1, 5, 39, 1},
        {"chapter=5", true, 47, 1, 5, 0, 39, 39, 0},
        {"area=3,chapter=5", true, 3, 1, 5, 0, 39, 39, 0},
        {"chapter=99", true, 41, 0, 99, 0, 39, 39, 0},
        {"area=zz,nokey", true, 0, 0, 0, 0, 39, 39, 0},
        {"unknown=1", true, 1, 0, 0, 0, 39, 39, 0},
        {"nothing", false, 1, 0, 0, 0, 39, 39, 0},
    };
    for (const Case& c : cases) {
        // The values not named come from the parser: it leaves area 1 in world 0, where an
        // untouched WarpParams describes area 48 in the real world.
        WarpParams p;
        EXPECT_EQ(ParseWarpVariable(c.text, &p), c.requested) << c.text;
        EXPECT_EQ(p.area, c.area) << c.text;
        EXPECT_EQ(p.world, c.world) << c.text;
        EXPECT_EQ(p.chapter, c.chapter) << c.text;
        EXPECT_EQ(p.spawn_mode, c.spawn_mode) << c.text;
        EXPECT_EQ(p.x, c.x) << c.text;
        EXPECT_EQ(p.z, c.z) << c.text;
        EXPECT_EQ(p.cat_label, c.cat_label) << c.text;
    }
    WarpParams p;
    EXPECT_FALSE(ParseWarpVariable("cleared=2", &p));
    EXPECT_EQ(Cleared(), 2);
    // Values above 3 are held to 3, the last of the four clear counters.
    ParseWarpVariable("cleared=9", &p);
    EXPECT_EQ(Cleared(), 3);
}

TEST_F(WarpFrame, TheFirstFrameReadsTheEnvironmentOnce) {
    setenv("VANTOR_WARP", "cleared=2", 1);
    AtTitle();
    Vantor_WarpFrame();
    EXPECT_EQ(Vantor_WarpIdle(), 1) << "cleared alone starts no warp";
    EXPECT_EQ(GetFinderStateWrk()->clear[2], 1) << "the first title counts a Hard clear";
    // The variable changes after the first frame, so a second reading would start a warp here.
    setenv("VANTOR_WARP", "cleared=2,stop=0", 1);
    Vantor_WarpFrame();
    EXPECT_EQ(Vantor_WarpIdle(), 1) << "read once";

    // Makes the next frame count as the first again, so it reads the new value.
    ResetFrame();
    Vantor_WarpFrame();
    ASSERT_EQ(g_job.kind, kJobWarp);
    EXPECT_EQ(g_job.params.area, 1);
    EXPECT_EQ(g_job.params.world, 0);
    EXPECT_EQ(g_job.params.chapter, 0);
    // The environment is read before the job runs within a frame, so at the title the job passes
    // from step 0 to 2 at once.
    EXPECT_EQ(g_job.step, 2) << "the same frame already starts the new game";
}

TEST_F(WarpFrame, ASnapshotNamedAtStartUpLoadsFromTheFolderUnlessAWarpIsAsked) {
    const std::string name = SaveInPlay();
    AtTitle();
    setenv("VANTOR_SNAPSHOT", name.c_str(), 1);
    ReadEnvironment();
    EXPECT_EQ(g_job.kind, kJobSnapshot);
    EXPECT_EQ(std::string(Vantor_WarpStatus()), "Requested load " + name + ".");

    Reset();
    // VANTOR_SNAPSHOT is still set from the case above, since Reset does not touch the environment
    // here; the warp comes first.
    setenv("VANTOR_WARP", "cleared=1,area=48", 1);
    ReadEnvironment();
    EXPECT_EQ(g_job.kind, kJobWarp);
    EXPECT_EQ(g_job.params.area, 48);

    Reset();
    // Area 60 is outside 1..52, so the request is refused and leaves no job. The choice depends on
    // whether a job exists, not on whether the variable is set.
    setenv("VANTOR_WARP", "area=60", 1);
    ReadEnvironment();
    EXPECT_EQ(g_job.kind, kJobSnapshot) << "a refused warp starts no job: the snapshot loads";

    Reset();
    unsetenv("VANTOR_WARP");
    // The name is looked up inside the snapshot folder, as the path in the message shows.
    setenv("VANTOR_SNAPSHOT", "gone/", 1);
    ReadEnvironment();
    const std::string status = Vantor_WarpStatus();
    EXPECT_EQ(status.rfind("Could not read ", 0), 0u) << status;
    EXPECT_NE(status.find("debug/snapshots/gone"), std::string::npos) << status;
}

TEST_F(WarpFrame, CommandsRunAtTheNextFrameInOrderAndLaterOnesWait) {
    std::vector<int> ran;
    // The first command queues another while the queue is being run. That one must wait for the
    // next frame, or a command that queues itself again would hold the frame for ever.
    QueueCommand([&] {
        ran.push_back(1);
        QueueCommand([&] { ran.push_back(3); });
    });
    QueueCommand([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    Vantor_WarpFrame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    Vantor_WarpFrame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(WarpFrame, TheTimedSnapshotFiresAfterThreeHundredFramesOfPlay) {
    Vantor_WarpFrame();  // the environment, read
    g_follow.save_after = 300;
    g_follow.phase_after = 150;
    g_follow.phase_id = 40;
    InPlay();
    // One short of the 150 frames, to show that the follow-up does not fire early.
    for (int i = 0; i < 149; ++i) Vantor_WarpFrame();
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);
    Vantor_WarpFrame();
    EXPECT_EQ(GetGPhaseCtrl()->request, 40) << "the phase follow-up";
    // A pending request is not play, so without this the snapshot's count would stand still.
    GetGPhaseCtrl()->request = -1;
    Chain({0, 9, 32}, GPHASE_STATE_LEAVE);
    for (int i = 0; i < 200; ++i) Vantor_WarpFrame();
    EXPECT_EQ(g_follow.save_after, 150) << "frames in menus do not count";
    InPlay();
    // 150 frames were counted before the pause and 149 follow here, so the next one is the 300th.
    for (int i = 0; i < 149; ++i) Vantor_WarpFrame();
    EXPECT_STREQ(Vantor_WarpStatus(), "Idle.");
    Vantor_WarpFrame();
    EXPECT_EQ(std::string(Vantor_WarpStatus()).rfind("Saved ", 0), 0u) << Vantor_WarpStatus();
}

class WarpWindow : public WarpFrame {
protected:
    void Draw() { Vantor_WarpDrawWindow(&open_); }
    // The harness calls this for each frame it draws. It captures the fixture, so open_ lasts from
    // frame to frame.
    std::function<void()> Drawer() {
        return [this] { Draw(); };
    }
    bool open_ = true;
};

TEST_F(WarpWindow, OutsideTheGameTheEventsSectionOffersOnlyTheNumber) {
    TestImGui::Harness ui;
    AtTitle();
    // A frame has to be drawn before items can be found or clicked.
    ui.Frame(Drawer());
    EXPECT_TRUE(ui.Shows("Idle."));
    EXPECT_TRUE(ui.Shows("Phase 15"));
    ASSERT_TRUE(ui.Click("Events", Drawer()));
    EXPECT_NE(ui.Find("Event"), nullptr);
    // The event's actions are left out entirely outside the game, whereas Teleport and the
    // snapshot button stay in place and are disabled.
    EXPECT_EQ(ui.Find("Start now"), nullptr);
    EXPECT_EQ(ui.Find("Mark ended"), nullptr);
    ASSERT_NE(ui.Find("Teleport"), nullptr);
    EXPECT_TRUE(ui.Find("Teleport")->Disabled()) << "outside play";
    EXPECT_TRUE(ui.Find("Save snapshot now")->Disabled());
    EXPECT_TRUE(ui.Shows("No snapshots yet."));
}

TEST_F(WarpWindow, StartHereRequestsTheEditedWarpAtOnce) {
    TestImGui::Harness ui;
    AtTitle();
    ui.Frame(Drawer());
    ASSERT_TRUE(ui.Click("Start here", Drawer()));
    ASSERT_EQ(g_job.kind, kJobWarp);
    // Nothing was edited, so these are the window's own starting values.
    EXPECT_EQ(g_job.params.area, 47);
    EXPECT_EQ(g_job.params.chapter, 2);
    EXPECT_EQ(g_job.params.world, 1);
    EXPECT_EQ(g_job.params.spawn_mode, 0);
    EXPECT_NE(ui.Find("Warping..."), nullptr);
}

// The Cat section and the cat's log line name the record's fields by what
// they carry: loaded the models ready, visible its room drawn, run_act its
// own actions running, area its room, stay the stay's pet phase, door the
// door follow. Every value differs, so a name read from another field
// shows.
TEST_F(WarpWindow, TheCatsTextsNameItsFieldsByWhatTheyCarry) {
    // cat_wrk is global, so it is kept here and restored at the end. The checks between use
    // EXPECT, since a fatal assertion would skip the restoring.
    const CAT_WRK saved = cat_wrk;
    cat_wrk = CAT_WRK{};
    cat_wrk.active = 1;
    cat_wrk.ready = 2;
    cat_wrk.drawn = 3;
    cat_wrk.free = -1;
    cat_wrk.type = 4;
    cat_wrk.acs = 5;
    cat_wrk.room = 48;
    cat_wrk.pos[0] = 1.5f;
    cat_wrk.pos[1] = -2.0f;
    cat_wrk.pos[2] = 3.0f;
    cat_wrk.rot[1] = 0.5f;
    cat_wrk.act = 6;
    cat_wrk.label = 7;
    cat_wrk.act_step = 8;
    cat_wrk.move = 9;
    cat_wrk.move_run = 10;
    cat_wrk.sub = 11;
    cat_wrk.sub_run = 12;
    cat_wrk.next = 13;
    cat_wrk.pet = -2;
    cat_wrk.choice = 14;
    cat_wrk.idle_step = 15;
    cat_wrk.idle_left = 16;
    cat_wrk.pet_step = 17;
    cat_wrk.pet_next = 18;
    cat_wrk.look_set = 19;
    cat_wrk.look_eye = 20;
    cat_wrk.follow = 21;
    cat_wrk.door = 22;
    cat_wrk.motion[0] = 23;
    cat_wrk.motion[1] = 24;
    cat_wrk.fixed = 25;
    // The six locks print as one digit each, so the first and fourth give 100100.
    cat_wrk.lock[0] = cat_wrk.lock[3] = 1;
    InPlay();
    TestImGui::Harness ui;
    // The sections above the cat's, closed, leave it in the window.
    for (const char* section : {"Warp: a new game from a chapter", "Teleport (in play)", "Snapshots", "Game clear"})
        ui.Click(section, Drawer());
    // One more frame, so that the text searched below shows the sections as they are after the
    // clicks.
    ui.Frame(Drawer());
    for (const char* line : {"active 1  loaded 2  visible 3  run_act -1  type 4  acs 5",
                             "models: body no, part no, accessory no",
                             "area 48  pos (1.5, -2.0, 3.0)  facing 0.50",
                             "act 6  label 7  step 8  move 9/10  sub 11/12  next 13",
                             "stay -2  idle 14 step 15 left 16  pet 17->18  look 19 eye 20  door 21",
                             "motion 23 / 24  fixed 25  locks 100100"})
        EXPECT_TRUE(ui.Shows(line)) << line << "\n" << ui.Text();

    // Remembers how long the log is, so that only what LogCat adds is searched.
    const size_t from = TestSound::LogText().size();
    LogCat("in a test");
    const std::string log = TestSound::LogText().substr(from);
    EXPECT_NE(log.find("[warp] cat in a test: active 1 loaded 2 visible 3 run_act -1 act 6 label 7 area 48 pos (1.5 -2.0 "
                       "3.0) mot 23/24 stay -2 pet 17 door 21 | Ysa area "),
              std::string::npos)
        << log;
    cat_wrk = saved;
}

TEST_F(WarpWindow, DeleteOnTwoRowsInTurnArmsOnlyTheLast) {
    const std::string first = SaveInPlay();
    const std::filesystem::path folder = UserPath(kSnapFolder, false);
    // A copy under another name gives a second row with a valid file.
    std::filesystem::copy_file(folder / first, folder / "second.vns");
    AtTitle();
    TestImGui::Harness ui;
    ui.Frame(Drawer());
    ASSERT_TRUE(ui.Click("Delete", Drawer()));
    // The row's height in the window tells which of the two is armed.
    const float armed_first = ui.Find("Sure?")->rect.Min.y;
    // The armed button now reads "Sure?", so the label "Delete" finds the other row. Arming that
    // one must disarm the first, or a later click could delete a file the user had moved on from.
    ASSERT_TRUE(ui.Click("Delete", Drawer()));
    ASSERT_NE(ui.Find("Sure?"), nullptr);
    EXPECT_NE(ui.Find("Sure?")->rect.Min.y, armed_first) << "the confirmation moved to the other row";
    // The first and the last match are the same, so the text occurs exactly once.
    EXPECT_EQ(ui.Text().find("Sure?"), ui.Text().rfind("Sure?")) << "one row armed";
    ASSERT_TRUE(ui.Click("Sure?", Drawer()));
    size_t left = 0;
    // Each comparison adds 1 for a snapshot file; of the two files one must be left.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left += entry.path().extension() == ".vns";
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(ui.Find("Sure?"), nullptr);
}

}  // namespace

}  // namespace VantorWarpWindowCases
