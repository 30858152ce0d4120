// The sound and picture that play behind the first minutes: the title's
// music and the first chapter's area music (streams: a soft fifth over a few
// seconds, higher for the title) and
// the movie shared by the title's menus, the sky and the story backdrops (a
// short loop of smooth colour fields), from the tests' stream and movie
// writers. The same pictures serve the story's movies that the screens
// around play reach, with a sound track (a soft fifth as long as the
// pictures): the first story movie (scene 0), the two endings (21, 22) and
// the title's attract movie (24); the first cine film is as long, at the
// film projectors' picture size, without sound; and the story has one
// real-time scene (scene 12): two seconds of the camera still in the first
// room, with its sound stream (a low hum as long). The story corner's spoken
// line and the first tape each have a voice stream of a second (a murmur).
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
constexpr int kMovieScenes[] = {kMovieScene, 21, 22, 24};
constexpr int kRealSceneFrames = 60;
constexpr size_t kRealSceneSamples = 96000, kSpokenSamples = 48000;
constexpr double kMovieSeconds = kMoviePictures * 1001.0 / 30000.0;  // 29.97 pictures a second

uint32_t SceneFile(int scene) { return kSceneFiles + 3 * uint32_t(scene); }

// `higher` times the pitch of the area music's.
TestSound::Pcm Fifth(size_t samples, double higher = 1.0) {
    TestSound::Pcm low = TestSound::Sine(samples, 440.0 / higher, 3000.0);  // about 109 Hz at 48 kHz
    const TestSound::Pcm high = TestSound::Sine(samples, 293.0 / higher, 2000.0);
    for (size_t i = 0; i < samples; ++i) low[i] = int16_t(low[i] + high[i]);
    return low;
}

// A mono stream of the pcm: its body and header.
void AddStream(TestData::DataSet& set, uint32_t file, const TestSound::Pcm& pcm, const std::string& name) {
    set.Add(file, TestSound::StreamBody({pcm}, kPacket)).name = name + ".str";
    set.Add(file + 1, TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, kPacket)).name = name + ".hd";
}

// The movies' sound track: the fifth, softer on the right, for as long as
// the pictures last.
Bytes MovieSound() {
    const size_t frames = size_t(kMovieSeconds * 48000.0);
    TestSound::Pcm left = Fifth(frames, 1.5), right = Fifth(frames, 1.5);
    for (int16_t& s : right) s = int16_t(s / 2);
    return TestMovie::SoundTrack(left, right);
}

}  // namespace

void AddMusicAndMovie(TestData::DataSet& set) {
    AddStream(set, kFirstAreaMusic, Fifth(96 * kSlotSamples), "bgm_area");
    AddStream(set, kTitleMusic, Fifth(96 * kSlotSamples, 2.0), "bgm_title");
    AddStream(set, kRealSceneStream, TestSound::Sine(kRealSceneSamples, 480.0, 2500.0), "scene_12");
    AddStream(set, kSpokenVoice, Fifth(kSpokenSamples, 0.5), "voice_story_corner");
    AddStream(set, kTapeVoice, Fifth(kSpokenSamples, 0.75), "voice_tape_0");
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
    set.Add(kSkyMovie, TestMovie::PackProgramStream(video)).name = "sky.pss";
    const Bytes film = TestMovie::EncodeVideo(TestMovie::MakePictures(kFilmWidth, kFilmHeight, kMoviePictures));
    set.Add(kFirstCineFilm, TestMovie::PackProgramStream(film)).name = "cine_film_60.pss";
    // A sound pack after each video pack, then the rest of the sound.
    TestMovie::PackOptions packing;
    packing.sound_every = 1;
    const Bytes movie = TestMovie::PackProgramStream(video, MovieSound(), packing);
    for (int scene : kMovieScenes) set.Add(SceneFile(scene), movie).name = "movie_" + std::to_string(scene) + ".pss";
}

}  // namespace SynthDisc
