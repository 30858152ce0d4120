/*
 * Test fixture for the game's windows, with made-up layouts and texts and a record of what the
 * windows play and print. Linker wraps stand in front of four game functions, note the call in the
 * lists of TestWindows and pass it on. SetUp lays the heap and the 2D, message and pad state anew
 * for each test, then empties the records. A test opens a window with Open and steps it with
 * Frame, waiting for file loads in between.
 */
#include "support/window_fixture.h"

#include "game/effect/effect_map_part.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/message.h"
#include "game/file/fileload.h"
#include "game/outgame/album_view.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "support/sound_system.h"
#include "tools/gamedata/text_writer.h"

// The recorded calls: the windows' sounds, labels and printed texts.
extern "C" {
// The linker's wrap option sends calls of a symbol to __wrap_ plus its name and leaves the
// original under __real_. The names here are mangled, so a changed parameter type in the game
// needs new names here too.
int __real__Z9SndSePlayjiiiP10SND_3D_SETi(uint32_t, int, int, int, SND_3D_SET*, int);
int __real__Z11BpPlayLabeliPKc(int, const char*);
int __real__Z12MsgPrintDataPKhiiiiiiii(const uint8_t*, int, int, int, int, int, int, int, int);
int __real__Z12MsgPrintPageiiiiiiiiii(int, int, int, int, int, int, int, int, int, int);
}

extern "C" {
int __wrap__Z9SndSePlayjiiiP10SND_3D_SETi(uint32_t id, int volume, int pitch, int fade, SND_3D_SET* set, int x) {
    TestWindows::sounds.push_back(id);
    // With an answer set the game's own function is not called, and the test decides the result.
    // The id is recorded either way.
    if (TestWindows::sound_answer) return TestWindows::sound_answer(id);
    return __real__Z9SndSePlayjiiiP10SND_3D_SETi(id, volume, pitch, fade, set, x);
}
int __wrap__Z11BpPlayLabeliPKc(int handle, const char* label) {
    // A null label is recorded as an empty string, since std::string cannot be built from null;
    // the game still gets the null.
    TestWindows::labels.push_back(label ? label : "");
    return __real__Z11BpPlayLabeliPKc(handle, label);
}
}

