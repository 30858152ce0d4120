#include "support/phase_walk.h"

#include "support/child.h"
#include "support/gamedata.h"
#include "support/synthdisc.h"
#include "support/synthdisc_game.h"

#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/title_room.h"
#include "game/system/gphase.h"
#include "vantor/vantor_assists.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_rml_pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace PhaseWalk {

namespace fs = std::filesystem;
using namespace TestSynthGame;

namespace {

constexpr int kNormal = 32, kTitleTop = 15, kTitleMenu = 17, kTitle = 5, kStartMenuTop = 80, kMissionList = 114;

std::vector<const std::vector<Group>& (*)()>& Registry() {
    static std::vector<const std::vector<Group>& (*)()> registry;
    return registry;
}

const Group* FindGroup(const std::string& name) {
    for (const Group* g : AllGroups())
        if (name == g->name) return g;
    return nullptr;
}

// The log file as written so far, read from `from` on.
size_t LogSize() {
    Vantor_LogFlush();
    const char* path = Vantor_LogPath();
    std::error_code ec;
    const auto size = path ? fs::file_size(path, ec) : 0;
    return ec ? 0 : size_t(size);
}

std::string LogFrom(size_t from) {
    Vantor_LogFlush();
    const char* path = Vantor_LogPath();
    if (!path) return {};
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(from));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t g_asked = 0;

// The phases of the chain, running, where a row starts: they are where it
// comes back to, not steps of its own.
std::set<int> RunningChain() {
    std::set<int> phases;
    for (const GPHASE_NODE* n = GetGPhaseCtrl()->root; n; n = n->child)
        if (n->state == GPHASE_STATE_RUN) phases.insert(n->phase);
    return phases;
}

// `phase` is the deepest and runs, and no phase is on its way below it (a
// screen passed through on the way to one of its own, as the mission list
// on the way from the save page to its sub-menu, is not where a row comes
// back to).
bool Resting(int phase) {
    const GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    return Running(phase) && !GetGPhaseTree()->IsAncestor(int16_t(phase), ctrl->target);
}

// Where a group's rows come back to: play or the title's top screen or menu;
// for a group that starts there, the start menu's top page; and for one that
// starts at the mission list, the list and the top page its cancel leads to.
bool AtBack(From start) {
    if (InPlay() || AtTitle()) return true;
    switch (start) {
        case From::kStartMenu: return Resting(kStartMenuTop);
        case From::kMissionList: return Resting(kMissionList) || Resting(kStartMenuTop);
        default: return false;
    }
}

// Back: the screen is over (its phase is not the deepest, or what ends it
// has happened), and the game is where its rows come back to.
bool IsBack(From start, const Row& row) {
    if (row.ended) return row.ended() && AtBack(start);
    if (Phase() == row.phase) return false;
    return AtBack(start);
}

// The files read in `log`: "[load] 0abc <path> -> <where> (...)" lines (a
// file named absent there is not read).
std::set<uint32_t> FilesRead(const std::string& log) {
    std::set<uint32_t> files;
    for (size_t at = log.find("[load] "); at != std::string::npos; at = log.find("[load] ", at + 1)) {
        const size_t end = log.find('\n', at);
        if (log.substr(at, end == std::string::npos ? std::string::npos : end - at).find(" -> ") == std::string::npos)
            continue;
        files.insert(uint32_t(std::strtoul(log.c_str() + at + 7, nullptr, 16)));
    }
    return files;
}

// A line of `log` that names one of `files` by number and says it is
// missing.
bool NamesAbsentFile(const std::string& log, const std::vector<uint32_t>& files) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        bool says = false;
        for (const char* word : {"absent", "missing", "not found", "cannot", "could not", "empty"})
            says = says || line.find(word) != std::string::npos;
        if (!says) continue;
        for (uint32_t f : files) {
            const std::string n = std::to_string(f);
            for (size_t at = line.find(n); at != std::string::npos; at = line.find(n, at + 1)) {
                const bool left = at == 0 || !std::isdigit(static_cast<unsigned char>(line[at - 1]));
                const bool right =
                    at + n.size() >= line.size() || !std::isdigit(static_cast<unsigned char>(line[at + n.size()]));
                if (left && right) return true;
            }
        }
    }
    return false;
}

