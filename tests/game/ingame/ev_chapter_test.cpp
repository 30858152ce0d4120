// The chapter title over the play fixture's files: its picture loads by
// language and chapter, its alpha rises, holds and falls, a request while
// it shows is ignored, and a chapter without a picture waits without
// drawing.
#include "game/ingame/ev_chapter.h"
#include "game/file/fileload.h"
#include "ingame_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace ev_chapter_testCases {

// Chapter 1's picture in language 0; chapter 5 has none.
TestSound::System chapter_files([](TestSound::DataSet& set) {
    set.Add(EV_CHAPTER_PIC_FILE + 1, std::vector<uint8_t>(256, 0));
});

class ChapterTitle : public IngameFixture::Play {
protected:
    void SetUp() override {
        Play::SetUp();
        ASSERT_TRUE(chapter_files.Start());
        EvChapterDispInit();
    }
    void TearDown() override {
        EvChapterDispRelease();
        Play::TearDown();
    }
};

TEST_F(ChapterTitle, TheAlphaRisesHoldsAndFallsThenTheTitleEnds) {
    EvChapterDispReq(1);
    EXPECT_TRUE(EvChapterDispIsActive());
    EvChapterDispMain();
    ASSERT_EQ(ev_chapter_disp.step, 1) << "the picture is requested";
    ASSERT_TRUE(TestSound::WaitUntil([] { return IsLoadEndAll() != 0; }));
    EvChapterDispMain();
    ASSERT_EQ(ev_chapter_disp.step, 2);

    EvChapterDispReq(2);  // ignored while it shows
    std::vector<int> alpha;
    for (int f = 0; f < 200 && EvChapterDispIsActive(); ++f) {
        EvChapterDispMain();
        if (ev_chapter_disp.active) alpha.push_back(EvChapterDispGetAlpha());
    }
    EXPECT_EQ(ev_chapter_disp.chapter, 0) << "the record is cleared at the end";
    ASSERT_EQ(alpha.size(), 130u) << "1 + 9 + 90 + 30 frames, then the release frame";
    EXPECT_EQ(alpha[0], 0);
    std::vector<int> rise(alpha.begin() + 1, alpha.begin() + 10);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rise[i], int(std::sin(float(i + 1) * float(std::numbers::pi / 2) / 10.0f) * 128.0f)) << i;
    for (int i = 10; i < 100; ++i) EXPECT_EQ(alpha[i], 128) << i;
    EXPECT_EQ(alpha[100], 128) << "the fall starts from sin(pi/2)";
    EXPECT_EQ(alpha[129], int(std::sin(float(std::numbers::pi / 2) / 30.0f) * 128.0f));
    for (int i = 101; i < 130; ++i) EXPECT_LE(alpha[i], alpha[i - 1]) << i;
    EXPECT_LT(alpha[110], 128);
    EXPECT_FALSE(EvChapterDispIsActive());
}

TEST_F(ChapterTitle, AChapterWithoutAPictureWaitsAndDrawsNothing) {
    EvChapterDispReq(5);
    for (int f = 0; f < 5; ++f) EvChapterDispMain();
    EXPECT_EQ(ev_chapter_disp.step, 0);
    EXPECT_TRUE(EvChapterDispIsActive());
    EXPECT_EQ(EvChapterDispGetAlpha(), 0) << "nothing to draw";
    EvChapterDispRelease();
    EXPECT_FALSE(EvChapterDispIsActive());
}

}  // namespace ev_chapter_testCases
