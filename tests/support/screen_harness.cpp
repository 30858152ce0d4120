#include "support/screen_harness.h"

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/phase12.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/cam_menu_files.h"
#include "support/extras_files.h"
#include "support/map_screen_files.h"
#include "support/mission_files.h"
#include "support/title_rooms.h"

#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/data_set.h"
#include "tools/gamedata/phf_writer.h"
#include "tools/gamedata/sound_data.h"

#include <algorithm>
#include <cstdio>

namespace TestScreens {

namespace {

using TestB2d::Writer;

// Every label a screen plays; each runs two frames.
const char* const kLabels[] = {
    "START_in", "START_back", "START_next", "START_out", "next", "back", "difficulty_in", "difficulty_back",
    "diffuculty_next", "NewLabel_0", "in", "out", "outgame_in", "finder", "normal", "findaer_out", "nomal_out", "layout",
    // The album's.
    "hensyu_in", "hensyu_out", "hensyu_albmslct", "hensyu_menuon", "hensyu_menuoff", "hensyu_sorton", "hensyu_sortoff",
    "hensyu_next", "hensyu_back", "hensyuA_next", "hensyuA_back", "hensyuB_next", "hensyuB_back", "load_in", "load_out",
    "kakudaiA_in", "kakudaiB_in", "kakudaiA_out", "kakudaiB_out", "kakudai_sorton", "kakudai_sortoff",
    // The start menu's.
    "nanido_menu_in", "nanido_menu_out", "costume_in", "costume_out",
};
// Named hook items of the title and the video-mode screen.
const char* const kHooks[] = {"menu", "arw", "menu_diffuculty", "arw_diffuculty", "movie", "setting_msg", "timer"};
// Named sprites of the title.
const char* const kSprites[] = {"R newgame", "R loadgame", "R albm", "R opt", "R Video", "R esy",
                                "R nml",     "R hrd",      "R nightmare", "R csl", "R arw"};
constexpr int kTimer = 1001;  // the rectangle whose alpha the labels animate

// One layout for every screen: the named items above, hook items 1002-1040
// for the screens that name their items by number, and the labels.
std::vector<uint8_t> ScreenLayout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).Rect(kTimer, 0x80808080u, 8, 8);
    for (int id = 1002; id <= 1040; ++id) w.HookItem(id, 100, 20, 0, "");
    int id = 1100;
    for (const char* name : kHooks) w.HookItem(id++, 100, 20, 0, name);
    for (const char* name : kSprites) w.Sprite(id++, 0, 0, 0, 8, 8, 0, name);
    for (int i = 1001; i < id; ++i) {
        if (i > 1040 && i < 1100) continue;
        w.Select(i).KeyXform(100 + i % 7, 100 + 10 * (i % 11), 1024, 1024, 128, 0);
        if (i >= 1100 + int(std::size(kHooks))) w.Repeat(1, 1);
    }
    w.End();
    for (const char* label : kLabels) w.Label(label, 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(128, 2).End();
    for (const char* label : cmn_fade_layer_label) w.Label(label, 1).Select(kTimer).KeyAlpha(128, 0).End();
    w.Label("_pool_");
    for (int i = 0; i < 120; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return TestPhf::Package({{"s.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

void AddScreenFiles(TestData::DataSet& set) {
    const std::vector<uint8_t> layout = ScreenLayout();
    // Fade layer, card slots, cover, title, title picture, video mode, the five option
    // layouts, each by language.
    for (int first : {4541, 4607, 4613, 4649, 4657, 4693, 4698, 4703, 4708, 4713})
        for (int language = 0; language < 5; ++language) set.Add(uint32_t(first + language), layout);
    // The game-over menu, the game-clear results and the selection menu; the
    // results of the fifth language are damaged (bytes that are no layout),
    // for the results without their layout.
    for (int first : {4618, 4662, 4667})
        for (int language = 0; language < 5; ++language)
            set.Add(uint32_t(first + language), first + language != 4666 ? layout : std::vector<uint8_t>(64, 0x5A));
    // The start menu's frame and mission backdrop, and its pages by language.
    set.Add(4723, layout);
    set.Add(4734, layout);
    for (int first : {4718, 4724, 4729, 4760})
        for (int language = 0; language < 5; ++language) set.Add(uint32_t(first + language), layout);
    // The album's five layouts.
    for (int first : {4623, 4628, 4633, 4638, 4643})
        for (int language = 0; language < 5; ++language) set.Add(uint32_t(first + language), layout);
    // The puzzles' layouts, with and without their items.
    for (int file = 4780; file <= 4825; ++file) set.Add(uint32_t(file), layout);
    // The stone puzzle's closing voice (a subtitled voice, never streamed).
    set.Add(4521, std::vector<uint8_t>(16, 0));
    set.Add(4648, layout);
    set.Add(4654, layout);
    // The file menu's layout by language with its category, title and note
    // pictures, and the cassette player's layout.
    for (int language = 0; language < 5; ++language) set.Add(uint32_t(4584 + language), layout);
    for (int file = 1973; file <= 2037; ++file) set.Add(uint32_t(file), TestPhf::RampTexture());
    // The file menu's sound bank.
    const std::vector<uint8_t> bank = TestSound::LoopingSample(TestSound::Sine(28 * 8, 28.0, 3000.0));
    set.Add(7113, bank);
    set.Add(7114, TestSound::HxdHeader({TestSound::Record(0, 0, 0, int32_t(bank.size()))}));
    set.Add(4605, layout);
    // Music on the disc with its headers cut short: the mission start's, the
    // mission clear's (also the ghost list's bonus page's), the mission
    // failed's and a track the title may be set to play (game over). The
    // stream player refuses every one of them, and the screens go on
    // without their music.
    for (int music : {4021, 4023, 4025, 4027}) {
        set.Add(uint32_t(music), std::vector<uint8_t>(0x800, 0));
        set.Add(uint32_t(music + 1), std::vector<uint8_t>(4, 0));
    }
    // The attract movie's scene file (scene 24), which a movie request asks for.
    set.Add(2427 + 3 * 24, std::vector<uint8_t>(16, 0));
    // The two ending movies' scene files (scenes 21 and 22).
    for (int scene : {21, 22}) set.Add(uint32_t(2427 + 3 * scene), std::vector<uint8_t>(16, 0));
    // The rooms the title's backdrop may show.
    TestData::AddTitleRoomFiles(set);
    // The camera upgrade menu and its HUD.
    TestCamMenu::AddFiles(set);
    // The story map: the 2D map's records and the map screen.
    TestMapScreen::AddFiles(set);
    // The mission page, the mission loading screen and the mission's screens.
    TestMission::AddFiles(set);
    // The start menu's points shop and gallery.
    TestExtras::AddFiles(set);
}

[[maybe_unused]] const bool registered = [] {
    TestWindows::extra_files = AddScreenFiles;
    return true;
}();

std::vector<Change> changes;
int16_t last_target = -1;

// The handlers of the phases a test stands in for.
struct SavedPhase {
    int phase;
    GPHASE_INI_FUNC ini;
    GPHASE_PRE_FUNC pre;
    GPHASE_ONE_FUNC one;
    GPHASE_AFTER_FUNC after;
    GPHASE_END_FUNC end;
};
std::vector<SavedPhase> stood_in;

int GiveWay() { return GetGPhaseCtrl()->request != -1 ? 1 : 0; }

GPHASE_PRE_FUNC saved_pre = nullptr;
GPHASE_ONE_FUNC saved_one = nullptr;
GPHASE_AFTER_FUNC saved_after = nullptr;

// The root phase of the tests: no renderer frame, no pad read (the test
// sets the pad's words), no sound list sent; the sound front end's frame
// runs, so that the music a screen waits for is preloaded or refused as in
// play; the layouts' frame is reset.
void pre_root() { SndMain(); }
int one_root() { return 0; }
void after_root() { BpCtlFrameReset(); }

void Record() {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    if (ctrl->target != last_target) {
        changes.push_back({ctrl->current, ctrl->target});
        last_target = ctrl->target;
    }
}

}  // namespace

void Harness::SetUp() {
    Fixture::SetUp();
    saved_pre = pre_func[0];
    saved_one = one_func[0];
    saved_after = after_func[0];
    pre_func[0] = pre_root;
    one_func[0] = one_root;
    after_func[0] = after_root;
    GetGPhaseTree()->Init(gphase_tree_def);
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    ctrl->Init();
    ctrl->SetNext(0, 0);
    ctrl->Change();
    ctrl->Main();
    changes.clear();
    last_target = ctrl->target;
    pad_lock[0] = 0;
    capCtl* fade = GetCmnFadeLayer();
    fade->Init();
    fade->Load();
    for (int i = 0; i < 10 && !CmnFadeLayerIsReady(); ++i) {
        Arrive();
        BpCtlMain();
    }
    ASSERT_TRUE(CmnFadeLayerIsReady());
}

void Harness::TearDown() {
    GetGPhaseCtrl()->Term();
    GetGPhaseTree()->Term();
    for (auto s = stood_in.rbegin(); s != stood_in.rend(); ++s) {
        ini_func[s->phase] = s->ini;
        pre_func[s->phase] = s->pre;
        one_func[s->phase] = s->one;
        after_func[s->phase] = s->after;
        end_func[s->phase] = s->end;
    }
    stood_in.clear();
    pre_func[0] = saved_pre;
    one_func[0] = saved_one;
    after_func[0] = saved_after;
    GetCmnFadeLayer()->Release();
    Fixture::TearDown();
}

void Harness::StandIn(int phase, void (*pre)()) {
    stood_in.push_back({phase, ini_func[phase], pre_func[phase], one_func[phase], after_func[phase], end_func[phase]});
    ini_func[phase] = nullptr;
    pre_func[phase] = pre;
    one_func[phase] = GiveWay;
    after_func[phase] = nullptr;
    end_func[phase] = nullptr;
}

bool Harness::Enter(int phase, int max) {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    ctrl->SetNext(int16_t(phase), 0);
    ctrl->Change();
    Record();
    return StepUntil(phase, max) >= 0;
}

void Harness::Step(uint16_t pressed) {
    pad_wrk[0].pressed = pressed;
    pad_wrk[0].repeat = pressed;
    pad_wrk[0].held = pressed;
    GetGPhaseCtrl()->Main();
    Record();
    pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
    Arrive();
}

void Harness::Press(uint16_t pressed) {
    Step(pressed);
    Step();
}

int Harness::StepUntil(int phase, int max) {
    for (int n = 0; n <= max; ++n) {
        if (Leaf() == phase && LeafRunning()) return n;
        Step();
    }
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    if (leaf)
        std::fprintf(stderr, "screen harness: phase %d not reached; the leaf is %d in state %d at step %d\n", phase,
                     leaf->phase, leaf->state, leaf->step);
    return -1;
}

int Harness::Leaf() {
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    return leaf ? leaf->phase : -1;
}

bool Harness::LeafRunning() {
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    return leaf && leaf->state == GPHASE_STATE_RUN;
}

const std::vector<Change>& Harness::Changes() { return changes; }

bool Harness::Changed(int from, int to) {
    return std::find(changes.begin(), changes.end(), Change{from, to}) != changes.end();
}

bool Harness::Played(const std::string& label) {
    const auto& l = TestWindows::labels;
    return std::find(l.begin(), l.end(), label) != l.end();
}

bool Harness::Sounded(uint32_t id) {
    const auto& s = TestWindows::sounds;
    return std::find(s.begin(), s.end(), id) != s.end();
}

void Harness::EndQuestion() {
    if (Leaf() != 12) return;
    for (int n = 0; n < 20 && end_Phase12() == 0; ++n) {
    }
}

}  // namespace TestScreens