// The files a row's walk without its files marks absent.
std::vector<uint32_t> AbsentFiles(const Row& row) {
    std::vector<uint32_t> files = row.files;
    files.insert(files.end(), row.streams.begin(), row.streams.end());
    files.insert(files.end(), row.resident.begin(), row.resident.end());
    return files;
}

// Where this process's log stood when its game started.
size_t g_game_from = 0;

// Without its files, a line after the way in names one of the row's own
// files or streams, or one since the game started names a file play read
// as it started.
bool AbsentNamed(const Row& row, size_t asked) {
    std::vector<uint32_t> own = row.files;
    own.insert(own.end(), row.streams.begin(), row.streams.end());
    return NamesAbsentFile(LogFrom(asked), own) || NamesAbsentFile(LogFrom(g_game_from), row.resident);
}

template <typename List>
std::string Numbers(const List& numbers) {
    std::string s;
    for (auto n : numbers) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

// The lock table of play, once no script of the story runs (an event's
// own locks come and go with it).
using LockTable = std::vector<uint8_t>;
LockTable Locks() { return LockTable(std::begin(ingame_wrk.lock_tbl), std::end(ingame_wrk.lock_tbl)); }
LockTable SettledLocks() {
    Until(
        [] {
            for (const EV_EXE_CTRL& c : ev_exe_ctrl)
                if (c.event != -1) return false;
            return true;
        },
        kEnterFrames);
    return Locks();
}

std::string LockChanges(const LockTable& from, const LockTable& to) {
    std::string s;
    for (size_t l = 0; l < from.size(); ++l)
        if (from[l] != to[l])
            s += " lock " + std::to_string(l) + ": " + std::to_string(from[l]) + " -> " + std::to_string(to[l]) + ";";
    return s;
}

const char* LeftBy(Leave leave) {
    return leave == Leave::kKeys ? "of the player's keys" : leave == Leave::kWalkOn ? "of walking on" : "without keys";
}

// The steps of a row that did not run, and the phases that ran without
// being named (the phases it started from aside).
void CheckSteps(const Row& row, const std::set<int>& base) {
    const std::set<int>& ran = PhasesRan();
    std::set<int> named(row.steps.begin(), row.steps.end());
    if (row.phase != kNoPhase) named.insert(row.phase);
    std::vector<int> missed, unnamed;
    for (int p : named)
        if (!ran.count(p)) missed.push_back(p);
    for (int p : ran)
        if (!named.count(p) && !base.count(p)) unnamed.push_back(p);
    EXPECT_TRUE(missed.empty()) << row.name << " named steps that never ran: " << Numbers(missed)
                                << " (ran: " << Numbers(ran) << ")";
    if (!unnamed.empty())
        std::printf("[ walk     ] %-36s also ran, not named: %s\n", row.name, Numbers(unnamed).c_str());
}

// One row walked; false when the game was left elsewhere than play or the
// title (the walk cannot go on from there).
bool WalkRow(const Group& group, const Row& row, bool absent) {
    const From start = group.start;
    SCOPED_TRACE(std::string(row.name) + " (phase " + std::to_string(row.phase) + (absent ? ", files absent" : "") +
                 ")");
    // A screen entered from play leaves the lock table as it found it back
    // in play, and clear at the title: play's end leaves the table as it
    // stands, and the title's room backdrop starts play's modules anew as
    // the next game's start does, which clears it (a lock set there was
    // raised, or lowered below nothing, since).
    const bool from_play = InPlay();
    const LockTable locks = from_play ? SettledLocks() : LockTable();
    const auto locks_as_found = [&] {
        if (!from_play) return;
        if (InPlay()) {
            const LockTable after = SettledLocks();
            EXPECT_EQ(after, locks) << row.name << " left the lock table changed:" << LockChanges(locks, after);
        } else if (AtTitle()) {
            EXPECT_TRUE(Until(TitleRoomHidesTitleArt, kEnterFrames)) << "the title's room backdrop did not start";
            const LockTable clear(locks.size(), 0), after = Locks();
            EXPECT_EQ(after, clear) << row.name << " left the lock table set at the title:" << LockChanges(clear, after);
        }
    };
    const std::set<int> base = RunningChain();
    ClearPhasesRan();
    Ask();
    const size_t walk_from = g_asked;
    const bool entered = row.enter();
    const size_t asked = g_asked;
    // Its own screen runs: the phase is the deepest and running, or ran (a
    // phase that hands over within the frame it begins); a screen inside an
    // event command, once the way in saw it.
    const bool runs =
        entered && (row.phase == kNoPhase ||
                    Until([&] { return Running(row.phase) || PhasesRan().count(row.phase) != 0; }, kEnterFrames));
    if (!runs) {
        // Without its files a screen may refuse to open: play or the title
        // goes on, and the log says why.
        if (absent && AtBack(start)) {
            std::printf("[ walk     ] %-36s phase %3d by %s: not opened (files absent)\n", row.name, row.phase,
                        row.entered_by);
            EXPECT_TRUE(AbsentNamed(row, asked))
                << row.name << " left no line about its absent files " << Numbers(AbsentFiles(row))
                << " after its way in";
            locks_as_found();
            return true;
        }
        ADD_FAILURE() << row.name << (entered ? " did not run after " : " was not entered by ") << row.entered_by
                      << ": " << Chain();
        return AtBack(start);
    }
    int used = 0;
    bool back = false;
    if (row.leave == Leave::kKeys) {
        // The keys wait for the screen to take them; a screen left before
        // any key never waited for the player. Without its files a screen
        // may close by itself: the keys then go on from where it went.
        const std::function<bool()> ready = row.ready ? row.ready : std::function<bool()>(TakesInput);
        const auto went = [&] { return absent && row.phase != kNoPhase && !OnChain(row.phase); };
        int waited = 0;
        for (; waited < kEnterFrames && !ready() && !IsBack(start, row) && !went(); ++waited) Frame();
        used = waited;
        if (IsBack(start, row)) {
            if (!absent) ADD_FAILURE() << row.name << " was left before any key, " << waited << " frames after it ran";
            back = true;
        } else if (!ready() && !went()) {
            ADD_FAILURE() << row.name << " did not take input within " << kEnterFrames << " frames ("
                          << (row.ready ? "its ready signal" : OpeningBusy()) << "): " << Chain();
        } else {
            // The row's own keys; without its files they may find nothing
            // to answer (a question whose window is absent), and the
            // player's moves then find the way out, as they do for a row
            // without keys of its own.
            const bool typed = row.keys && !went() && row.keys();
            if (row.keys && !absent) {
                EXPECT_TRUE(typed) << row.name << ": its keys could not be typed: " << Chain();
            }
            int more = 0;
            if (typed || (row.keys && !absent))
                back = Until([&] { return ++more, IsBack(start, row); }, row.bound);
            else
                back = CycleUntil([&] { return IsBack(start, row); }, row.bound, &more, TakesInput);
            used += more;
        }
    } else {
        Key(SDL_SCANCODE_W, row.leave == Leave::kWalkOn);
        for (; used < row.bound && !(back = IsBack(start, row)); ++used) Frame();
        ReleaseKeys();
    }
    const std::string log = LogFrom(walk_from);
    const std::set<uint32_t> read = FilesRead(log);
    if (std::getenv("VANTOR_TEST_WALK_TRACE"))
        std::printf("[ walk     ] %s read: %s; ran: %s\n", row.name, Numbers(read).c_str(),
                    Numbers(PhasesRan()).c_str());
    std::printf("[ walk     ] %-36s phase %3d by %s: %s in %d of %d frames%s\n", row.name, row.phase, row.entered_by,
                back ? "back" : "NOT BACK", used, row.bound, absent ? " (files absent)" : "");
    EXPECT_TRUE(back) << row.name << " was not left within " << row.bound << " frames " << LeftBy(row.leave) << ": "
                      << Chain();
    if (back) locks_as_found();
    if (!absent) {
        if (back && row.check) row.check();
        CheckSteps(row, base);
        for (uint32_t f : row.files) EXPECT_TRUE(read.count(f)) << row.name << " did not read its file " << f;
        const std::set<uint32_t> read_in_game = FilesRead(LogFrom(g_game_from));
        for (uint32_t f : row.resident)
            EXPECT_TRUE(read_in_game.count(f)) << row.name << ": play did not read its file " << f;
    } else {
        EXPECT_TRUE(AbsentNamed(row, asked))
            << row.name << " left no line about its absent files " << Numbers(AbsentFiles(row))
            << " after its way in:\n"
            << LogFrom(asked);
    }
    return back;
}

bool AtStart(From start) {
    switch (start) {
        case From::kPlay: return InPlay();
        case From::kTitle: return AtTitle();
        case From::kStartMenu: return Resting(kStartMenuTop);
        case From::kMissionList: return Resting(kMissionList);
    }
    return false;
}

// From the title's top screen to the start menu's top page (PhaseWalk::
// StartMenuFromTitle), marking the ask before the decide that opens it when
// `ask`; the reason in `why` when it did not get there.
bool StartMenuFromTitle(int frames, std::string* why, bool ask) {
    const auto running = [](int phase) { return [phase] { return Running(phase); }; };
    if (!PressUntil(SDL_SCANCODE_SPACE, running(kTitleMenu), frames) ||
        !PressUntil(SDL_SCANCODE_SPACE, running(51), frames) || !Ready(51)) {
        if (why) *why = "the new game's difficulty did not come up: " + Chain();
        return false;
    }
    if (ask) Ask();
    if (!PressUntil(SDL_SCANCODE_SPACE, [] { return OnChain(kStartMenuTop); }, frames) ||
        !Until(running(kStartMenuTop), frames)) {
        if (why) *why = "the start menu did not come up: " + Chain();
        return false;
    }
    return true;
}

// From the boot to where the group starts: the title; play of a new game,
// or with the unlock-everything assist the start menu; then the group's own
// road from there.
bool Reach(const Group& group, std::string* why) {
    if (!BootToTitle(3000, why)) return false;
    if (group.start == From::kTitle) return true;
    const bool start_menu = group.unlock_all && group.start != From::kPlay;
    if (!(start_menu ? StartMenuFromTitle(3000, why, false) : NewGameFromTitle(3000, why))) return false;
    if ((group.road && !group.road()) || !AtStart(group.start)) {
        *why = "its road ended at " + Chain();
        return false;
    }
    return true;
}

// The base disc of this process, written once and removed when it ends.
fs::path BaseDisc() { return TestSynthDisc::ProcessDisc("phase-walk"); }

// The folder of a case's walks, made afresh: the user folders and the
// copies of the disc of its walks.
fs::path CaseFolder(const std::string& name) {
    const fs::path folder = fs::current_path() / "phase-walk" / name;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    return folder;
}

// A copy of the disc in `folder` whose file table marks `files` absent (the
// data image is the base disc's own).
bool DiscWithout(const fs::path& base, const fs::path& folder, const std::vector<uint32_t>& files) {
    std::vector<uint8_t> table = TestData::ReadFile(base / "MURA3.FHD");
    if (table.empty()) return false;
    const TestData::TableLayout l = TestData::LayoutOf(table);
    for (uint32_t f : files) TestData::PutU32(table, l.sizes + 4 * f, 0xFFFFFFFFu);
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::remove(folder / "IMG_BD.BIN", ec);
    fs::create_symlink(base / "IMG_BD.BIN", folder / "IMG_BD.BIN", ec);
    return !ec && TestData::WriteFile(folder / "MURA3.FHD", table);
}

// The child: "group first only absent disc", walks the group's rows from
// `first` (only that row when `only` is 1) over the disc folder (a copy
// without the row's files when `absent` is 1). Exit status: 0 all walked, 1
// a row failed, kStoppedAfter + 2 k (+ 1 when a row failed) the walk stopped
// after row k.
constexpr int kStoppedAfter = 4;
TEST_CHILD_ACTION("phase-walk", WalkChild) {
    std::istringstream in(argument);
    std::string name, disc;
    int first = 0, only = 0, absent = 0;
    in >> name >> first >> only >> absent >> disc;
    const Group* group = FindGroup(name);
    if (group == nullptr) return 3;
    if (group->unlock_all) Vantor_AssistsSetUnlockAll(1);
    std::string why;
    g_game_from = LogSize();
    if (!TestSynthGame::Start(disc, &why, group->menu_host)) {
        ADD_FAILURE() << "the game did not start: " << why;
        return 1;
    }
    if (!Reach(*group, &why)) {
        ADD_FAILURE() << "the walk did not reach its start: " << why;
        return 1;
    }
    // The walk goes on in this process while each row ends where the group
    // starts; a row that ends elsewhere (a new game from the title, the
    // title from play, or nowhere) ends it, and the rest of the group goes on
    // in a new process.
    const int end = only ? first + 1 : int(group->rows.size());
    for (int k = first; k < end; ++k) {
        const bool back = WalkRow(*group, group->rows[size_t(k)], absent != 0);
        if (k + 1 < end && (!back || !AtStart(group->start))) return kStoppedAfter + 2 * k + TestChild::ChecksStatus();
    }
    return TestChild::ChecksStatus();
}

// The child: "count phases... disc", boots the game over the disc folder to
// the title's top screen; the phases seen running must be the chain of
// phases given, each first seen in its order.
TEST_CHILD_ACTION("phase-walk-boot", BootChild) {
    std::istringstream in(argument);
    size_t count = 0;
    in >> count;
    std::vector<int> chain(count);
    for (int& p : chain) in >> p;
    std::string disc, why;
    in >> disc;
    if (!TestSynthGame::Start(disc, &why) || !BootToTitle(3000, &why)) {
        ADD_FAILURE() << "the boot did not reach the title: " << why;
        return 1;
    }
    const std::vector<int>& ran = PhasesRanInOrder();
    for (int p : chain)
        EXPECT_TRUE(std::find(ran.begin(), ran.end(), p) != ran.end())
            << "the boot's phase " << p << " did not run (ran: " << Numbers(ran) << ")";
    EXPECT_EQ(ran, chain) << "the boot ran " << Numbers(ran) << ", not its chain " << Numbers(chain);
    return TestChild::ChecksStatus();
}

// Runs the walk's child for the group's rows.
int RunChild(const Group& group, int first, bool only, bool absent, const fs::path& disc, const fs::path& user) {
    return TestChild::RunInUserFolder("phase-walk",
                                      std::string(group.name) + " " + std::to_string(first) + " " +
                                          (only ? "1" : "0") + " " + (absent ? "1" : "0") + " " + disc.string(),
                                      user, group.settings);
}

}  // namespace

