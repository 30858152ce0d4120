// The sound and picture that play behind the first minutes: the first
// chapter's area music (a stream: a soft low fifth over a few seconds) and
// the movie shared by the title's menus, the sky and the story backdrops (a
// short loop of smooth colour fields), from the tests' stream and movie
// writers.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_characters.h"

#include "support/movie_fixture.h"
#include "tools/gamedata/sound_data.h"

#include <cstdio>

namespace SynthDisc {

namespace {

constexpr uint32_t kPacket = 0x800;
constexpr size_t kSlotSamples = kPacket / 16 * 28;  // samples of one packet
constexpr int kMovieWidth = 320, kMovieHeight = 224, kMoviePictures = 30;

TestSound::Pcm Fifth(size_t samples) {
    TestSound::Pcm low = TestSound::Sine(samples, 440.0, 3000.0);  // about 109 Hz at 48 kHz
    const TestSound::Pcm high = TestSound::Sine(samples, 293.0, 2000.0);
    for (size_t i = 0; i < samples; ++i) low[i] = int16_t(low[i] + high[i]);
    return low;
}

}  // namespace

void AddMusicAndMovie(TestData::DataSet& set) {
    set.Add(kFirstAreaMusic, TestSound::StreamBody({Fifth(96 * kSlotSamples)}, kPacket)).name = "bgm_area.str";
    set.Add(kFirstAreaMusic + 1, TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, kPacket)).name =
        "bgm_area.hd";
    const Bytes video =
        TestMovie::EncodeVideo(TestMovie::MakePictures(kMovieWidth, kMovieHeight, kMoviePictures));
    // Without an MPEG-2 encoder the disc goes without its movie, which the
    // program copes with as with any absent file.
    if (video.empty()) {
        std::fprintf(stderr, "synthdisc: no MPEG-2 encoder: the disc has no movie %u\n", kSkyMovie);
        return;
    }
    set.Add(kSkyMovie, TestMovie::PackProgramStream(video)).name = "sky.pss";
}

}  // namespace SynthDisc
