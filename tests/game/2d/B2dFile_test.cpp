// Layout files: set-up and label tables, the work size, running labels and
// the command semantics with the part flags, and files that lie about
// their size.
#include "game/2d/B2dFile.h"

#include "game/2d/B2dInp.h"
#include "support/b2d_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestB2d::CallsOf;
using TestB2d::Form;
using TestB2d::Loaded;
using TestB2d::Writer;

// Fixture for the layout file tests. The engine and its call recorder are process-wide, so each
// test starts from a reset engine and sees only its own layouts. Most tests write a file with
// Writer, load it through Loaded, then check the items and keys it made and the errors it
// reported.
class B2dFile : public testing::Test {
protected:
    void SetUp() override { TestB2d::ResetEngine(); }

    // Collects slot 2 of the recorded Error calls, in the order they were reported; slot 0 holds
    // the code instead. The recorder keeps adding up until Calls().clear(), so a test that wants
    // only the errors of one step has to clear first.
    static std::vector<int> ErrorLines() {
        std::vector<int> lines;
        for (const auto& c : CallsOf(Form::Error)) lines.push_back(static_cast<int>(c.slot[2]));
        return lines;
    }

    static int32_t Part(const B2D_ITEM* item, int part) { return item ? item->parts[part].current : -999; }
};

TEST_F(B2dFile, CommandLengths) {
    const std::vector<uint8_t> bytes =
        Writer().CmdN(B2D_CMD_NOP, 0, {}).CmdN(B2D_CMD_NOP, -5, {}).CmdN(B2D_CMD_NOP, 3, {}).End().Bytes();
    // The first command follows the 16-byte header.
    const auto* first = reinterpret_cast<const B2D_CMD*>(bytes.data() + 16);
    const auto* second = B2dCmdNext(first);
    const auto* third = B2dCmdNext(second);
    // A command takes 8 bytes for opcode and n plus 4 per payload word, and an n below 1 steps as
    // 1. So n = 0 and n = -5 both advance 8 + 4 = 12 bytes, while n = 3 advances 8 + 12 = 20,
    // which puts End at 16 + 24 + 20 = 60.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(second) - bytes.data(), 16 + 12);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(third) - bytes.data(), 16 + 24);
    EXPECT_EQ(B2dCmdGetOp(B2dCmdNext(third)), uint32_t{B2D_CMD_END});
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(B2dCmdNext(third)) - bytes.data(), 16 + 24 + 20);

    // A run steps the same way: the sprite after the odd commands is made.
    Loaded l(0, Writer()
                    .Label("_RegistSprite_")
                    .CmdN(B2D_CMD_NOP, 0, {})
                    .CmdN(B2D_CMD_NOP, -5, {})
                    .CmdN(B2D_CMD_NOP, 3, {})
                    .Sprite(1, 0, 0, 0, 8, 8)
                    .End());
    EXPECT_NE(l.Item(1), nullptr);
}

TEST_F(B2dFile, LabelTableHoldsTheFirst128) {
    Writer w;
    for (int i = 0; i < 130; ++i) w.Label(("L" + std::to_string(i)).c_str()).Sprite(i, 0, 0, 0, 1, 1).End();
    Loaded l(1, w, false);
    // Two labels do not fit, yet the overflow is reported once, not per label, and the set-up
    // still leaves the first 128 usable.
    EXPECT_EQ(ErrorLines(), std::vector<int>{990});
    EXPECT_EQ(CallsOf(Form::Error)[0].text, "B2dFile");
    EXPECT_EQ(l.Play("L0"), 0);
    EXPECT_EQ(l.Play("L127"), 0);
    EXPECT_EQ(l.Play("L128"), -1);
    EXPECT_EQ(l.Play("L129"), -1);
    // Index 127 is the last one in the table; its item shows that the label's commands really ran.
    EXPECT_NE(l.Item(127), nullptr);
    EXPECT_STREQ(B2dFileGetLabelName(1, 127), "L127");
    EXPECT_EQ(l.labels, 130);
    const B2D_CMD* out[130];
    // Listing walks the file itself and not the 128-entry table, so it finds 130. An output array
    // one entry too small gives -1, while a null array with size 0 just asks for the count.
    EXPECT_EQ(B2dFileListLabels(l.file.data(), static_cast<uint32_t>(l.file.size()), out, 130), 130);
    EXPECT_EQ(B2dFileListLabels(l.file.data(), static_cast<uint32_t>(l.file.size()), out, 129), -1);
    EXPECT_EQ(B2dFileListLabels(l.file.data(), static_cast<uint32_t>(l.file.size()), nullptr, 0), 130);
}