bool Register(const std::vector<Group>& (*groups)()) {
    Registry().push_back(groups);
    return true;
}

std::vector<const Group*> AllGroups() {
    std::vector<const Group*> all;
    for (auto groups : Registry())
        for (const Group& g : groups()) all.push_back(&g);
    return all;
}

bool StartMenuFromTitle() { return StartMenuFromTitle(3000, nullptr, true); }

bool InPlay() { return Resting(kNormal); }

bool AtTitle() { return OnChain(kTitle) && (Resting(kTitleTop) || Resting(kTitleMenu)); }

void Ask() { g_asked = LogSize(); }

bool PressInto(SDL_Scancode key, int phase) {
    Ask();
    return PressUntil(key, [phase] { return OnChain(phase); }, kEnterFrames);
}

bool Hold(SDL_Scancode key, int frames, const std::function<bool()>& done) {
    Key(key, true);
    const bool reached = Until(done, frames);
    Key(key, false);
    return reached;
}

void Tap(SDL_Scancode key) {
    Key(key, true);
    Until([] { return false; }, 2);
    Key(key, false);
    Until([] { return false; }, 4);
}

bool Ready(int phase) {
    return Until([phase] { return Running(phase) && TakesInput(); }, kEnterFrames);
}

bool CursorTo(int csr, int pos, SDL_Scancode key) {
    for (int n = 0; n < 20 && MenuCsrGetPos(csr) != pos; ++n) {
        Until(TakesInput, kEnterFrames);
        Tap(key);
    }
    return MenuCsrGetPos(csr) == pos;
}

