// HD font packs: the fingerprint of the font files, its computation from a
// synthetic data set when the file table is installed, and the checks and
// decoding of a pack's pictures.
#include "vantor/vantor_fonts.h"

#include <gtest/gtest.h>

#include <SDL3/SDL_surface.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/file/filetable.h"
#include "support/gamedata.h"
#include "support/sound_system.h"
#include "vantor/vantor_font_internal.h"
#include "vantor/vantor_png.h"

namespace {

using Bytes = std::vector<uint8_t>;
using TestData::LogCapture;
using TestData::RunIsolated;

const Bytes kFileA = {'f', 'o', 'n', 't', ' ', 'f', 'i', 'l', 'e', ' ', 'A'};
const Bytes kFileB = {1, 2, ' ', 's', 'e', 'c', 'o', 'n', 'd'};
// SHA-256 over the tag, a 0 byte and the sorted digests of the two files.
constexpr char kFingerprintAB[] = "258e19ad66213afef7a7904a93c04418de461123e516fa6230fd9d20546e8495";

Bytes WithZeros(Bytes b, size_t n) {
    b.insert(b.end(), n, 0);
    return b;
}

TEST(FontFingerprint, IgnoresOrderAndTrailingZeros) {
    using VantorFonts::Fingerprint;
    EXPECT_EQ(Fingerprint({kFileA, kFileB}), kFingerprintAB);
    EXPECT_EQ(Fingerprint({kFileB, kFileA}), kFingerprintAB);
    EXPECT_EQ(Fingerprint({WithZeros(kFileA, 13), WithZeros(kFileB, 1)}), kFingerprintAB);
    // A 0 byte inside a file counts.
    Bytes inner = kFileA;
    inner.insert(inner.begin() + 3, 0);
    EXPECT_NE(Fingerprint({inner, kFileB}), kFingerprintAB);
    EXPECT_EQ(Fingerprint({}), "");
    EXPECT_EQ(Fingerprint({kFileA, Bytes(64, 0)}), "");
    EXPECT_EQ(Fingerprint({kFileA, Bytes{}}), "");
    EXPECT_EQ(VantorFonts::CurrentSet(), 0);
}

// A data set holding the two font files (the second one compressed),
// installed as the game's file table.
void InstallFontFiles(const TestData::TempDir& dir, const Bytes& main, const Bytes& extra, Bytes& table) {
    TestSound::DataSet set;
    set.Add(2758, main);
    set.Add(2759, extra, true);
    set.Write(dir.path());
    setenv("VANTOR_DATA_DIR", dir.folder().c_str(), 1);
    table = TestData::ReadFile(dir.path() / "MURA3.FHD");
    cddatInit("host0:", table.data(), table.size());
}

TEST(FontPrepare, FingerprintsTheInstalledFontFilesOnce) {
    RunIsolated([] {
        TestData::TempDir dir;
        LogCapture log;
        Bytes table;
        // Large enough for the second file to be stored compressed.
        Bytes extra = TestSound::Text(40000);
        InstallFontFiles(dir, kFileA, extra, table);
        const std::string expected = VantorFonts::Fingerprint({kFileA, extra});
        EXPECT_TRUE(log.Contains("Vantor: original font set 0 -> " + expected)) << log.All();
        EXPECT_EQ(VantorFonts::Identity(), expected);

        // A second installation neither reads nor logs.
        LogCapture again;
        cddatInit("host0:", table.data(), table.size());
        EXPECT_FALSE(again.Contains("original font set")) << again.All();

        // A pack without the picture: no replacement, no line.
        VantorFonts::Image image;
        EXPECT_FALSE(VantorFonts::LoadOverride(3, 512, 256, image));
        EXPECT_FALSE(again.Contains("font bank")) << again.All();
        cddatSetHeader(nullptr, 0);
    });
}

TEST(FontPrepare, FontFilesOfZerosGiveNoIdentity) {
    RunIsolated([] {
        TestData::TempDir dir;
        LogCapture log;
        Bytes table;
        InstallFontFiles(dir, Bytes(256, 0), kFileB, table);
        EXPECT_TRUE(log.Contains("Vantor: original font set 0 -> unavailable; using original fonts")) << log.All();
        VantorFonts::Image image;
        EXPECT_FALSE(VantorFonts::LoadOverride(0, 512, 256, image));
        cddatSetHeader(nullptr, 0);
    });
}

class FontPicture : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
    // A PNG of w x h whose pixel (x, y) is (x, y, 7, 255) in its low bytes.
    std::string WritePng(const std::string& name, int w, int h) const {
        SDL_Surface* s = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_ABGR8888);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<uint8_t*>(s->pixels) + size_t(s->pitch) * y;
            for (int x = 0; x < w; ++x) {
                row[4 * x] = uint8_t(x), row[4 * x + 1] = uint8_t(y), row[4 * x + 2] = 7, row[4 * x + 3] = 255;
            }
        }
        EXPECT_TRUE(Vantor_SavePNG(s, Path(name).c_str()));
        SDL_DestroySurface(s);
        return Path(name);
    }
    // The first 24 bytes of a PNG claiming w x h, then `tail`.
    std::string WriteHeader(const std::string& name, uint32_t w, uint32_t h, const Bytes& tail = {}) const {
        Bytes b = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (uint32_t v : {w, h}) {
            for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
        }
        b.insert(b.end(), tail.begin(), tail.end());
        TestData::WriteFile(Path(name), b);
        return Path(name);
    }

    TestData::TempDir dir_;
};

