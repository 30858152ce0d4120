// The menu host on a real SDL GPU device (Mesa's software Vulkan under the
// test display): a document drawn into an offscreen target and read back,
// and the growth of the geometry buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/menu_device.h"
#include "support/menu_host.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_rmlui.h"
#include "vantor/vantor_rmlui_internal.h"

namespace {

using VantorRml::Detail::g_rml;

// One document is shown once and drawn several times; the later steps record into its frames, so
// the order of the calls matters.
TEST_F(MenuHostDevice, DrawsADocumentOverThePicture) {
    // A 2x2 picture: red, green / blue, white, stored straight.
    const uint8_t picture[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    VantorRml::SetGeneratedImage("gen:check", picture, 2, 2, false);
    Rml::ElementDocument* document = TestMenuHost::ShowModal(
        "<div id=\"a\"></div><div id=\"half\"></div><div id=\"clip\"><div id=\"big\"></div></div>"
        "<img id=\"g\" src=\"gen:check\"/><img id=\"none\" src=\"gen:absent\"/><div id=\"t\">MMMM</div>",
        "div { position: absolute; }"
        "#a { left: 10px; top: 10px; width: 20px; height: 20px; background-color: #ff0000; }"
        "#half { left: 40px; top: 10px; width: 20px; height: 20px; background-color: rgba(0, 0, 255, 128); }"
        "#clip { left: 80px; top: 10px; width: 10px; height: 10px; overflow: hidden; }"
        "#big { left: 0px; top: 0px; width: 40px; height: 40px; background-color: #00ff00; }"
        "img { position: absolute; top: 10px; width: 20px; height: 20px; } #g { left: 120px; } #none { left: 150px; }"
        "#t { left: 10px; top: 40px; font-size: 40px; color: #ffffff; }");
    ASSERT_NE(document, nullptr);
    const std::vector<uint8_t> pixels = Draw();
    // #a has no texture of its own, so its colour comes out right only if the white texture
    // multiplies it by one.
    ExpectNear(At(pixels, 20, 20), {255, 0, 0}, 1, "untextured colour through the white texture");
    // Half alpha scales the blue before blending: 255 * 128 / 255 = 128, added to nothing from the
    // black below.
    ExpectNear(At(pixels, 50, 20), {0, 0, 128}, 2, "premultiplied blue over black");
    ExpectNear(At(pixels, 85, 15), {0, 255, 0}, 1, "inside the clip");
    // The green child spans x 80 to 120, but its parent cuts it at 90, so x = 95 must stay exactly
    // black.
    ExpectNear(At(pixels, 95, 15), {0, 0, 0}, 0, "clipped away");
    // Each texel covers 10 pixels. This pixel's centre lies at 0.05 texel, before the first
    // texel's centre at 0.5, so a repeating sampler would mix in colours from the opposite edges.
    ExpectNear(At(pixels, 120, 10), {255, 0, 0}, 3, "a generated picture clamps at its edge");
    ExpectNear(At(pixels, 139, 29), {255, 255, 255}, 3, "the far corner");
    ExpectNear(At(pixels, 160, 20), {0, 0, 0}, 0, "no picture stored under that name");
    // Where the strokes fall depends on the font, so only the brightest red value in the text's
    // area is asked for; the text is white, so one channel is enough.
    int brightest = 0;
    for (int y = 40; y < 90; ++y) {
        for (int x = 10; x < 120; ++x) brightest = std::max(brightest, At(pixels, x, y)[0]);
    }
    EXPECT_GT(brightest, 200) << "glyphs from the atlas";
    ExpectNear(At(pixels, 600, 400), {0, 0, 0}, 0, "untouched");

    // The white texture is not RmlUi's to release; a short picture is refused.
    Rml::RenderInterface* render = Rml::GetRenderInterface();
    render->ReleaseTexture(reinterpret_cast<Rml::TextureHandle>(g_rml.white_texture));
    const uint8_t short_picture[12] = {};
    // A 2x2 picture needs 2 * 2 * 4 = 16 bytes and only 12 are given; handle 0 is the refusal.
    EXPECT_EQ(render->GenerateTexture(Rml::Span<const Rml::byte>(short_picture, 12), Rml::Vector2i(2, 2)), 0u);
    VantorRml::Frame();
    ExpectNear(At(Draw(), 20, 20), {255, 0, 0}, 1, "after the refused release");

    // A texture let go of after a draw of the same frame used it (as a glyph
    // atlas remade mid-frame is) stays until that frame's draws are gone.
    const uint8_t blue[4] = {0, 0, 255, 255};
    const Rml::TextureHandle texture = render->GenerateTexture(Rml::Span<const Rml::byte>(blue, 4), {1, 1});
    ASSERT_NE(texture, 0u);
    // The quad is recorded after Frame, since the next Frame starts the list of draws again and
    // would lose it.
    VantorRml::Frame();
    const Rml::ColourbPremultiplied white{255, 255, 255, 255};
    const Rml::Vertex corners[4] = {{{300, 300}, white, {0, 0}}, {{310, 300}, white, {1, 0}},
                                    {{310, 310}, white, {1, 1}}, {{300, 310}, white, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    const Rml::CompiledGeometryHandle quad = render->CompileGeometry(corners, indices);
    render->RenderGeometry(quad, {}, texture);
    render->ReleaseTexture(texture);
    // The release only queues the texture here, because the recorded draw still refers to it.
    EXPECT_EQ(g_rml.released_textures.size(), 1u);
    ExpectNear(At(Draw(), 305, 305), {0, 0, 255}, 1, "drawn after its texture was let go of");
    VantorRml::Frame();
    EXPECT_TRUE(g_rml.released_textures.empty());
    render->ReleaseGeometry(quad);
}

TEST_F(MenuHostDevice, BuffersAreMadeOnlyWhenAFrameOutgrowsThem) {
    Rml::RenderInterface* render = Rml::GetRenderInterface();
    VantorRml::Frame();
    SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(device_);
    // With no draws the call returns before it makes any buffer, and the same command buffer
    // serves the real upload below.
    EXPECT_FALSE(VantorRml::PrepareDrawData(cb));  // nothing recorded
    EXPECT_EQ(g_rml.vertex_buffer, nullptr);
    EXPECT_EQ(g_rml.transfer_buffer, nullptr);

    const Rml::CompiledGeometryHandle big = Geometry(70000);
    render->RenderGeometry(big, {}, 0);
    ASSERT_TRUE(VantorRml::PrepareDrawData(cb));
    // A vertex takes 20 bytes (position 8, colour 4, texture coordinate 8), so 70,000 need
    // 1,400,000. The few indices fit the 65,536 minimum, and the transfer buffer holds both kinds:
    // 1,400,000 + 12 bytes of indices.
    EXPECT_EQ(g_rml.vertex_capacity, 1400000u);
    EXPECT_EQ(g_rml.index_capacity, 65536u);
    EXPECT_EQ(g_rml.transfer_capacity, 1400012u);
    ASSERT_TRUE(SDL_SubmitGPUCommandBuffer(cb));

    // The pointer is kept to show that the second frame uses the same buffer, not a new one of
    // equal size.
    SDL_GPUBuffer* vertex_buffer = g_rml.vertex_buffer;
    VantorRml::Frame();
    const Rml::CompiledGeometryHandle smaller = Geometry(60000);
    render->RenderGeometry(smaller, {}, 0);
    cb = SDL_AcquireGPUCommandBuffer(device_);
    ASSERT_TRUE(VantorRml::PrepareDrawData(cb));
    // 60,000 vertices need 1,200,000 bytes, which fit, so nothing is remade and no capacity
    // shrinks.
    EXPECT_EQ(g_rml.vertex_buffer, vertex_buffer);
    EXPECT_EQ(g_rml.vertex_capacity, 1400000u);
    EXPECT_EQ(g_rml.transfer_capacity, 1400012u);
    ASSERT_TRUE(SDL_SubmitGPUCommandBuffer(cb));
    render->ReleaseGeometry(big);
    render->ReleaseGeometry(smaller);
}

}  // namespace
