// The sound and picture that play behind the first minutes: the title's
// music and the first chapter's area music (streams: a soft fifth over a few
// seconds, higher for the title) and
// the movie shared by the title's menus, the sky and the story backdrops (a
// short loop of smooth colour fields), from the tests' stream and movie
// writers. The same movie serves the story's movies that the screens around
// play reach: the first story movie (scene 0), the two endings (21, 22) and
// the title's attract movie (24); and the story has one real-time scene
// (scene 12): two seconds of the camera still in the first room.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_characters.h"

#include "support/movie_fixture.h"
#include "support/scene_writer.h"
#include "tools/gamedata/sound_data.h"

#include <cstdio>

namespace SynthDisc {

namespace {

constexpr uint32_t kPacket = 0x800;
constexpr size_t kSlotSamples = kPacket / 16 * 28;  // samples of one packet
constexpr int kMovieWidth = 320, kMovieHeight = 224, kMoviePictures = 30;
// A scene's files lie three apart from 2427: the scene (a movie or a scene
// package), its lights, its effects.
constexpr uint32_t kSceneFiles = 2427;
constexpr int kMovieScenes[] = {0, 21, 22, 24};
constexpr int kRealScene = 12, kRealSceneFrames = 60;

uint32_t SceneFile(int scene) { return kSceneFiles + 3 * uint32_t(scene); }

// `higher` times the pitch of the area music's.
TestSound::Pcm Fifth(size_t samples, double higher = 1.0) {
    TestSound::Pcm low = TestSound::Sine(samples, 440.0 / higher, 3000.0);  // about 109 Hz at 48 kHz
    const TestSound::Pcm high = TestSound::Sine(samples, 293.0 / higher, 2000.0);
    for (size_t i = 0; i < samples; ++i) low[i] = int16_t(low[i] + high[i]);
    return low;
}

}  // namespace

void AddMusicAndMovie(TestData::DataSet& set) {
    set.Add(kFirstAreaMusic, TestSound::StreamBody({Fifth(96 * kSlotSamples)}, kPacket)).name = "bgm_area.str";
    set.Add(kFirstAreaMusic + 1, TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, kPacket)).name =
        "bgm_area.hd";
    set.Add(kTitleMusic, TestSound::StreamBody({Fifth(96 * kSlotSamples, 2.0)}, kPacket)).name = "bgm_title.str";
    set.Add(kTitleMusic + 1, TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, kPacket)).name = "bgm_title.hd";
    TestData::ScenePackSpec scene;
    scene.head.room = "rs101";
    scene.camera.records.resize(kRealSceneFrames);
    set.Add(SceneFile(kRealScene), TestData::ScenePackage(scene)).name = "scene_12.pk4";
    const Bytes video =
        TestMovie::EncodeVideo(TestMovie::MakePictures(kMovieWidth, kMovieHeight, kMoviePictures));
    // Without an MPEG-2 encoder the disc goes without its movie, which the
    // program copes with as with any absent file.
    if (video.empty()) {
        std::fprintf(stderr, "synthdisc: no MPEG-2 encoder: the disc has no movie %u\n", kSkyMovie);
        return;
    }
    const Bytes movie = TestMovie::PackProgramStream(video);
    set.Add(kSkyMovie, movie).name = "sky.pss";
    for (int scene : kMovieScenes) set.Add(SceneFile(scene), movie).name = "movie_" + std::to_string(scene) + ".pss";
}

}  // namespace SynthDisc