namespace TestWindows {

std::vector<uint32_t> sounds;
int (*sound_answer)(uint32_t id) = nullptr;
std::vector<std::string> labels;
std::vector<Printed> printed;
// Has to be set before the data set is filled, as it is read only then.
void (*extra_files)(TestData::DataSet& set) = nullptr;

namespace {

using TestB2d::Writer;
using TestPhf::Bytes;

// The game's own system heap range: everything below it holds fixed buffers
// (font packs at 0x104D000, the photo areas from 0x10EF000), which heap
// blocks placed there would overwrite with their headers.
constexpr uint32_t kHeapAddress = 0x137C100;
constexpr int kHeapSize = 0x400000;
constexpr int kGroups = 133;
constexpr int kMessages = 11;
constexpr int kMissionGroup = 100, kMissionNames = 111, kMissionMessages = 150;

// The position goes into the item's first key, not into its definition. The u value is used for
// sprites alone.
struct Item {
    int id;
    int kind;  // 0 sprite, 1 hook item, 2 rectangle
    const char* name;
    int x, y;
    int u = 0;
};

const Item kItems[] = {
    {1012, 0, "csr0", 100, 200, 0},   {1013, 0, "csr1", 200, 200, 4},  {1006, 0, "cursor", 40, 100},
    {1060, 0, "R YES", 120, 300},     {1061, 0, "R NO", 220, 300},     {1004, 0, "frame", 0, 0},
    {1037, 0, "line", 0, 20},         {1038, 0, "raise", 50, 60},      {1035, 2, "", 300, 40},
    {1045, 1, "text", 60, 80},        {1046, 1, "yes", 100, 200},      {1047, 1, "no", 200, 200},
    {1001, 1, "slot0_M", 40, 100},    {1005, 1, "slot1", 40, 140},     {1051, 1, "p0", 60, 100},
    {1008, 1, "p1_M", 60, 130},       {1009, 1, "p2_R", 60, 160},      {1036, 1, "item", 60, 240},
    {1023, 1, "body", 50, 90},        {1026, 1, "title", 50, 40},      {1027, 1, "page", 500, 40},
    {1024, 1, "pic", 320, 90},        {1018, 0, "next", 600, 200},     {1019, 0, "prev", 20, 200},
    {1014, 0, "next2", 600, 220},     {1020, 0, "prev2", 20, 220},     {1029, 1, "fade", 0, 0},
    {1011, 1, "fade_b", 0, 0},        {1002, 1, "title_b", 50, 40},    {1003, 1, "page_b", 500, 40},
    {1032, 0, "sel2", 10, 10},        {1070, 1, "yes_on", 120, 300},   {1071, 1, "no_off", 220, 300},
    {1072, 1, "yes_off", 120, 300},   {1073, 1, "no_on", 220, 300},
};

Bytes WindowLayout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).End();
    w.Label("in");
    // Each item is defined and at once given its key under "in", so playing that label places them
    // all.
    for (const Item& i : kItems) {
        if (i.kind == 0) w.Sprite(i.id, 0, i.u, 0, 8, 8, 0, i.name);
        else if (i.kind == 1) w.HookItem(i.id, 80, 16, 3, i.name);
        else w.Rect(i.id, 0x80808080u, 64, 64);
        w.Select(i.id).Repeat(1, 1).KeyXform(i.x, i.y, 1024, 1024, 128, 0);
    }
    w.End();
    // The closing animation runs 3 frames.
    w.Label("out").Select(1004).KeyAlpha(128, 0).KeyAlpha(0, 3).End();
    // Labels without any keys, there so that a lookup by these names finds something.
    for (const char* l : {"layout", "NewLabel_0", "txt", "txt_out", "gazou", "gazou_out"}) w.Label(l).End();
    // Never played: sizes the key pool for the keys of "in" plus those of
    // the later labels.
    w.Label("_pool_");
    // "in" has 35 transform keys, one for each item, and "out" has two alpha keys, so 60 leaves
    // room. A much longer item table needs a higher count.
    for (int i = 0; i < 60; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return w.Bytes();
}

// Takes lower-case letters and '|' only: a to z become 1 to 26, '|' becomes 0xFB, and 0xFF ends
// the message. "a|b" gives 1, 0xFB, 2, 0xFF.
TestText::Message Text(const std::string& s) {
    TestText::Message m(s.begin(), s.end());
    for (uint8_t& c : m) c = c == '|' ? 0xFB : static_cast<uint8_t>(c - 'a' + 1);
    m.push_back(0xFF);
    return m;
}

std::vector<uint8_t> TextFile() {
    std::vector<std::vector<TestText::Message>> groups(kGroups, std::vector<TestText::Message>(kMessages, Text("x")));
    groups[kGroup] = {Text("title"), Text("one"), Text("a|b|c|"), Text("one")};
    // The mission screens' texts and the missions' own run past 11.
    for (int g : {kMissionGroup, kMissionNames}) groups[g].resize(kMissionMessages, Text("x"));
    // Cut or filled to exactly kLetter82 messages, so that message n of kGroup is also found at
    // kLetter82 + n in the letter group.
    groups[kLetterGroup].resize(kLetter82, Text("x"));
    for (const TestText::Message& m : groups[kGroup]) groups[kLetterGroup].push_back(m);
    return TestText::TextFile(groups);
}

// The message a printed text is, or {-1, -1}.
std::pair<int, int> Which(const uint8_t* text) {
    // Compares addresses, not characters, because many messages have the same text. A copy of a
    // message is therefore not recognised.
    for (int g = 0; g < kGroups; ++g)
        for (int n = 0; n < (g == kMissionGroup || g == kMissionNames ? kMissionMessages : kMessages); ++n)
            if (GetMsgDataAddr(g, n) == text) return {g, n};
    return {-1, -1};
}

// The windows' files, declared with the program's other data sets so that
// they are there whichever test starts the file system first.
TestSound::System window_files([](TestSound::DataSet& set) {
    // One package serves all 24 file numbers, so every window type gets the same layout.
    const Bytes layout = TestPhf::Package({{"w.b2d", WindowLayout()}, {"tex.tm2", TestPhf::RampTexture()}});
    for (int file = 4826; file <= 4849; ++file) set.Add(static_cast<uint32_t>(file), layout);
    // Language texture packs: English small, French larger than its
    // buffer.
    set.Add(2761, Bytes(0x100, 0));
    set.Add(2762, Bytes(0x90000, 0));
    if (extra_files) extra_files(set);
});

}  // namespace

void ClearRecords() {
    sounds.clear();
    labels.clear();
    printed.clear();
}

