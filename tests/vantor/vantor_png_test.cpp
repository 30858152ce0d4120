// PNG files for surfaces: written and read back whole; whatever is not a
// readable PNG of sane size yields no surface.
#include "vantor/vantor_png.h"

#include <png.h>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// VANTOR_USER_DIR must be set before this runs, as a path cannot be built from a null pointer.
// Creating a folder that already exists is no error, so every test can call this.
fs::path Folder() {
    const fs::path dir = fs::path(std::getenv("VANTOR_USER_DIR")) / "png";
    fs::create_directories(dir);
    return dir;
}

std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that cannot be opened gives an
    // empty vector, not an error, so callers first assert that the save succeeded.
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The stream closes on return, so the bytes are in the file before a loader opens it. The parent
// folder must already exist.
void WriteAll(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A PNG written by libpng directly, in a colour type the helper never writes.
void WriteGreyPng(const fs::path& p, const std::vector<uint8_t>& grey, int width) {
    FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    // One byte is one pixel, so the height follows from the count: 4 bytes at width 2 make 2 rows.
    // The count should be a multiple of `width`, or the remainder is not written.
    const int height = static_cast<int>(grey.size()) / width;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, grey.data() + y * width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

TEST(Png, RoundTripsRgbaAndConvertsOtherFormats) {
    const fs::path dir = Folder();
    SDL_Surface* rgba = SDL_CreateSurface(3, 2, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(rgba, nullptr);
    for (int y = 0; y < 2; ++y) {
        // Rows are reached through the pitch because SDL may pad them. Three pixels of 4 bytes
        // fill 12 bytes; row 0 runs from 0 to 77 and row 1 from 40 to 117, so the alpha bytes
        // differ from pixel to pixel and a lost alpha channel would show.
        auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int i = 0; i < 12; ++i) row[i] = static_cast<uint8_t>(y * 40 + i * 7);
    }
    ASSERT_TRUE(Vantor_SavePNG(rgba, (dir / "a.png").c_str())) << SDL_GetError();
    SDL_Surface* back = Vantor_LoadPNG((dir / "a.png").c_str());
    ASSERT_NE(back, nullptr) << SDL_GetError();
    EXPECT_EQ(back->format, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_EQ(back->w, 3);
    ASSERT_EQ(back->h, 2);
    for (int y = 0; y < 2; ++y) {
        // Only the 12 pixel bytes of each row are compared, since the two surfaces may differ in
        // pitch and in what their padding holds.
        EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(back->pixels) + y * back->pitch,
                              static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, 12),
                  0);
    }

    // A surface in another layout is written as the same colours.
    SDL_Surface* argb = SDL_ConvertSurface(rgba, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(Vantor_SavePNG(argb, (dir / "b.png").c_str()));
    // Comparing whole files works because the same pixels are encoded the same way, so the ARGB
    // surface must have been brought into the same byte order before it was written.
    EXPECT_EQ(ReadAll(dir / "a.png"), ReadAll(dir / "b.png"));
    SDL_DestroySurface(argb);
    SDL_DestroySurface(back);
    SDL_DestroySurface(rgba);
}

TEST(Png, ReadsOtherColourTypesAsRgba) {
    const fs::path p = Folder() / "grey.png";
    WriteGreyPng(p, {0, 100, 200, 255}, 2);
    SDL_Surface* s = Vantor_LoadPNG(p.c_str());
    ASSERT_NE(s, nullptr) << SDL_GetError();
    // The input rows are (0, 100) and (200, 255), and the pitch skips to the second. Each grey
    // value is repeated into red, green and blue with an opaque alpha added, so 200 becomes 200,
    // 200, 200, 255.
    const auto* row1 = static_cast<const uint8_t*>(s->pixels) + s->pitch;
    const uint8_t expected[] = {200, 200, 200, 255, 255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(row1, expected, sizeof expected), 0);
    SDL_DestroySurface(s);
}

TEST(Png, RefusesWhatIsNotAReadablePng) {
    const fs::path dir = Folder();
    SDL_Surface* s = SDL_CreateSurface(64, 64, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillSurfaceRect(s, nullptr, 0x80402010);
    ASSERT_TRUE(Vantor_SavePNG(s, (dir / "good.png").c_str()));
    const std::vector<char> good = ReadAll(dir / "good.png");

    WriteAll(dir / "text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    // Half the file lacks at least the closing chunk, so the loader runs out of data partway and
    // must not hand back a partial surface.
    WriteAll(dir / "cut.png", std::vector<char>(good.begin(), good.begin() + good.size() / 2));
    std::vector<char> huge = good;  // the header claims 20000 pixels a row
    // The width is a big-endian 32-bit number at offset 16, after the 8-byte signature and the
    // header chunk's 4-byte length and 4-byte type. 0x4E20 is 20000.
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = 0x4E;
    huge[19] = 0x20;
    WriteAll(dir / "huge.png", huge);
    for (const char* name : {"text.png", "cut.png", "huge.png", "missing.png"}) {
        EXPECT_EQ(Vantor_LoadPNG((dir / name).c_str()), nullptr) << name;
    }
    EXPECT_EQ(Vantor_LoadPNG(nullptr), nullptr);

    // Saving does not create missing folders; the caller has to do that first.
    EXPECT_FALSE(Vantor_SavePNG(s, (dir / "no" / "such" / "folder.png").c_str()));
    EXPECT_FALSE(Vantor_SavePNG(nullptr, (dir / "null.png").c_str()));
    // A refused null surface must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(dir / "null.png"));
    SDL_DestroySurface(s);
}

}  // namespace
