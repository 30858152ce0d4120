// The movie hand-off between the decoder and the renderer: the live address
// and its generation, publication by buffer exchange, and a decoder and a
// renderer on two threads, where every picture is whole and taken at most
// once. (The state is process-wide: each check works from the values it
// finds.)
#include "vantor/vantor_video.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Publishes a w x h picture whose bytes are all `value`.
void Publish(int32_t w, int32_t h, uint8_t value) {
    uint8_t* pixels = Vantor_VideoBeginFrame(w, h);
    ASSERT_NE(pixels, nullptr);
    std::memset(pixels, value, size_t(w) * size_t(h) * 4);
    Vantor_VideoEndFrame();
}

TEST(VideoHandOff, TheLiveAddressAdvancesTheGenerationOnlyWhenItChanges) {
    Vantor_VideoEnd();
    EXPECT_EQ(Vantor_VideoIsLive(), 0);
    EXPECT_EQ(Vantor_VideoGsAddr(), -1);
    const int32_t g = Vantor_VideoGeneration();
    Vantor_VideoBegin(0x2A00);
    EXPECT_EQ(Vantor_VideoIsLive(), 1);
    EXPECT_EQ(Vantor_VideoGsAddr(), 0x2A00);
    EXPECT_EQ(Vantor_VideoGeneration(), g + 1);
    Vantor_VideoBegin(0x2A00);  // the live address again
    Vantor_VideoBegin(-5);      // negative
    EXPECT_EQ(Vantor_VideoGeneration(), g + 1);
    EXPECT_EQ(Vantor_VideoGsAddr(), 0x2A00);
    Vantor_VideoBegin(0);  // another address, 0 included
    EXPECT_EQ(Vantor_VideoGeneration(), g + 2);
    EXPECT_EQ(Vantor_VideoIsLive(), 1);
    Vantor_VideoEnd();
    EXPECT_EQ(Vantor_VideoGeneration(), g + 2);
    Vantor_VideoBegin(0);  // the same address after an end: a new movie
    EXPECT_EQ(Vantor_VideoGeneration(), g + 3);
    Vantor_VideoEnd();
}

TEST(VideoHandOff, APictureIsTakenOnceAndALaterOneReplacesAWaitingOne) {
    Vantor_VideoBegin(100);
    std::vector<uint8_t> out;
    int32_t w = -1, h = -1;
    EXPECT_FALSE(Vantor::Video::AcquireFrame(out, &w, &h));
    EXPECT_EQ(w, -1);

    Publish(4, 2, 0x11);
    Publish(3, 5, 0x22);  // replaces the first before it was taken
    ASSERT_TRUE(Vantor::Video::AcquireFrame(out, &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(out, std::vector<uint8_t>(3 * 5 * 4, 0x22));
    EXPECT_FALSE(Vantor::Video::AcquireFrame(out, &w, &h));
    EXPECT_EQ(out.size(), 60u);  // untouched by the failed take

    // An end without a new picture publishes nothing.
    Vantor_VideoEndFrame();
    EXPECT_FALSE(Vantor::Video::AcquireFrame(out, nullptr, nullptr));

    // Bad sizes give no buffer and change nothing.
    EXPECT_EQ(Vantor_VideoBeginFrame(0, 480), nullptr);
    EXPECT_EQ(Vantor_VideoBeginFrame(640, -1), nullptr);
    Vantor_VideoEndFrame();
    EXPECT_FALSE(Vantor::Video::AcquireFrame(out, nullptr, nullptr));

    // A picture waiting when the movie ends, or when another starts, is not
    // offered any more.
    Publish(2, 2, 0x33);
    Vantor_VideoEnd();
    EXPECT_FALSE(Vantor::Video::AcquireFrame(out, nullptr, nullptr));
    Vantor_VideoBegin(100);
    Publish(2, 2, 0x44);
    Vantor_VideoBegin(200);
    EXPECT_FALSE(Vantor::Video::AcquireFrame(out, nullptr, nullptr));
    Vantor_VideoEnd();
}

TEST(VideoHandOff, BuffersPassBetweenTheSidesWithoutCopies) {
    Vantor_VideoBegin(300);
    uint8_t* first = Vantor_VideoBeginFrame(8, 8);
    ASSERT_NE(first, nullptr);
    Vantor_VideoEndFrame();
    std::vector<uint8_t> out;
    ASSERT_TRUE(Vantor::Video::AcquireFrame(out, nullptr, nullptr));
    EXPECT_EQ(out.data(), first);  // the decoder's buffer itself
    Vantor_VideoEnd();
}

// The decoder on one thread publishes numbered pictures while the renderer
// on another takes them: each picture taken is whole (all its bytes carry
// its number), numbers only increase, and the last one is taken exactly
// once.
TEST(VideoHandOff, TwoThreadsExchangeWholePicturesEachTakenAtMostOnce) {
    constexpr int kPictures = 3000;
    constexpr int32_t kW = 64, kH = 16;
    Vantor_VideoBegin(400);
    std::atomic<bool> done{false};
    std::thread decoder([&] {
        for (int i = 1; i <= kPictures; ++i) {
            uint8_t* pixels = Vantor_VideoBeginFrame(kW, kH + (i & 1));
            if (!pixels) continue;
            std::memset(pixels, i & 0xFF, size_t(kW) * size_t(kH + (i & 1)) * 4);
            std::memcpy(pixels, &i, sizeof i);
            Vantor_VideoEndFrame();
        }
        done = true;
    });
    std::vector<uint8_t> out;
    int last = 0, taken = 0;
    bool whole = true, increasing = true;
    auto take = [&] {
        int32_t w = 0, h = 0;
        if (!Vantor::Video::AcquireFrame(out, &w, &h)) return false;
        int number = 0;
        std::memcpy(&number, out.data(), sizeof number);
        whole = whole && w == kW && h == kH + (number & 1) && out.size() == size_t(w) * size_t(h) * 4;
        for (size_t k = sizeof number; whole && k < out.size(); ++k) whole = out[k] == uint8_t(number & 0xFF);
        increasing = increasing && number > last;
        last = number;
        taken += 1;
        return true;
    };
    while (!done) take();
    decoder.join();
    while (take()) {
    }
    EXPECT_TRUE(whole);
    EXPECT_TRUE(increasing);
    EXPECT_EQ(last, kPictures);
    EXPECT_GT(taken, 0);
    EXPECT_FALSE(Vantor::Video::AcquireFrame(out, nullptr, nullptr));
    Vantor_VideoEnd();
}

}  // namespace