namespace {
// The game's own pause window open (its layout window, type 4).
bool PauseWindowOpen() {
    const LAYOUT_ANIM* window = LayoutAnimFindType(4);
    return window && window->state == 2 && TakesInput();
}
// Its question (a layout window of type 5) open.
bool QuestionOpen() {
    const LAYOUT_ANIM* window = LayoutAnimFindType(5);
    return window && window->state == 2 && TakesInput();
}
constexpr const char* kPauseMenuReady = "Vantor RmlUi: the pause menu takes input";
}  // namespace

bool PauseFromPlay() {
    const size_t mark = LogMark();
    if (!PressUntil(SDL_SCANCODE_TAB, [] { return OnChain(44); }, kEnterFrames)) return false;
    if (Until([] { return Vantor_RmlPauseIsOpen() || PauseWindowOpen(); }, kEnterFrames) && !Vantor_RmlPauseIsOpen())
        return Running(44);
    return UntilLoggedSince(mark, kPauseMenuReady) && Running(44);
}

bool PauseQuit() {
    if (Vantor_RmlPauseIsOpen()) {
        for (SDL_Scancode key : {SDL_SCANCODE_UP, SDL_SCANCODE_SPACE, SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE}) Tap(key);
        return true;
    }
    if (!Until(PauseWindowOpen, kEnterFrames)) return false;
    Tap(SDL_SCANCODE_UP);
    if (!Until(TakesInput, kEnterFrames)) return false;
    Tap(SDL_SCANCODE_SPACE);
    return Until(QuestionOpen, kEnterFrames) && AnswerYes();
}