TEST_F(B2dFile, RunsGoOnPastLabelsUntilEndOrAnUnknownOpcode) {
    Loaded l(2, Writer()
                    .Label("a")
                    .Sprite(1, 0, 0, 0, 8, 8)
                    .Label("b")
                    .Sprite(2, 0, 0, 0, 8, 8)
                    .End()
                    .Sprite(3, 0, 0, 0, 8, 8)
                    .End()
                    .Label("c")
                    .Sprite(4, 0, 0, 0, 8, 8)
                    .Cmd(37, {0})
                    .Sprite(5, 0, 0, 0, 8, 8)
                    .End()
                    .Label("d")
                    .Cmd(200, {})
                    .End(),
             false);
    // Label b does not end a run: starting at a, the run passes it, makes sprite 2 and stops at
    // the first End, so sprite 3 is not made.
    EXPECT_EQ(l.Play("a"), 0);
    EXPECT_NE(l.Item(2), nullptr);
    TestB2d::Calls().clear();
    EXPECT_EQ(B2dCtlFindItem(2, 3), nullptr);
    // The run stops at the unknown opcode with -1, but what it did before stays done: sprite 4
    // exists and sprite 5 does not.
    EXPECT_EQ(B2dFileRunCmds(2, B2dFileFindLabel(2, "c")), -1);
    EXPECT_NE(l.Item(4), nullptr);
    EXPECT_EQ(B2dCtlFindItem(2, 5), nullptr);
    EXPECT_EQ(B2dFileRunCmds(2, B2dFileFindLabel(2, "d")), -1);
    EXPECT_EQ(l.Play("d"), 0);  // found and run, whatever the run returned
}

TEST_F(B2dFile, WorkSize) {
    // Starting at -1 makes an output that was not written stand out from a real count of 0.
    int items = -1, keys = -1, labels = -1;
    // Sections: 2 + 5 keys, then 1 + 1 + 2 (Nop and Anchor count); the keys
    // after the last End are not counted.
    const std::vector<uint8_t> ok = Writer()
                                        .Label("a")
                                        .Sprite(1, 0, 0, 0, 1, 1)
                                        .Rect(2, 0, 1, 1)
                                        .KeyPos(0, 0, 1)
                                        .KeyXform(0, 0, 0, 0, 0, 1)
                                        .End()
                                        .Label("b")
                                        .Group(3)
                                        .Nop()
                                        .KeyAlpha(0, 1)
                                        .Anchor(0, 0)
                                        .Input(3, "a")
                                        .End()
                                        .KeyXform(0, 0, 0, 0, 0, 1)
                                        .KeyXform(0, 0, 0, 0, 0, 1)
                                        .Bytes();
    // Items add up over the sections, 2 + 1 = 3, but for keys only the largest section counts:
    // max(2 + 5, 1 + 1 + 2) = 7, not 11. Input adds to neither.
    EXPECT_EQ(B2dFileGetWorkSize(ok.data(), static_cast<uint32_t>(ok.size()), &items, &keys, &labels),
              static_cast<int>(3 * sizeof(B2D_ITEM) + 7 * sizeof(B2D_KEY)));
    EXPECT_EQ(items, 3);
    EXPECT_EQ(keys, 7);
    EXPECT_EQ(labels, 2);

    const std::vector<uint8_t> bad = Writer().Label("a").Cmd(99, {}).End().Bytes();
    // An unknown opcode among the counted commands fails the whole size query. The three outputs
    // are optional and may be null.
    EXPECT_EQ(B2dFileGetWorkSize(bad.data(), static_cast<uint32_t>(bad.size()), nullptr, nullptr, nullptr), -1);
    // An unknown opcode beyond the counted commands does not matter.
    const std::vector<uint8_t> beyond = Writer().Label("a").End().Cmd(99, {}).Count(2).Bytes();
    // Only Label and End are counted, and neither needs an item or a key, so the size is 0. That
    // is a valid result, unlike -1.
    EXPECT_EQ(B2dFileGetWorkSize(beyond.data(), static_cast<uint32_t>(beyond.size()), nullptr, nullptr, nullptr), 0);
}

