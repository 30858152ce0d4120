// The animations whose end the game waits for, played on the playable
// characters' loaded models: every one that an owner starts and then waits
// on (listed from the owners' own tables and constants: the door table, the
// hold table, the camera's raise and lower, the recoveries, recoils, stance,
// ladder, crawl, petting, the night's waking and the scripted idle) ends on
// each character's model within a bounded number of frames; a ghost's hold
// (kinds 10 and 5) and a blow play out on her model to normal control again;
// and an event that waits on a held pose, which never ends, goes on once she
// has taken it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/enemy/enemy.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_macro.h"
#include "game/map/MapDoor.h"
#include "game/photo/finder_view.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_anime_no.h"
#include "game/player/plyr_dmg.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_mdl_life.h"
#include "game/player/model_fixture.h"
#include "support/ene_record.h"
#include "support/player_files.h"

namespace CharScrWaitsCases {

// Far more frames than any waited animation of the tests' two-key motions
// takes (a hold's loop goes round its struggles in a few dozen).
constexpr int kFrameLimit = 300;

TestSound::System character_files([](TestSound::DataSet& set) {
    for (int chr = 0; chr < 3; ++chr) TestData::AddPlayerFiles(set, chr);
});

struct Waited {
    int anime;
    std::string by;
};

// The animations waited for, from the tables and constants the owners
// start and test them by.
std::vector<Waited> WaitedAnimes() {
    std::vector<Waited> w;
    auto add = [&w](int anime, const std::string& by) {
        if (anime > 0) w.push_back({anime, by});
    };
    for (const DOOR_DAT& d : door_dat) {
        const std::string door = "door type " + std::to_string(d.type);
        add(d.anim[0], door + ": the reach (door modes BFO and CLOSE)");
        add(d.anim[1], door + ": the step through (door mode NOW, PlyrDoorCtrl)");
    }
    for (int kind = 0; kind < 16; ++kind) {
        const std::string hold = "hold kind " + std::to_string(kind);
        add(plyr_hold_anime[1][kind], hold + ": the loop (Held of attack kind 10, Recover of 5 and 6)");
        add(plyr_hold_anime[2][kind], hold + ": the release (Recover)");
    }
    add(PLYR_ANIME_STRUCK_FRONT, "Recover after a blow");
    add(PLYR_ANIME_STRUCK_BACK, "Recover after a blow");
    add(PLYR_ANIME_FLUNG, "Recover after attack kind 7");
    add(PLYR_ANIME_SHAKE_OFF, "mode 8 after a shake-off");
    add(PLYR_ANIME_FLASH_LOW, "mode 8 after the flash");
    add(PLYR_ANIME_FLASH, "mode 8 after the flash");
    add(PLYR_ANIME_STANCE_IN, "the stance's start");
    add(PLYR_ANIME_STANCE_OUT, "the stance's end (mode 10)");
    for (int a : {PLYR_ANIME_LADDER_ON_BOTTOM, PLYR_ANIME_LADDER_UP, PLYR_ANIME_LADDER_OFF_TOP,
                  PLYR_ANIME_LADDER_ON_TOP, PLYR_ANIME_LADDER_DOWN, PLYR_ANIME_LADDER_OFF_BOTTOM})
        add(a, "a ladder step (mode 5)");
    add(PLYR_ANIME_CRAWL_DOWN, "the crawl's start");
    for (int pose = 0; pose < PLYR_FINDER_ANIME_NUM; ++pose) {
        add(plyr_finder_anime[pose], "raising the camera");
        add(plyr_finder_anime[pose] + 1, "lowering the camera");
    }
    for (int a : {PLYR_ANIME_PET_DOWN, PLYR_ANIME_PET_UP, PLYR_ANIME_PET_REACH, PLYR_ANIME_PET_BACK})
        add(a, "petting the cat");
    add(PLYR_ANIME_NIGHT_WAKE, "the night's change");
    add(PLYR_ANIME_STARTLED, "the scripted idle (mode 11)");
    return w;
}

class CharScrWaits : public PlayerFixture::Models {
protected:
    void SetUp() override {
        ASSERT_TRUE(character_files.Start());
        Models::SetUp();
    }
    void TearDown() override {
        PlyrSetCurrent(0);
        Models::TearDown();
    }
    // Makes `chr` current with its model loaded.
    static void Load(int chr) {
        PlyrSetCurrent(chr);
        ASSERT_EQ(PlyrMdlCreate(chr, 0, 0), 1);
        LoadAll();
        ASSERT_EQ(PlyrMdlIsReady(chr), 1);
    }
    // One frame of the character as the player frame runs it: its model
    // steps, then the end is noted.
    static void Frame() {
        PlyrMdlMain();
        PlyrAnimeEndCheck();
    }
    // Starts the animation afresh and runs frames until its end is noted;
    // the frames taken, 0 when it did not end within the limit, -1 when it
    // did not start.
    static int PlayToEnd(int anime) {
        PLYR_WRK& w = W();
        w.anime = 255;
        SetPlyrAnime(anime, 255, 255, 255, 0, 0.0f);
        if (w.anime != anime || w.mdl->GetAnimeNo() != anime) return -1;
        for (int frame = 1; frame <= kFrameLimit; ++frame) {
            Frame();
            if (w.flags & PLYR_FLG_ANIME_END) return frame;
        }
        return 0;
    }
};

TEST_F(CharScrWaits, EveryAnimationAnOwnerWaitsForEndsOnEachCharactersModel) {
    const std::vector<Waited> waited = WaitedAnimes();
    ASSERT_GT(waited.size(), 60u);
    for (int chr = 0; chr < 3; ++chr) {
        Load(chr);
        for (const Waited& a : waited) {
            // What a character lacks its owners never start (the flash is
            // character 0's, crawling character 1's).
            if (char_scr_tbl[chr].scripts[a.anime] == nullptr) continue;
            const int frames = PlayToEnd(a.anime);
            EXPECT_GT(frames, 0) << "character " << chr << ", anime " << a.anime << " (" << a.by << "): "
                                 << (frames < 0 ? "did not start" : "did not end");
        }
        PlyrMdlRelease(chr);
    }
}

// A ghost's attack on her, played frame by frame as the player frame runs
// it (damage modes, then her model), nothing pressed, until she is back in
// normal control: the modes seen, and the animation of each.
struct Attack {
    int attack_kind, hold_kind;
    float dmg_time;  // what the damage camera gives the hold kind
    int first_anime;  // what the attack starts
};
struct Seen {
    std::vector<int> modes, animes;
    int frames = 0;  // 0: not back within the limit
};

class Holds : public CharScrWaits {
protected:
    // Plays the attack; `each` runs at the start of every frame with the
    // frame's number and the holding ghost.
    Seen Run(const Attack& a, const std::function<void(int, ENE_WRK&)>& each = {}) {
        ENE_WRK& g = ene_wrk[kSlot];
        g = ENE_WRK{};
        g.state = 3;
        g.cmn = g.dat = record_.Bytes().data();
        g.alg.slot_no = kSlot;
        g.hold_time = 150.0f;  // the grip, five seconds
        PLYR_WRK& w = W();
        w.hp_max = w.hp = 500;
        w.attack_kind = int16_t(a.attack_kind);
        w.hold_kind = uint8_t(a.hold_kind);
        w.hold_ene = kSlot;
        w.hit_damage = 50;
        w.dmg_time = a.dmg_time;
        w.anime = 255;
        SetPlyrAnime(a.first_anime, 0, 255, 255, 0, 0.0f);
        w.mode = PLYR_MODE_DMG_START;
        Seen seen;
        for (int frame = 1; frame <= kFrameLimit; ++frame) {
            g.frame_step = 1.0f;  // as the ghost's own frame sets it: the held player's time step
            if (each) each(frame, g);
            PlyrDamageCtrl();
            Frame();
            if (seen.modes.empty() || seen.modes.back() != w.mode || seen.animes.back() != w.anime) {
                seen.modes.push_back(w.mode);
                seen.animes.push_back(w.anime);
            }
            if (w.mode == PLYR_MODE_NORMAL) {
                seen.frames = frame;
                break;
            }
        }
        g = ENE_WRK{};
        return seen;
    }
    static constexpr int kSlot = 2;
    TestEne::Record record_{0};
};

TEST_F(Holds, HoldsOfKindsTenAndFiveLastWhileTheirLoopPlaysAndSheRecovers) {
    Load(0);
    // Kind 10 grips while the loop plays, then releases her; kind 5 strikes
    // when its time runs out (the damage camera's 10 frames here) and she
    // recovers once the loop has played out. Either bites once: kind 10 as
    // the grip begins, kind 5 with its blow.
    for (int kind : {10, 5}) {
        const int start = plyr_hold_anime[0][kind], loop = plyr_hold_anime[1][kind],
                  release = plyr_hold_anime[2][kind];
        const Seen seen = Run({kind, kind, kind == 5 ? 10.0f : 0.0f, start});
        EXPECT_GT(seen.frames, 0) << kind << ": she never comes out of the ghost's hold";
        EXPECT_EQ(seen.modes, (std::vector<int>{PLYR_MODE_DMG_HIT, PLYR_MODE_DMG_HELD, PLYR_MODE_DMG_RECOVER,
                                                PLYR_MODE_NORMAL}))
            << kind;
        const int last = kind == 10 ? release : loop;
        EXPECT_EQ(seen.animes, (std::vector<int>{start, loop, last, last})) << kind;
        EXPECT_EQ(W().hp, 450) << kind;
    }
}

// Kinds 3, 4 and 11 hold her for as long as the ghost's grip lasts: her
// struggle, whose passes end for kinds 10 and 5, goes round through the
// whole grip (six seconds here, far past its three passes) without ending or
// freezing in its last pose; once the ghost lets go the release plays out to
// normal control.
TEST_F(Holds, GrippingHoldsStruggleForAsLongAsTheGripLasts) {
    Load(0);
    constexpr int kLetGo = 180;
    for (int kind : {3, 4, 11}) {
        const int start = plyr_hold_anime[0][kind], loop = plyr_hold_anime[1][kind],
                  release = plyr_hold_anime[2][kind];
        // Kind 11's ghost has her struggling as it seizes her.
        const int first = kind == 11 ? loop : start;
        bool ended = false;
        std::set<int> motions;  // played in the grip's last two seconds
        const Seen seen = Run({kind, kind, 0.0f, first}, [&](int frame, ENE_WRK& g) {
            const PLYR_WRK& w = W();
            if (frame > kLetGo - 60 && frame <= kLetGo) {
                EXPECT_EQ(w.mode, PLYR_MODE_DMG_HELD) << kind << ", frame " << frame;
                EXPECT_EQ(w.anime, loop) << kind << ", frame " << frame;
                ended = ended || (w.flags & PLYR_FLG_ANIME_END) != 0;
                motions.insert(w.mdl->GetMotNo());
            }
            if (frame == kLetGo) g.hold_time = 0.0f;
        });
        EXPECT_FALSE(ended) << kind << ": her struggle ended while the ghost held her";
        EXPECT_EQ(motions.size(), 2u) << kind << ": she kept struggling, not frozen in a pose";
        EXPECT_GT(seen.frames, kLetGo) << kind << ": she never comes out of the ghost's hold";
        EXPECT_EQ(seen.modes, (std::vector<int>{PLYR_MODE_DMG_HIT, PLYR_MODE_DMG_HELD, PLYR_MODE_DMG_RECOVER,
                                                PLYR_MODE_NORMAL}))
            << kind;
        EXPECT_EQ(seen.animes, (std::vector<int>{first, loop, release, release})) << kind;
    }
}

TEST_F(Holds, ABlowKnocksHerBackAndSheRecoversWhenItEnds) {
    Load(0);
    for (int kind : {1, 7}) {
        const int anime = kind == 7 ? PLYR_ANIME_FLUNG : PLYR_ANIME_STRUCK_FRONT;
        const Seen seen = Run({kind, 12, 0.0f, anime});
        EXPECT_GT(seen.frames, 1) << kind;
        EXPECT_EQ(seen.modes, (std::vector<int>{PLYR_MODE_DMG_HIT, PLYR_MODE_DMG_RECOVER, PLYR_MODE_NORMAL})) << kind;
        EXPECT_EQ(seen.animes.front(), anime) << kind;
        EXPECT_EQ(W().mode_prev, PLYR_MODE_DMG_RECOVER) << kind;
    }
}

TEST_F(CharScrWaits, AnEventWaitingOnAHeldPoseGoesOnOnceSheHasTakenIt) {
    Load(0);
    // PLYR_MOTION_CALL anime, option 0, wait.
    struct Call {
        uint8_t rec[4];
        int32_t args[3];
        EV_EXE_CTRL ctrl;
    };
    auto call = [](int anime) {
        Call c{{10, uint8_t(anime), 0, 1}, {anime, 0, 1}, {}};
        return c;
    };
    auto run = [](Call& c, int frames) {
        c.ctrl.pos = reinterpret_cast<uintptr_t>(c.rec);
        c.ctrl.args = c.args;
        W().anime = 255;
        for (int n = 0; n < frames; ++n) {
            if (EvCmdPlyrMotionCall(&c.ctrl) != 0) return n;
            Frame();
        }
        return -1;
    };
    // Anime 0 is the standing pose and loops for ever: the wait ends after
    // its first pass, not never.
    W().mode = PLYR_MODE_NORMAL;
    Call stand = call(0);
    const int taken = run(stand, kFrameLimit);
    EXPECT_GT(taken, 1) << "not before she has taken the pose";
    EXPECT_EQ(W().flags & PLYR_FLG_ANIME_END, 0u) << "the pose goes on";
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL) << "the kept mode back";

    // A motion that ends is waited for to its end.
    Call gesture = call(PLYR_ANIME_STARTLED);
    EXPECT_GT(run(gesture, kFrameLimit), 0);
    EXPECT_NE(W().flags & PLYR_FLG_ANIME_END, 0u);
}

}  // namespace CharScrWaitsCases