std::vector<std::string> PrintedMessages() {
    std::vector<std::string> out;
    for (const Printed& p : printed) out.push_back(std::to_string(p.group) + "." + std::to_string(p.number));
    return out;
}

void Fixture::SetUp() {
    RecordingTest::SetUp();
    ASSERT_TRUE(window_files.Start());
    // Every block of the previous test is gone after this. Whatever still points into the old heap
    // must be reset before it is used, which is why the next calls follow directly.
    heapCtrlInit(GetSystemHeapWrkP(), kHeapAddress, kHeapSize);
    // The menu snow's sets lived on the heap just laid anew.
    EffMapPartInit();
    // So did an album left open by the last test.
    AlbumViewLayoutForget();
    B2dSystemInit();
    BpArenaSet(0x8f8000, 0x345000);
    // The texts have to be in place before the message system starts.
    TestText::Install(TextFile());
    MsgInit();
    PadKeyUpdate();
    // Cleared after the key update, so nothing that call left in the first pad reaches the test.
    pad_wrk[0] = PAD_WRK{};
    pad_wrk[0].connected = 1;
    Anim2dInit();
    // Last, so that calls made during the set-up do not count.
    ClearRecords();
}

void Fixture::TearDown() {
    // The layout animations go first, while the 2D system they use is still up.
    LayoutAnimClearAll();
    B2dSystemEnd();
    RecordingTest::TearDown();
}

// The press lasts for this frame only: both fields are zeroed at the end, so the next Frame
// without an argument sees no key. The windows run before the layouts are stepped.
void Fixture::Frame(uint16_t pressed) {
    pad_wrk[0].pressed = pressed;
    pad_wrk[0].repeat = pressed;
    LayoutAnimMain();
    BpCtlFrameReset();
    BpCtlMain();
    pad_wrk[0].pressed = 0;
    pad_wrk[0].repeat = 0;
}

// A failed ASSERT leaves only this function; the caller carries on with the test marked as failed.
void Fixture::Arrive() { ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; })); }

// Waits for the files, then allows up to four frames for state 2, with another wait after each
// since a frame may request more. The checks do not stop the test, so the slot returned may be
// negative or not yet in that state.
int Fixture::Open(int type, int offset_y) {
    const int slot = LayoutAnimStart(type, offset_y);
    EXPECT_GE(slot, 0);
    Arrive();
    for (int i = 0; i < 4 && LayoutAnimGetState(slot) != 2; ++i) {
        Frame();
        Arrive();
    }
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    return slot;
}

// Runs a frame before the first look, so the result is at least 1 even if the state held already:
// a state reached in the third frame gives 3. Returns -1 if max frames pass without it.
int Fixture::FramesUntil(int slot, int state, int max) {
    for (int n = 1; n <= max; ++n) {
        Frame();
        if (LayoutAnimGetState(slot) == state) return n;
    }
    return -1;
}

// Requests the same layout until the game refuses with a negative handle. The handles are returned
// so that the caller can give slots back.
std::vector<int> TakeEveryLayoutSlot() {
    std::vector<int> taken;
    for (int h = BpCtlLoadReq(4834, nullptr); h >= 0; h = BpCtlLoadReq(4834, nullptr)) taken.push_back(h);
    return taken;
}

}  // namespace TestWindows

extern "C" {
int __wrap__Z12MsgPrintDataPKhiiiiiiii(const uint8_t* text, int x, int y, int colour, int alpha, int pri, int x_gap,
                                     int y_gap, int align) {
    // This call carries only a pointer, so the message is looked up; a text from outside the table
    // is recorded as -1, -1.
    const auto [g, n] = TestWindows::Which(text);
    TestWindows::printed.push_back({g, n, x, y, alpha, align, text});
    return __real__Z12MsgPrintDataPKhiiiiiiii(text, x, y, colour, alpha, pri, x_gap, y_gap, align);
}
int __wrap__Z12MsgPrintPageiiiiiiiiii(int group, int number, int x, int y, int colour, int alpha, int pri, int x_gap,
                                     int y_gap, int align) {
    // Group and number come with the call, so no lookup is needed, and the record's last field
    // keeps its default.
    TestWindows::printed.push_back({group, number, x, y, alpha, align});
    return __real__Z12MsgPrintPageiiiiiiiiii(group, number, x, y, colour, alpha, pri, x_gap, y_gap, align);
}
}