TEST_F(B2dFile, FilesCutShortAreRefused) {
    const std::vector<uint8_t> whole = Writer().Label("a").Sprite(1, 0, 0, 0, 8, 8, 0, "name").End().Bytes();
    const uint32_t size = static_cast<uint32_t>(whole.size());
    // One byte less than the header.
    EXPECT_EQ(B2dFileSetup(4, whole.data(), 15), -2);
    EXPECT_EQ(B2dFileSetup(4, whole.data(), size - 20), -2);  // the counted End is cut off
    // The same cut file gives -1 here and in the label listing, where set-up gives -2.
    EXPECT_EQ(B2dFileGetWorkSize(whole.data(), size - 20, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(B2dFileListLabels(whole.data(), size - 20, nullptr, 0), -1);
    // The refused set-ups leave no label behind that a lookup could find.
    EXPECT_EQ(B2dFileFindLabel(4, "a"), nullptr);

    // Counts and offsets pointing far away.
    for (int word : {1, 3}) {
        // Header words 1 and 3 are overwritten one at a time in a fresh copy, so each must be
        // caught by its own check. The value is positive as a signed number, so a test for
        // negatives would not stop it.
        std::vector<uint8_t> lying = whole;
        const int32_t huge = 0x7FFFFFF0;
        std::memcpy(lying.data() + 4 * word, &huge, 4);
        EXPECT_EQ(B2dFileSetup(4, lying.data(), size), -2) << "word " << word;
    }
    // A command whose n runs past the end.
    std::vector<uint8_t> long_n = whole;
    // Four times this n is 0x100000000, which is 0 in 32 bits. A length worked out in 32 bits
    // would come to 8 + 0 = 8 bytes and seem to fit, so the check must hold without that wrap.
    const int32_t n = 0x40000000;
    std::memcpy(long_n.data() + 16 + 4, &n, 4);
    EXPECT_EQ(B2dFileSetup(4, long_n.data(), size), -2);
}

TEST_F(B2dFile, RunsStopAtTheFileEnd) {
    // Only the Label is counted; the Sprite after it is cut in the middle of
    // its payload, and the string table is gone.
    std::vector<uint8_t> bytes = Writer().Label("a").Sprite(1, 0, 0, 0, 8, 8).Count(1).Bytes();
    // Keeps the 16-byte header, the 20-byte Label, the Sprite's opcode and n (8 bytes) and six of
    // its payload words (24 bytes), 68 bytes in all.
    bytes.resize(16 + 20 + 8 + 4 * 6);
    std::vector<uint64_t> work(1024);
    ASSERT_EQ(B2dCtlSetup(5, work.data(), 4, 4), 0);
    // Set-up succeeds because the one counted command lies whole inside the file; what follows it
    // is left to the run to check.
    ASSERT_EQ(B2dFileSetup(5, bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    const B2D_CMD* label = nullptr;
    // The label is fetched by listing and not by name, since its name cannot be read any more.
    ASSERT_EQ(B2dFileListLabels(bytes.data(), static_cast<uint32_t>(bytes.size()), &label, 1), 1);
    EXPECT_EQ(B2dFileGetLabelName(5, 0), nullptr);  // its name lies outside
    // A run is bounded by the file's size and not by the command count: it steps past the counted
    // Label, meets the cut Sprite and ends with -1 before an item is made.
    EXPECT_EQ(B2dFileRunCmds(5, label), -1);
    EXPECT_EQ(B2dCtlGetItemList(5), nullptr);
    // A command outside the file is not run.
    EXPECT_EQ(B2dFileRunCmds(5, reinterpret_cast<const B2D_CMD*>(bytes.data() + bytes.size())), -1);
}

TEST_F(B2dFile, StringsOutsideTheFileReadAsNone) {
    Loaded l(6, Writer()
                    .Label("_RegistSprite_")
                    .Cmd(B2D_CMD_SPRITE, {1, 0, 0, 0, 8, 8, 0, 0x7FFFFFFF, 0, 0, -1})
                    .Cmd(B2D_CMD_HOOK_ITEM, {2, 8, 8, 0, -4, 0, 0, -1})
                    .Sprite(3, 0, 0, 0, 8, 8, 0, "ok")
                    .End());
    // A bad name offset, whether past the end or negative, does not stop the creating command:
    // both items exist, only without a name.
    ASSERT_NE(l.Item(1), nullptr);
    EXPECT_EQ(l.Item(1)->name, nullptr);
    EXPECT_EQ(l.Item(2)->name, nullptr);
    EXPECT_STREQ(l.Item(3)->name, "ok");
    // The last string, unterminated, is none as well.
    std::vector<uint8_t> bytes = l.file;
    // Drops the terminating zero of "ok", so reading that string would run past the end of the
    // file.
    bytes.pop_back();
    ASSERT_EQ(B2dFileSetup(6, bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    // The other strings stay readable; only the one without an end is refused.
    EXPECT_STREQ(B2dFileGetString(6, 0), "_RegistSprite_");
    // "_RegistSprite_" takes 14 characters and a zero, so the next string starts at offset 15.
    EXPECT_EQ(B2dFileGetString(6, 15), nullptr);  // "ok"
}

TEST_F(B2dFile, ItemCommandsAndSelect) {
    Loaded l(7, Writer()
                    .Label("_RegistSprite_")
                    .Group(10, "grp")
                    .Sprite(1, 2, 3, 4, 5, 6, 7, "spr", 10)
                    .Select(1)
                    .KeyAlpha(100, 0)
                    .Sprite(5, 0, 0, 0, 8, 8)  // no Select of 5 follows
                    .KeyAlpha(50, 0)
                    .Anchor(512, 1024)
                    .Repeat(2, 3, 0x10000)
                    .Text(42)
                    .End());
    // Key commands go to the item chosen by Select, not to the one made last. Creating sprite 5
    // leaves item 1 selected, so the later alpha, anchor, repeat and text commands all land on
    // item 1.
    B2D_ITEM* s = l.Item(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Part(s, B2D_PART_PARENT), 10);
    EXPECT_EQ(Part(l.Item(10), B2D_PART_PARENT), -1);  // the group's parent word
    EXPECT_EQ(Part(s, B2D_PART_ALPHA), 100);
    // The first alpha key sets the value at once; the second waits behind it in the list, so the
    // current value is still 100.
    EXPECT_EQ(s->parts[B2D_PART_ALPHA].keys->next->target, 50);
    EXPECT_EQ(Part(l.Item(5), B2D_PART_ALPHA), 0);
    EXPECT_EQ(Part(s, B2D_PART_ANCHOR_X), 512);
    EXPECT_EQ(s->parts[B2D_PART_ANCHOR_Y].start, 1024);
    // Anchor writes start and current directly and leaves no key, although the work size counts
    // keys for it.
    EXPECT_EQ(s->parts[B2D_PART_ANCHOR_X].keys, nullptr);
    EXPECT_EQ(Part(s, B2D_PART_REPEAT_X), 2);
    // The tile bits travel in the kind of the horizontal repeat key only; the vertical one gets 0.
    EXPECT_EQ(s->parts[B2D_PART_REPEAT_X].keys->kind, 0x10000u);
    EXPECT_EQ(s->parts[B2D_PART_REPEAT_Y].keys->kind, 0u);
    EXPECT_EQ(Part(s, B2D_PART_REPEAT_Y), 3);
    EXPECT_EQ(Part(s, B2D_PART_TEXT), 42);
    EXPECT_EQ(s->parts[B2D_PART_TEXT].keys->frames, 0);

    // Delete removes the current id's item; End then forgets the id.
    Writer w;
    // No Select is needed before Delete: the current id is that of the sprite just made, 2, so
    // sprite 1 stays.
    w.Label("_RegistSprite_").Sprite(1, 0, 0, 0, 8, 8).Sprite(2, 0, 0, 0, 8, 8).Delete().End();
    Loaded d(8, w);
    EXPECT_NE(d.Item(1), nullptr);
    TestB2d::Calls().clear();
    EXPECT_EQ(B2dCtlFindItem(8, 2), nullptr);
}

TEST_F(B2dFile, IdMinusOneNamesNoItem) {
    // -1 marks free pool slots: neither Select nor a creating command may take
    // one for an item, whatever the work area held before set-up.
    Loaded l(9, Writer()
                    .Label("_RegistSprite_")
                    .Sprite(2, 0, 0, 0, 8, 8)
                    .Select(-1)
                    .KeyAlpha(100, 0)
                    .Sprite(-1, 0, 0, 0, 8, 8)
                    .End(),
             false);
    // Fills the work area with a non-zero pattern, so that the reset has to mark the slots free
    // itself and cannot lean on zeroed memory. It has to come before the reset, which builds the
    // pool again.
    std::memset(l.work.data(), 0xA5, l.work.size() * sizeof(l.work[0]));
    ASSERT_EQ(B2dCtlReset(l.layout), 0);
    // The result is -2 and not the -1 of a run broken off by an unknown opcode.
    EXPECT_EQ(B2dFileRunCmds(l.layout, B2dFileFindLabel(l.layout, "_RegistSprite_")), -2);
    EXPECT_EQ(B2dCtlCountItemList(l.layout), 1);
    EXPECT_EQ(B2dCtlGetItemList(l.layout), l.Item(2));
    // Walks the whole pool and not the item list: a key wrongly given to a free slot would not
    // show in the list. The alpha of 100 after Select(-1) is the value to look for; the fill
    // pattern cannot be mistaken for it.
    for (int i = 0; i < l.items; ++i) {
        const B2D_ITEM& slot = B2dCtlGetItems(l.layout)[i];
        if (slot.id == -1) {
            EXPECT_NE(slot.parts[B2D_PART_ALPHA].current, 100);
        }
    }
}

TEST_F(B2dFile, ReplaceFlagBelongsToPartNumbers) {
    const Writer w = Writer()
                         .Label("_RegistSprite_")
                         .Sprite(1, 0, 0, 0, 8, 8)
                         .Sprite(2, 0, 0, 0, 8, 8)
                         .Select(1)
                         .KeyAlpha(128, 0)
                         .Select(2)
                         .KeyAlpha(128, 0)
                         .End()
                         .Label("fade", 1)
                         .Select(1)
                         .KeyAlpha(0, 4)
                         .Select(2)
                         .KeyAlpha(0, 4)
                         .End()
                         // Sizes the key pool for appended keys: the pool
                         // holds the largest section's keys only.
                         .Label("room")
                         .KeyXform(0, 0, 0, 0, 0, 1)
                         .End();
    // After "fade" three keys are in use, one on item 1 and two on item 2. The first two sections
    // need only two each, so the five keys of "room" give the pool its spare space.
    Loaded l(9, w);
    B2D_PART* a1 = &l.Item(1)->parts[B2D_PART_ALPHA];
    B2D_PART* a2 = &l.Item(2)->parts[B2D_PART_ALPHA];
    // Differs from the old target 128 and the new target 0, so a kept value can be told from one
    // that jumped to either.
    a1->current = 96;  // mid-animation
    EXPECT_EQ(l.Play("fade"), 0);
    // Item 1's first alpha key cleared its list and kept its value.
    ASSERT_NE(a1->keys, nullptr);
    EXPECT_EQ(a1->keys->next, nullptr);
    EXPECT_EQ(a1->keys->kind, B2D_KEY_LINEAR | B2D_KEY_KEEP);
    EXPECT_EQ(a1->current, 96);
    // The fade now runs from 96 down to 0, without a jump back to 128.
    EXPECT_EQ(a1->start, 96);
    // Item 2's key was appended: the bit was used up, and Select re-arms it
    // only in continue mode.
    ASSERT_NE(a2->keys->next, nullptr);
    // The list still begins with the key from registration; the fade follows as the second.
    EXPECT_EQ(a2->keys->next->target, 0);

    // Playing in continue mode arms the bit again at each Select, so item 2 now gets its list
    // replaced as item 1 did before.
    l.PlayEx("fade");
    EXPECT_EQ(a2->keys->next, nullptr);  // re-armed by Select
    EXPECT_EQ(a2->keys->kind, B2D_KEY_LINEAR | B2D_KEY_KEEP);
}

TEST_F(B2dFile, ContinueModeDropsMarkedKeys) {
    const Writer w = Writer()
                         .Label("_RegistSprite_")
                         .Sprite(1, 0, 0, 0, 8, 8)
                         .End()
                         .Label("in")
                         .Select(1)
                         .KeyAlpha(64, 4, B2D_KEY_LINEAR | B2D_KEY_CONTINUE_DROP)
                         .KeyAlpha(128, 4)
                         .KeyPos(10, 10, 4)
                         .Select(1)
                         .KeyAlpha(32, 4)
                         .End();
    Loaded l(10, w);
    B2D_ITEM* item = l.Item(1);
    // In continue mode a key marked CONTINUE_DROP is left out and makes its part skip further keys
    // until the next Select. The unmarked alpha key to 128 is therefore dropped too, and the one
    // to 32 after the second Select is kept.
    EXPECT_EQ(l.PlayEx("in"), 0);
    const B2D_PART& alpha = item->parts[B2D_PART_ALPHA];
    ASSERT_NE(alpha.keys, nullptr);
    EXPECT_EQ(alpha.keys->target, 32);  // both keys before the second Select dropped
    EXPECT_EQ(alpha.keys->next, nullptr);
    // Skipping is held per part, so the position keys between the two Selects are added as usual.
    EXPECT_EQ(item->parts[B2D_PART_X].keys->target, 10);

    // In normal mode nothing is dropped; the continue bits are cleared after
    // a play, also of a missing label.
    B2dFileSetPartFlags(10, B2D_PF_CONTINUE | B2D_PF_SKIP);
    // The bits are set by hand and must be gone even though no label was found. Were they left,
    // the next key would be dropped and the count below would be 1, not 2.
    EXPECT_EQ(l.PlayEx("missing"), -1);
    // No item is passed: the key goes to the item the last run selected, behind the key to 32.
    EXPECT_EQ(B2dFileAddKey(10, B2D_PART_ALPHA, B2D_KEY_CONTINUE_DROP, 5, 1), 0);
    int n = 0;
    for (const B2D_KEY* k = alpha.keys; k; k = k->next) ++n;
    EXPECT_EQ(n, 2);
    // 18 is refused as a part number, with an error and no key added.
    EXPECT_EQ(B2dFileAddKey(10, 18, 0, 0, 1), -1);
    EXPECT_EQ(ErrorLines().back(), 215);
}

TEST_F(B2dFile, TextureLoadHook) {
    const Writer w = Writer().Label("_RegistSprite_").TexLoad("title_tex", 3).End();
    Loaded l(11, w);
    auto loads = CallsOf(Form::TexLoad);
    // The hook gets the layout, the number from the command and the name resolved from the string
    // table.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].slot[0], 11);
    EXPECT_EQ(loads[0].slot[1], 3);
    EXPECT_EQ(loads[0].text, "title_tex");

    B2dFileSetTexLoadFunc(nullptr);
    TestB2d::Calls().clear();
    // A missing hook is reported and turns the result into -2, not the -1 of a broken-off run.
    EXPECT_EQ(B2dFileRunCmds(11, B2dFileFindLabel(11, "_RegistSprite_")), -2);
    EXPECT_EQ(ErrorLines(), std::vector<int>{264});
}

TEST_F(B2dFile, InputBindingsAndWait) {
    const Writer w = Writer()
                         .Label("_RegistSprite_", 0, 30)
                         .Input(0, "up")
                         .Input(17, "btn")
                         .End()
                         .Label("other")
                         .Input(4, "down")
                         .Cmd(37, {"x"})
                         .End();
    Loaded l(12, w);
    // This pointer is read again after later runs, so it must show the layout's live bindings and
    // not a snapshot.
    const char* const* labels = B2dInpGetLabels(12);
    EXPECT_STREQ(labels[0], "up");
    EXPECT_STREQ(labels[17], "btn");
    EXPECT_EQ(B2dInpGetWait(12), 30);
    // Cleared first, so that the 30 read afterwards can only come from running the label again.
    B2dInpSetWait(12, 0);
    l.Play("_RegistSprite_");
    EXPECT_EQ(B2dInpGetWait(12), 30);
    // Each run starts unbound; event 18 does not exist and ends the run.
    EXPECT_EQ(B2dFileRunCmds(12, B2dFileFindLabel(12, "other")), -1);
    // The "up" of the earlier run is gone, while "down", bound before the run broke off, stays in
    // force.
    EXPECT_EQ(labels[0], nullptr);
    EXPECT_STREQ(labels[4], "down");
}

TEST_F(B2dFile, ErrorsOnBadLayouts) {
    // Each row is one call with its result, error code and reported line. Functions that return a
    // pointer are folded to 0 or -1 so that they fit the same type. Layout 45 is out of range;
    // layout 20 is a valid number with no file set up, which gives other codes. Label index 128 is
    // one past the table's last, 127.
    struct Case {
        int (*call)();
        int result;
        int code, line;
    } cases[] = {
        {[] { return B2dFilePlayLabelEx(45, "a"); }, -1, -1, 79},
        {[] { return B2dFileRunCmds(-1, nullptr); }, -1, -1, 79},
        {[] { return B2dFileSetPartFlags(45, 1); }, -1, -1, 79},
        {[] { return B2dFileGetString(45, 0) ? 0 : -1; }, -1, -1, 119},
        {[] { return B2dFileGetString(20, 0) ? 0 : -1; }, -1, -2, 123},
        {[] { return B2dFileGetLabelName(45, 0) ? 0 : -1; }, -1, -3, 172},
        {[] { return B2dFileGetLabelName(20, 128) ? 0 : -1; }, -1, -1, 175},
        {[] { return B2dFileGetLabelName(20, 0) ? 0 : -1; }, -1, -2, 181},
        {[] { return B2dFileFindLabel(45, "a") ? 0 : -1; }, -1, -1, 830},
        {[] { return B2dFileReset(45); }, -1, -1, 1016},
        {[] { return B2dFileSetup(45, nullptr, 0); }, -1, -1, 1047},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the count of one below proves that this call reported exactly
        // once.
        TestB2d::Calls().clear();
        EXPECT_EQ(c.call(), c.result) << c.line;
        auto errors = CallsOf(Form::Error);
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].slot[0], c.code) << c.line;
        EXPECT_EQ(errors[0].slot[2], c.line);
        EXPECT_EQ(errors[0].text, "B2dFile");
    }
}

}  // namespace
