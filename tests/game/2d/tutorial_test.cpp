// Tutorial picture sets: picture numbers by key, page and language, and the
// object's page and key changes.
#include "game/2d/tutorial.h"

#include "game/2d/menu_draw_tex.h"
#include "game/system/sys_wrk.h"

#include <gtest/gtest.h>

namespace {

class Tutorial : public ::testing::Test {
protected:
    void SetUp() override { saved_ = GetSysWrk()->language; }
    void TearDown() override { GetSysWrk()->language = saved_; }
    static void Language(int index) { GetSysWrk()->language = index + 2; }
    int saved_ = 0;
};

TEST_F(Tutorial, PictureNumbersFollowKeyPageAndLanguage) {
    Language(2);
    EXPECT_EQ(MsgPicGetPicNo(82, 1), 5242 + 1 + 22);
    EXPECT_EQ(MsgPicGetPicNo(82, 3), 5242 + 22);  // beyond the set: page 0
    EXPECT_EQ(MsgPicGetPicNo(85, -1), 5249 + 22);
    Language(0);
    EXPECT_EQ(MsgPicGetPicNo(81, 1), 5241);
    EXPECT_EQ(MsgPicGetPicNo(80, 0), -1);
    EXPECT_EQ(MsgPicHasKey(84), 1);
    EXPECT_EQ(MsgPicHasKey(-1), 0);
}

TEST_F(Tutorial, PagesStepWithinTheSetAndWrapToTheFirst) {
    Language(0);
    CTutorial t;
    EXPECT_EQ(t.IsActive(), 0);
    t.SetPage(1);  // inactive: nothing
    EXPECT_EQ(t.page, -1);
    // The first page's picture (absent here: nothing to wait for) fades in.
    EXPECT_EQ(t.Update(82), 1);
    EXPECT_EQ(t.IsActive(), 1);
    EXPECT_EQ(t.pic->w, 510);
    EXPECT_EQ(t.pic->h, 307);
    EXPECT_EQ(t.pic->auto_run, 1);
    EXPECT_EQ(t.page, 0);
    // With the fades held, each page's picture is asked for in turn.
    t.pic->CutFade();
    t.pic->auto_run = 0;
    const struct {
        int set, stored, picture;
    } steps[] = {{1, 1, 5243}, {2, 2, 5244}, {3, 0, 5242}, {-4, 0, 5242}, {2, 2, 5244}};
    for (const auto& s : steps) {
        t.SetPage(s.set);
        EXPECT_EQ(t.page, s.stored) << s.set;
        t.Update(82);  // the same key keeps the page
        EXPECT_EQ(t.page, s.stored) << s.set;
        EXPECT_TRUE(t.pic->slot[0]->IsFile(s.picture) || t.pic->slot[1]->IsFile(s.picture)) << s.set;
    }
    t.Update(81);  // another set starts at its first page
    EXPECT_EQ(t.key, 81);
    EXPECT_EQ(t.page, 0);
    t.SetPage(5);
    EXPECT_EQ(t.page, 0);
}

TEST_F(Tutorial, KeyWithoutASetResetsTheObject) {
    CTutorial t;
    t.Set(83);
    EXPECT_EQ(t.IsActive(), 1);
    EXPECT_EQ(t.Update(-1), 0);
    EXPECT_EQ(t.IsActive(), 0);
    EXPECT_EQ(t.key, -1);
    EXPECT_EQ(t.page, -1);
    EXPECT_EQ(t.pic->request, -1);
    EXPECT_EQ(t.pic->slot[t.pic->cur]->file, -2);
    EXPECT_EQ(t.pic->slot[1 - t.pic->cur]->file, -1);
}

}  // namespace