bool AnswerYes() {
    if (Anim2dMsgGetCsr() != 0) Tap(SDL_SCANCODE_LEFT);
    if (Anim2dMsgGetCsr() != 0 || !Until(TakesInput, kEnterFrames)) return false;
    Tap(SDL_SCANCODE_SPACE);
    return true;
}

bool LoggedSinceAsk(const std::string& text) { return LogFrom(g_asked).find(text) != std::string::npos; }

bool UntilLogged(const std::string& text) { return UntilLoggedSince(g_asked, text); }

size_t LogMark() { return LogSize(); }

bool UntilLoggedSince(size_t mark, const std::string& text) {
    return Until([&] { return LogFrom(mark).find(text) != std::string::npos; }, kEnterFrames);
}

void WalkGroup(const char* name) {
    const Group* group = FindGroup(name);
    ASSERT_NE(group, nullptr);
    const fs::path base = BaseDisc();
    ASSERT_FALSE(base.empty()) << "the synthetic disc was not written";
    const fs::path folder = CaseFolder(name);
    for (int first = 0; first < int(group->rows.size());) {
        const int status = RunChild(*group, first, false, false, base, folder / ("user-from-" + std::to_string(first)));
        if (status == 0) break;
        if (status == 1) {
            ADD_FAILURE() << "rows of " << name << " failed (above)";
            break;
        }
        if (status < kStoppedAfter) {
            ADD_FAILURE() << "the walk of " << name << " from row " << first << " crashed or did not start (above)";
            break;
        }
        if ((status - kStoppedAfter) % 2 == 1) ADD_FAILURE() << "rows of " << name << " failed (above)";
        first = (status - kStoppedAfter) / 2 + 1;
    }
}

