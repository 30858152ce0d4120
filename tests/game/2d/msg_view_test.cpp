// The message view: page turns by mode, closing, the picture view, the
// picture list's bound and the tutorial pictures following the pages.
#include "game/2d/msg_view.h"

#include "game/2d/layout_anim.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/message.h"
#include "game/2d/layout_hook.h"
#include "game/2d/tutorial.h"
#include "game/menu/doc_flag.h"
#include "game/system/pad_wrk.h"
#include "support/sound_system.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestWindows::kGroup;
using TestWindows::labels;
using TestWindows::sounds;

// Sound ids compared with the list the fixture records in sounds. The tests check whole sequences,
// so a sound that is added, dropped or moved to another frame order breaks them even when the page
// and state are right.
constexpr uint32_t kCancel = 0x1a9b0001, kRefused = 0x1a9b0002, kPage = 0x1a9b0005;

class MsgView : public TestWindows::Fixture {
protected:
    // A type 0 view of message {kGroup, number} (its body number + 2), its
    // first page printed; the slot.
    int OpenView(int mode, int number = 0, int type = 0) {
        // The mode, message and picture list are all set before Open, which leaves the view on its
        // first page. The empty list means a test that wants pictures has to set them itself after
        // this call.
        MsgViewSetMode(mode);
        MsgViewSetMsg(kGroup, number);
        MsgViewSetPics(nullptr, 0);
        const int slot = Open(type);
        // Whatever the opening itself played or printed is dropped, so the sounds and labels of a
        // test begin with its own first input.
        TestWindows::ClearRecords();
        return slot;
    }
    // Tells only that the label came up at some time since the records were last cleared, not when
    // or how often. A check that a label has not played yet must therefore stand before the frame
    // that starts it.
    static bool Played(const std::string& l) { return std::find(labels.begin(), labels.end(), l) != labels.end(); }
};

// The body has three pages, 0 to 2. The six inputs go: left on 0 refused, cross to 1, right to 2,
// cross and right refused on 2, left back to 1. Only triangle closes in mode 0.
TEST_F(MsgView, FreeReadingRefusesToCloseOnTheLastPage) {
    const int slot = OpenView(0);
    EXPECT_EQ(MsgGetPage(), 0);
    Frame(PAD_LEFT);  // nothing before the first page
    Frame(PAD_CROSS);
    Frame(PAD_RIGHT);
    EXPECT_EQ(MsgGetPage(), 2);
    Frame(PAD_CROSS);
    Frame(PAD_RIGHT);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    Frame(PAD_LEFT);
    EXPECT_EQ(MsgGetPage(), 1);
    EXPECT_EQ(sounds, (std::vector<uint32_t>{kRefused, kPage, kPage, kRefused, kRefused, kPage}));
    Frame(PAD_TRIANGLE);
    EXPECT_EQ(sounds.back(), kCancel);
    EXPECT_TRUE(Played("txt_out"));
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
    // Closing takes time: state 3 plays the way out, and the map and picture pointers are checked
    // for null only after state 4 is reached.
    EXPECT_GE(FramesUntil(slot, 4), 1);
    EXPECT_EQ(msg_view_map, nullptr);
    EXPECT_EQ(msg_view_pic, nullptr);
}

// Two presses turn pages 0 to 1 and 1 to 2, and the third one, on the last page, closes. That
// closing press sounds like a page turn, so the list holds kPage three times and no kCancel.
TEST_F(MsgView, ModeTwoClosesOnTheLastPage) {
    const int slot = OpenView(2);
    Frame(PAD_CROSS);
    Frame(PAD_CROSS);
    EXPECT_FALSE(Played("txt_out"));
    Frame(PAD_CROSS);
    EXPECT_TRUE(Played("txt_out"));
    EXPECT_EQ(sounds, (std::vector<uint32_t>{kPage, kPage, kPage}));
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
}

// In mode 1 both a direction and triangle are refused with a sound, and the view stays open in
// state 2 on page 0.
TEST_F(MsgView, TimedReadingClosesByItselfAndTurnsNoPagesByDirection) {
    int slot = OpenView(1);
    Frame(PAD_RIGHT);
    EXPECT_EQ(MsgGetPage(), 0);
    Frame(PAD_TRIANGLE);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    EXPECT_EQ(sounds, (std::vector<uint32_t>{kRefused, kRefused}));
    // A one-page body leaves no page waiting: the view closes.
    LayoutAnimResetAll();
    // Message 1 has a single page. No button is pressed here, so reaching state 3 shows that the
    // view closed on its own.
    slot = OpenView(1, 1);
    EXPECT_GE(FramesUntil(slot, 3, 3), 1);
    EXPECT_TRUE(Played("txt_out"));
}

