// Synthetic movies for tests and benchmarks: pictures that differ from frame
// to frame, an MPEG-2 video stream encoded from them with FFmpeg's encoder, a
// movie sound track (40-byte header, then blocks of 512 left and 512 right
// 16-bit samples) and the program stream that carries both in 2048-byte
// packs, as the game's movie files do. No test framework needed here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestMovie {

using Bytes = std::vector<uint8_t>;

struct Picture {
    int width = 0;
    int height = 0;
    Bytes rgba;  // rows from the top, no padding
};

// `count` smooth pictures; the blue level alone tells them apart, so that a
// decoded picture can be matched to its source despite the coding loss.
// `detail` adds a fine moving texture of that amplitude, which makes the
// pictures as costly to code as filmed ones.
std::vector<Picture> MakePictures(int width, int height, int count, int detail = 0);

struct VideoOptions {
    int rate_code = 4;  // 29.97 pictures a second
    int quantiser = 3;  // fixed quantiser scale (2 = best)
    int bit_rate = 0;   // bits a second instead of the fixed quantiser
    int gop = 12;
    int b_frames = 2;
    bool end_code = true;  // finish with a sequence end code
};

// An MPEG-2 elementary video stream; empty when encoding failed.
Bytes EncodeVideo(const std::vector<Picture>& pictures, const VideoOptions& options = {});

// A sound track of the given stereo samples, padded to whole 1,024-byte
// blocks, after its 40-byte header.
Bytes SoundTrack(const std::vector<int16_t>& left, const std::vector<int16_t>& right);

// The 1,024-byte block k of a track's body (without the header).
Bytes SoundBlock(const Bytes& track, size_t k);

struct PackOptions {
    int sound_every = 3;     // one sound pack after every this many video packs
    bool first_pts = true;   // a PTS in the first video packet
    bool end_code = true;    // the program end code after the last pack
};

// A program stream of 2048-byte packs: a 14-byte pack header and one PES
// packet each (video 0xE0, sound 0xBD with a 4-byte sub-stream header),
// padded with a padding packet; then the end code, zero-padded to 2048.
Bytes PackProgramStream(const Bytes& video, const Bytes& sound = {}, const PackOptions& options = {});

// A 33-bit time stamp in the 5-byte PES form, with `prefix` (0x2 for a PTS
// alone, 0x3 for a PTS before a DTS, 0x1 for that DTS) in the top nibble.
Bytes TimeStampBytes(uint64_t stamp, int prefix);

// Mean absolute difference of two RGBA pictures of one size over R, G and
// B; a large value when the sizes differ.
double Difference(const uint8_t* a, const uint8_t* b, int width, int height);

// The index of the source picture closest to an RGBA picture.
int ClosestPicture(const std::vector<Picture>& pictures, const uint8_t* rgba, double* difference = nullptr);

}  // namespace TestMovie