TEST_F(FontPicture, WholeEnlargementsOfTheAtlasAreAccepted) {
    for (int scale = 1; scale <= 4; ++scale) {
        LogCapture log;
        const std::string file = WritePng("p.png", 512 * scale, 256 * scale);
        VantorFonts::Image image;
        ASSERT_TRUE(VantorFonts::LoadPicture(file.c_str(), 2, 512, 256, image)) << scale;
        EXPECT_EQ(image.width, 512u * scale);
        EXPECT_EQ(image.height, 256u * scale);
        ASSERT_EQ(image.pixels.size(), size_t(image.width) * image.height * 4);
        // Pixel (300, 200): rows packed, R, G, B, A.
        const size_t at = (size_t(200) * image.width + 300) * 4;
        EXPECT_EQ(image.pixels[at], uint8_t(300));
        EXPECT_EQ(image.pixels[at + 1], 200);
        EXPECT_EQ(image.pixels[at + 2], 7);
        EXPECT_EQ(image.pixels[at + 3], 255);
        EXPECT_TRUE(log.Contains("Vantor: loaded HD font bank 2 (" + std::to_string(512 * scale) + "x" +
                                 std::to_string(256 * scale) + ")"))
            << log.All();
    }
}

TEST_F(FontPicture, OtherLayoutsAreIgnored) {
    struct Case {
        std::string file;
        int32_t atlas_w, atlas_h;
    };
    const Case cases[] = {
        {WriteHeader("5x.png", 2560, 1280), 512, 256},
        {WriteHeader("2x3.png", 1024, 768), 512, 256},
        {WriteHeader("1.5x.png", 768, 384), 512, 256},
        {WriteHeader("half.png", 256, 128), 512, 256},
        {WriteHeader("ok-but-no-atlas.png", 512, 256), 0, 256},
        {WriteHeader("huge.png", 0x80000000u, 0x80000000u), 512, 256},
        {Path("absent.png"), 512, 256},
    };
    TestData::WriteFile(Path("short.png"), {0x89, 0x50, 0x4E, 0x47});
    TestData::WriteFile(Path("jpeg.png"), Bytes(64, 0xFF));
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({Path("short.png"), 512, 256});
    all.push_back({Path("jpeg.png"), 512, 256});
    for (const Case& c : all) {
        LogCapture log;
        VantorFonts::Image image;
        image.width = 9;
        EXPECT_FALSE(VantorFonts::LoadPicture(c.file.c_str(), 4, c.atlas_w, c.atlas_h, image)) << c.file;
        EXPECT_EQ(image.width, 9u);
        EXPECT_TRUE(log.Contains("Vantor: ignored font bank 4 PNG; expected an unchanged atlas layout at 1x, 2x, 3x "
                                 "or 4x"))
            << c.file;
    }

    // A header that fits over a body that does not decode.
    LogCapture log;
    VantorFonts::Image image;
    const std::string broken = WriteHeader("broken.png", 1024, 512, Bytes(40, 0x5A));
    EXPECT_FALSE(VantorFonts::LoadPicture(broken.c_str(), 6, 512, 256, image));
    EXPECT_TRUE(log.Contains("Vantor: could not decode font bank 6 PNG: ")) << log.All();
    EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