TEST_F(MsgView, PictureViewCyclesAndReturnsToText) {
    const int slot = OpenView(0);
    Frame(PAD_CIRCLE);  // no pictures: nothing
    EXPECT_EQ(msg_view.view, 0);
    const int32_t pics[3] = {7001, 7002, 7003};
    // The list is replaced while the view is open, and the very next circle already uses it.
    MsgViewSetPics(pics, 3);
    Frame(PAD_CIRCLE);
    EXPECT_EQ(msg_view.view, 1);
    EXPECT_TRUE(Played("gazou"));
    std::vector<int> cursor;
    for (int i = 0; i < 4; ++i) {
        Frame(PAD_RIGHT);
        cursor.push_back(msg_view.pic_csr);
    }
    // The cursor starts at 0 and wraps after the third picture: 1, 2, 0, 1. The two left presses
    // then go 1 to 0 and 0 to 2, which selects 7003.
    EXPECT_EQ(cursor, (std::vector<int>{1, 2, 0, 1}));
    Frame(PAD_LEFT);
    Frame(PAD_LEFT);
    EXPECT_EQ(msg_view.pic_csr, 2);
    // The file may still be waiting as a request or already sit in either of the two slots,
    // depending on how far loading has come, so each of these counts as showing it.
    EXPECT_EQ(msg_view_map->request == 7003 || msg_view_map->slot[0]->IsFile(7003) ||
                  msg_view_map->slot[1]->IsFile(7003),
              true);
    Frame(PAD_CIRCLE);
    EXPECT_EQ(msg_view.view, 0);
    EXPECT_TRUE(Played("txt"));
    Frame(PAD_CIRCLE);
    Frame(PAD_TRIANGLE);
    // Closing from the picture view plays that view's own way out instead of the text's.
    EXPECT_TRUE(Played("gazou_out"));
    EXPECT_EQ(sounds.back(), kCancel);
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
}

TEST_F(MsgView, PictureListKeepsAtMostEight) {
    OpenView(0);
    int32_t pics[12];
    for (int i = 0; i < 12; ++i) pics[i] = 8000 + i;
    MsgViewSetPics(pics, 12);
    // Twelve pictures go in and the list is cut at its bound, with a log line giving the count
    // asked for. Entry 7, the eighth, is still stored. A negative count such as -3 becomes an
    // empty list.
    EXPECT_EQ(msg_view.pic_count, MSG_VIEW_PICS);
    EXPECT_EQ(msg_view.pics[7], 8007);
    EXPECT_NE(TestSound::LogText().find("MsgViewSetPics: 12 pictures"), std::string::npos);
    MsgViewSetPics(pics, -3);
    EXPECT_EQ(msg_view.pic_count, 0);
}

TEST_F(MsgView, TutorialPicturesFollowThePages) {
    // The letter 82 is message 51 of the letters' group; its document number
    // is its tutorial picture set.
    ASSERT_EQ(DocGetMsgType(82, 0), TestWindows::kLetterGroup);
    ASSERT_EQ(msg_pic_key_dat[82].msg, TestWindows::kLetter82);
    // The table leads from key to message, and MsgGetPicKey searches the other way. A message
    // without tutorial pictures gives -1, since 0 could be a key.
    EXPECT_EQ(MsgGetPicKey(TestWindows::kLetterGroup, TestWindows::kLetter82), 82);
    EXPECT_EQ(MsgGetPicKey(kGroup, 0), -1);
    const int32_t pics[1] = {7001};
    MsgViewSetMode(0);
    MsgViewSetMsg(TestWindows::kLetterGroup, TestWindows::kLetter82);
    // An ordinary picture is set as well, so that the refused circle further down cannot be put
    // down to an empty list.
    MsgViewSetPics(pics, 1);
    Open(0);
    Frame();
    ASSERT_NE(msg_view_pic, nullptr);
    EXPECT_EQ(msg_view_pic->IsActive(), 1);
    EXPECT_EQ(msg_view_pic->key, 82);
    Frame(PAD_CROSS);
    EXPECT_EQ(msg_view_pic->page, 1);
    Frame(PAD_CIRCLE);  // a message with tutorial pictures has no picture view
    EXPECT_EQ(msg_view.view, 0);
}

TEST_F(MsgView, HooksPrintTitleBodyAndPageCounter) {
    OpenView(0);
    Frame();
    const auto messages = TestWindows::PrintedMessages();
    // Printed messages are recorded as group, dot, number. Message 0 gives title 50.0, and its
    // body has number 0 + 2, hence 50.2.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "50.0"), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "50.2"), messages.end());
    const auto sep = std::find_if(TestWindows::printed.begin(), TestWindows::printed.end(),
                                  [](const TestWindows::Printed& p) { return p.group == 130 && p.number == 6; });
    ASSERT_NE(sep, TestWindows::printed.end());
    EXPECT_EQ(sep->x, 500 + 27);

    // The second layout's text item 1006 is a sprite in this layout: its
    // record holds no corners and the text hook leaves it alone.
    LayoutAnimResetAll();
    OpenView(0, 0, 1);
    Frame();
    // The whole list is compared: the title and the separator are printed, while the body 50.2 is
    // missing.
    EXPECT_EQ(TestWindows::PrintedMessages(), (std::vector<std::string>{"50.0", "130.6"}));
}

}  // namespace