void WalkBoot(const std::vector<int>& chain) {
    const fs::path base = BaseDisc();
    ASSERT_FALSE(base.empty()) << "the synthetic disc was not written";
    std::string argument = std::to_string(chain.size());
    for (int p : chain) argument += " " + std::to_string(p);
    argument += " " + base.string();
    const int status = TestChild::RunInUserFolder("phase-walk-boot", argument, CaseFolder("boot") / "user");
    EXPECT_EQ(status, 0) << "the boot failed, crashed or did not start (above)";
}

void WalkGroupWithout(const char* name) {
    const Group* group = FindGroup(name);
    ASSERT_NE(group, nullptr);
    const fs::path base = BaseDisc();
    ASSERT_FALSE(base.empty()) << "the synthetic disc was not written";
    const fs::path folder = CaseFolder(std::string(name) + "-absent");
    for (int k = 0; k < int(group->rows.size()); ++k) {
        const Row& row = group->rows[size_t(k)];
        if (AbsentFiles(row).empty()) continue;
        const fs::path disc = folder / ("disc-" + std::to_string(k));
        const std::vector<uint32_t> absent = AbsentFiles(row);
        ASSERT_TRUE(DiscWithout(base, disc, absent));
        const int status = RunChild(*group, k, true, true, disc, folder / ("user-" + std::to_string(k)));
        EXPECT_EQ(status, 0) << row.name << " with its files " << Numbers(absent)
                             << " absent: the walk failed, crashed or did not start (above)";
    }
}

}  // namespace PhaseWalk
