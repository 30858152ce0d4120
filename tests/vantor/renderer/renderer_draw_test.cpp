// Draws recorded without a device: the command each entry point queues, its
// vertices in the frame stream, and the copy of the GS state it carries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "renderer_draw_fixture.h"

namespace {

using namespace RendererDrawFixture;

// Corners in frame pixels: top left, top right, bottom left, bottom right. The quad is well inside
// the frame, so rules for full-frame quads leave it alone.
const float kQuad[8] = {10, 20, 30, 20, 10, 40, 30, 40};
const float kFrame[8] = {0, 0, 640, 0, 0, 448, 640, 448};
// In texels, not 0..1: on the 8 x 4 test texture the last corner lands on u = v = 1.
const float kTexels[8] = {0, 0, 8, 0, 0, 4, 8, 4};

// Red is 10 times the corner number, so a test can tell from a vertex which corner it came from.
// Alpha is on the GS scale, where 128 stands for 1.0, while red, green and blue are divided by
// 255.
void SolidQuad(const float* positions, uint8_t alpha) {
    uint8_t colours[16];
    for (int i = 0; i < 4; ++i) {
        colours[4 * i] = static_cast<uint8_t>(10 * i);
        colours[4 * i + 1] = 255;
        colours[4 * i + 2] = 0;
        colours[4 * i + 3] = alpha;
    }
    Vantor_RendererDrawSolidQuad(positions, colours);
}

using RendererDraws = RecordingTest;

// Blend mode and mirrored winding are set away from their start values first, so the checks show
// that the command copies the state instead of using defaults.
TEST_F(RendererDraws, SolidQuadIsSixVerticesInStripOrder) {
    g_renderer.gs.blend_mode = kBlendAdd;
    g_renderer.gs.mirror_winding = true;
    SolidQuad(kQuad, 64);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    const DrawCommand& c = g_renderer.frame.draws[0];
    EXPECT_EQ(c.texture, g_renderer.device.white_texture);
    EXPECT_EQ(c.texture_width, 1);
    EXPECT_EQ(c.first_vertex, 0u);
    EXPECT_EQ(c.vertex_count, 6u);
    EXPECT_TRUE(c.screen_2d);
    EXPECT_FALSE(c.depth_test);
    EXPECT_EQ(c.blend_mode, kBlendAdd);
    EXPECT_TRUE(c.mirror_winding);
    EXPECT_TRUE(c.depth_write);
    EXPECT_EQ(c.frame_camera, -1);
    EXPECT_EQ(c.scissor[2], 639);
    ASSERT_EQ(g_renderer.frame.vertices.size(), 6u);
    // Two triangles share the diagonal from corner 1 to corner 2. Vertex 5 is corner 3, for
    // example, and has red 30 / 255.
    const int corner[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(Vertex(c, i).r, 10.0f * corner[i] / 255.0f) << i;
    // Pixels map to -1..1 with y turned over: x = 10 gives -0.96875 and y = 20 gives about 0.911.
    EXPECT_FLOAT_EQ(Vertex(c, 0).x, 10.0f / 640 * 2 - 1);
    EXPECT_FLOAT_EQ(Vertex(c, 0).y, 1 - 20.0f / 448 * 2);
    EXPECT_FLOAT_EQ(Vertex(c, 5).x, 30.0f / 640 * 2 - 1);
    EXPECT_FLOAT_EQ(Vertex(c, 5).y, 1 - 40.0f / 448 * 2);
    EXPECT_FLOAT_EQ(Vertex(c, 0).g, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 0).a, 0.5f);
    EXPECT_FLOAT_EQ(Vertex(c, 0).w, 1.0f);

    SolidQuad(kQuad, 200);  // alpha above 128 is 1.0
    ASSERT_EQ(g_renderer.frame.draws.size(), 2u);
    // Vertices of later commands are appended to the same stream, so the second quad starts after
    // the first one's six.
    EXPECT_EQ(g_renderer.frame.draws[1].first_vertex, 6u);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[1], 0).a, 1.0f);
}

TEST_F(RendererDraws, FullFrameSolidQuadCoversTheWidenedView) {
    // Set after the frame has opened, as the widening belongs to the frame state that draws read
    // while they are queued.
    g_renderer.frame.view_extend_x = 1.5f;
    SolidQuad(kFrame, 128);
    SolidQuad(kQuad, 128);
    ASSERT_EQ(g_renderer.frame.draws.size(), 2u);
    // Frame x -160..800 before the present narrows 2D draws by 1/1.5.
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[0], 0).x, -1.5f);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[0], 5).x, 1.5f);
    // Only x is widened here; the vertical extent is still 1.0, so the top edge stays at 1.
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[0], 0).y, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[1], 0).x, 10.0f / 640 * 2 - 1);  // not the whole frame: untouched
}

// Corner 0 goes in with red 0, green 255 and blue 0. A red or blue of 1.0 in the queued vertex can
// therefore only have come from the alpha.
TEST_F(RendererDraws, BrightenBlendDrawsAlphaAsColourInUpToTwoPasses) {
    g_renderer.gs.blend_mode = kBlendBrighten;
    SolidQuad(kQuad, 128);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[0], 0).r, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[0], 0).b, 1.0f);

    // An alpha above 128 does not fit in one pass, so this quad adds two commands and the count
    // goes from 1 to 3.
    SolidQuad(kQuad, 255);
    ASSERT_EQ(g_renderer.frame.draws.size(), 3u);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[1], 0).g, 1.0f);
    // 255 / 128 is 1.9921875. The first pass takes 1.0, and the second carries half of the
    // remaining 0.9921875, which is 0.49609375.
    const float rest = (255.0f / 128.0f - 1.0f) / 2.0f;
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[2], 0).r, rest);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[2], 0).b, rest);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[2], 0).a, 1.0f);
}

// Arming is a one-shot: the depth waits for a quad that can take it and is then spent. Depth 0
// maps to 1.0 and 65535 to -1.0.
TEST_F(RendererDraws, ArmedDepthGoesToTheNextDepthCapableQuad) {
    struct Case {
        int32_t z;
        GsDepthCompare ztst;
        bool depth_write;
        uint32_t debug_flags;
        bool tested;
        float depth;
    } cases[] = {
        {0, kDepthGequal, true, 0, true, 1.0f},
        {65535, kDepthGreater, true, 0, true, -1.0f},
        {0x1FFFF, kDepthAlways, true, 0, true, -1.0f},  // low 16 bits only
        {100, kDepthAlways, false, 0, false, 0.0f},     // the depth state does nothing
        {100, kDepthGequal, true, 1u << 8, false, 0.0f},  // 2D depth switched off
    };
    for (const Case& k : cases) {
        // Only the commands are cleared. The vertex stream keeps growing over the cases, which
        // does no harm because Vertex adds the command's first_vertex.
        g_renderer.frame.draws.clear();
        g_renderer.gs.ztst = k.ztst;
        g_renderer.gs.depth_write = k.depth_write;
        Vantor_RendererSetDebugViewFlags(k.debug_flags);
        // Armed after the compare mode, the write flag and the debug flags are in place, so all of
        // them are in force when the quads are queued.
        Vantor_RendererSetGs2dDepth(k.z);
        const float clip[12] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1};
        Vantor_RendererDrawClipTriangles(nullptr, clip, nullptr, nullptr, 3, 0);  // leaves it armed
        SolidQuad(kQuad, 128);
        SolidQuad(kQuad, 128);  // the depth was used up
        ASSERT_EQ(g_renderer.frame.draws.size(), 3u);
        // Index 0 is the clip triangle, which must not use up the depth; 1 is the quad that takes
        // it and 2 the quad that comes too late.
        const DrawCommand& c = g_renderer.frame.draws[1];
        EXPECT_EQ(c.depth_test, k.tested) << k.z;
        // Without a test the command falls back to greater-or-equal, whatever the GS compare mode
        // says.
        EXPECT_EQ(c.depth_compare, k.tested ? k.ztst : kDepthGequal) << k.z;
        EXPECT_FLOAT_EQ(Vertex(c, 0).z, k.depth) << k.z;
        EXPECT_FALSE(g_renderer.frame.draws[2].depth_test);
        EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[2], 0).z, 0.0f);
    }
    // ResetGsState does not touch the debug flags, so the last case's switch would otherwise stay
    // on for later tests.
    Vantor_RendererSetDebugViewFlags(0);
}

TEST_F(RendererDraws, RefusedDrawsRecordNothing) {
    g_renderer.mesh_stream = MeshStreamState{};
    // A stream id other than zero marks a mesh stream as open, and while it is open both the quad
    // and the line are turned away.
    g_renderer.mesh_stream.stream_id = 7;
    SolidQuad(kQuad, 128);
    const uint8_t colour[4] = {255, 255, 255, 128};
    Vantor_RendererDrawLine2D(0, 0, 100, 100, colour, colour, 1);
    EXPECT_TRUE(g_renderer.frame.draws.empty());
    // A new frame throws the open stream away.
    Vantor_RendererEndFrame();
    SolidQuad(kQuad, 128);  // no frame open
    EXPECT_TRUE(g_renderer.frame.draws.empty());
    Vantor_RendererBeginFrame();
    EXPECT_EQ(g_renderer.mesh_stream.stream_id, 0u);
    SolidQuad(kQuad, 128);
    EXPECT_EQ(g_renderer.frame.draws.size(), 1u);

    // Four zeroed vertices, used to try a count that is not a multiple of three, then a count of
    // zero, then a quad without a texture. The command count stays at 1 through all of them.
    const SpriteVertex three[4] = {};
    QueueTriangleList(g_renderer.device.white_texture, 1, 1, three, 4, false, false, true, nullptr, kDrawSourceGeneral,
                      false, kFollowNone);
    QueueTriangleList(g_renderer.device.white_texture, 1, 1, three, 0, false, false, true, nullptr, kDrawSourceGeneral,
                      false, kFollowNone);
    QueueQuad(nullptr, 1, 1, three, true, false, true, true, kDrawSourceGeneral, false, kDepthGequal, false);
    EXPECT_EQ(g_renderer.frame.draws.size(), 1u);
}

// The unit that gets dropped depends on the entry point: a quad goes as a whole, while a triangle
// list loses just the triangles with a bad corner.
TEST_F(RendererDraws, NonFinitePointsDropOnlyTheirPrimitive) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float bad_quad[8] = {10, 20, nan, 20, 10, 40, 30, 40};
    SolidQuad(bad_quad, 128);
    EXPECT_TRUE(g_renderer.frame.draws.empty());

    // Two billboard triangles, one corner of the second at infinity.
    float clip[24];
    // Six finite points in a row with w = 1 and x rising by 0.1; vertices 0 to 2 form the first
    // triangle and 3 to 5 the second.
    for (int i = 0; i < 6; ++i) {
        clip[4 * i] = 0.1f * i;
        clip[4 * i + 1] = 0.2f;
        clip[4 * i + 2] = 0.5f;
        clip[4 * i + 3] = 1.0f;
    }
    // Float 17 is the y of vertex 4, so only the second triangle is hit. The first survives, and
    // its last vertex keeps x = 0.2.
    clip[4 * 4 + 1] = inf;
    Vantor_RendererDrawBillboardTriangles(nullptr, clip, nullptr, nullptr, 6, 1, 0.0f);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    EXPECT_EQ(g_renderer.frame.draws[0].vertex_count, 3u);
    EXPECT_EQ(g_renderer.frame.draws[0].source, kDrawSourceBillboard);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[0], 2).x, 0.2f);

    // Every triangle broken: nothing at all.
    clip[1] = nan;
    // Vertex 0 now has a NaN in y, and just one triangle is passed. With nothing left to draw, no
    // empty command is queued either.
    Vantor_RendererDrawClipTriangles(nullptr, clip, nullptr, nullptr, 3, 0);
    EXPECT_EQ(g_renderer.frame.draws.size(), 1u);
}

// The last row shows that the call itself asks for no linear filter, so any linear result in the
// rows above comes from the smoothing setting.
TEST_F(RendererDraws, SmoothingForcesLinearExceptForTheSky) {
    SpriteVertex quad[4];
    BuildQuadVertices(quad, kQuad, nullptr, 1, 1, 1, 1, 1, 1, 0);
    struct Case {
        bool smooth;
        DrawSource source;
        bool linear;
    } cases[] = {
        {true, kDrawSourceGeneral, true},
        {true, kDrawSourceBillboard, true},
        {true, kDrawSourceSky, false},
        {false, kDrawSourceGeneral, false},
    };
    for (const Case& k : cases) {
        g_renderer.settings.smooth_2d = k.smooth;
        QueueQuad(g_renderer.device.white_texture, 1, 1, quad, true, false, false, false, k.source, false, kDepthGequal,
                  false);
        EXPECT_EQ(g_renderer.frame.draws.back().linear_min, k.linear) << k.source;
        EXPECT_EQ(g_renderer.frame.draws.back().linear_mag, k.linear) << k.source;
    }
}

TEST_F(RendererDraws, FollowingTheCameraAnchorAndSkyLayer) {
    SpriteVertex quad[4];
    BuildQuadVertices(quad, kQuad, nullptr, 1, 1, 1, 1, 1, 1, 0);
    // Returns a copy of the command, so earlier results can still be compared after more draws
    // have been queued.
    auto queue = [&] {
        QueueQuad(g_renderer.device.white_texture, 1, 1, quad, true, false, true, true, kDrawSourceGeneral, false,
                  kDepthGequal, false);
        return g_renderer.frame.draws.back();
    };
    // Both are armed together to show which one wins: the sky layer goes before the quad anchor,
    // and the anchor is reached only once the sky is disarmed.
    g_renderer.anchors.sky_layer_armed = true;
    g_renderer.anchors.quad_anchor_armed = true;
    g_renderer.anchors.quad_anchor[3] = 2.0f;
    g_renderer.anchors.quad_anchor_gain = 1.5f;
    g_renderer.anchors.quad_anchor_camera = 3;
    g_renderer.anchors.quad_anchor_view_projection[5] = 7.0f;
    EXPECT_EQ(queue().follow, kFollowNone);  // no 3D camera: nothing is followed

    g_renderer.cameras.valid = true;
    g_renderer.cameras.frame_camera = 1;
    const DrawCommand sky = queue();
    EXPECT_EQ(sky.follow, kFollowSky);
    // The quad anchor is still armed with 2.0 here; a sky draw must not pick up its values.
    EXPECT_EQ(sky.anchor[3], 0.0f);
    EXPECT_EQ(sky.frame_camera, 1);

    g_renderer.anchors.sky_layer_armed = false;
    const DrawCommand anchored = queue();
    EXPECT_EQ(anchored.follow, kFollowQuadAnchor);
    EXPECT_EQ(anchored.anchor[3], 2.0f);
    EXPECT_EQ(anchored.anchor_gain, 1.5f);
    // The anchor brings its own camera: 3 is the camera it was armed with, not the frame's camera
    // 1. The matrix checked next is the anchor's as well.
    EXPECT_EQ(anchored.frame_camera, 3);
    EXPECT_EQ(anchored.world_matrix[5], 7.0f);

    // A triangle list that asks for the camera keeps it over the anchor.
    g_renderer.anchors.sky_layer_armed = true;
    g_renderer.cameras.view_projection[0] = 9.0f;
    // Following the camera is an explicit request and outranks the sky layer, which is armed
    // again. The same list without the request falls back to the sky.
    QueueTriangleList(g_renderer.device.white_texture, 1, 1, quad, 3, false, false, false, nullptr, kDrawSourceGeneral,
                      true, kFollowCamera);
    EXPECT_EQ(g_renderer.frame.draws.back().follow, kFollowCamera);
    EXPECT_EQ(g_renderer.frame.draws.back().world_matrix[0], 9.0f);
    QueueTriangleList(g_renderer.device.white_texture, 1, 1, quad, 3, false, false, false, nullptr, kDrawSourceGeneral,
                      false, kFollowNone);
    EXPECT_EQ(g_renderer.frame.draws.back().follow, kFollowSky);
    // ResetGsState leaves the matrices alone, so the changed element is put back by hand.
    g_renderer.cameras.view_projection[0] = 1.0f;
}

TEST_F(RendererDraws, GsStateRulesOfTheCommandCopy) {
    SpriteVertex quad[4];
    BuildQuadVertices(quad, kQuad, nullptr, 1, 1, 1, 1, 1, 1, 0);
    auto queue = [&](DrawSource source) {
        QueueQuad(g_renderer.device.white_texture, 1, 1, quad, true, false, true, true, source, false, kDepthGequal,
                  false);
        return g_renderer.frame.draws.back();
    };
    // Bit 0 enables the alpha test, bits 1 to 3 hold the compare mode, bits 4 to 11 the reference
    // and bit 14 the destination alpha test.
    Vantor_RendererSetGsTestRegister(0x4000 | 1 | (6 << 1) | (0x80 << 4));  // DATE, ATE greater 0x80
    // The register packs x0, x1, y0, y1 from the low end in 16-bit steps, while the command stores
    // x0, y0, x1, y1. The four different values would expose a swap.
    Vantor_RendererSetGsScissorRegister((uint64_t{447} << 48) | (uint64_t{20} << 32) | (320 << 16) | 10);
    g_renderer.anchors.scissor_anchor_armed = true;
    g_renderer.anchors.scissor_anchor[0] = 4.0f;
    g_renderer.anchors.scissor_anchor_camera = 2;
    DrawCommand c = queue(kDrawSourceGeneral);
    // The blend mode was plain normal; the destination alpha test turns it into the variant that
    // keeps the target's alpha.
    EXPECT_EQ(c.blend_mode, kBlendNormalKeepAlpha);
    EXPECT_EQ(c.alpha_test[0], 0.0f);  // outside the 2D alpha-test scope
    EXPECT_EQ(c.scissor[0], 10);
    EXPECT_EQ(c.scissor[1], 20);
    EXPECT_EQ(c.scissor[2], 320);
    EXPECT_EQ(c.scissor[3], 447);
    EXPECT_TRUE(c.scissor_anchored);
    EXPECT_EQ(c.scissor_anchor[0], 4.0f);
    // The scissor anchor names its camera separately from the one the draw itself uses.
    EXPECT_EQ(c.scissor_anchor_camera, 2);

    Vantor_RendererSet2dAlphaTest(1);
    c = queue(kDrawSourceGeneral);
    EXPECT_EQ(c.alpha_test[0], 1.0f);  // the raw test, though it hides opaque pixels
    // The reference 0x80 is 128, which becomes 1.0 on the GS alpha scale; the 6 after it is the
    // compare mode, taken over unchanged.
    EXPECT_EQ(c.alpha_test[1], 1.0f);
    EXPECT_EQ(c.alpha_test[2], 6.0f);
    // Billboards stay out of the 2D alpha test even while its scope is open.
    EXPECT_EQ(queue(kDrawSourceBillboard).alpha_test[0], 0.0f);

    // The low byte selects source times a fixed factor plus destination. The factor sits in bits
    // 32 to 39, where 0x80 means 1.0.
    Vantor_RendererSetGsAlphaRegister(0x8000000000ull | 0x68);  // Cs + Cd
    // Additive billboards stop writing depth although the GS state still allows it; a general draw
    // with the same blend goes on writing.
    EXPECT_FALSE(queue(kDrawSourceBillboard).depth_write);
    EXPECT_TRUE(queue(kDrawSourceGeneral).depth_write);
    Vantor_RendererSetGsAlphaRegister(0x44);  // normal: billboards keep writing depth
    EXPECT_TRUE(queue(kDrawSourceBillboard).depth_write);

    // A new frame leaves the scope.
    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    EXPECT_EQ(g_renderer.gs.alpha_test_scope_2d, 0);
}

// A billboard command counts as joinable when it directly follows another one that it could share
// a draw with. Of the three here only the second does, as the first has no predecessor and the
// third comes after a general draw.
TEST_F(RendererDraws, BillboardStatisticsCountJoinableCommands) {
    const float clip[12] = {0, 0, 0.5f, 1, 1, 0, 0.5f, 1, 0, 1, 0.5f, 1};
    Vantor_RendererDrawBillboardTriangles(nullptr, clip, nullptr, nullptr, 3, 1, 0.0f);
    Vantor_RendererDrawBillboardTriangles(nullptr, clip, nullptr, nullptr, 3, 1, 0.0f);
    Vantor_RendererDrawClipTriangles(nullptr, clip, nullptr, nullptr, 3, 1);  // general: not counted
    Vantor_RendererDrawBillboardTriangles(nullptr, clip, nullptr, nullptr, 3, 1, 0.0f);  // follows a general one
    EXPECT_EQ(g_renderer.frame.draws.size(), 4u);
    const DrawSourceMetrics& m = g_renderer.frame.source_metrics[kDrawSourceBillboard];
    EXPECT_EQ(m.commands, 3u);
    EXPECT_EQ(m.vertices, 9u);
    // Nine vertices of 48 bytes make 432, so a change to the size of SpriteVertex shows up here.
    EXPECT_EQ(m.vertex_bytes, 9u * 48);
    EXPECT_EQ(m.joinable, 1u);
    EXPECT_EQ(g_renderer.frame.source_metrics[kDrawSourceGeneral].commands, 0u);
    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    EXPECT_EQ(g_renderer.frame.source_metrics[kDrawSourceBillboard].commands, 0u);
}

TEST_F(RendererDraws, ClipTrianglesTakeTheCameraDepthAndABias) {
    // w is 2 on purpose: a result that had been divided by w, or a bias not multiplied by it,
    // would not match.
    const float clip[12] = {0, 0, 0.25f, 2, 1, 0, 0.25f, 2, 0, 1, 0.25f, 2};
    // Vertex 0 has red above 1 and green below 0, to show the clamp at both ends.
    const float colours[12] = {2, -1, 0.5f, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    Vantor_RendererDrawClipTriangles(nullptr, clip, nullptr, colours, 3, 0);
    // Without a valid camera the clip z passes through unchanged, and the command neither follows
    // a camera nor uses scene depth.
    const DrawCommand plain = g_renderer.frame.draws.back();
    EXPECT_FALSE(plain.depth_test);
    EXPECT_FALSE(plain.scene_depth);
    EXPECT_EQ(plain.follow, kFollowNone);
    EXPECT_EQ(plain.depth_compare, kDepthGequal);
    EXPECT_FLOAT_EQ(Vertex(plain, 0).z, 0.25f);
    EXPECT_FLOAT_EQ(Vertex(plain, 0).r, 1.0f);  // clamped to 0..1
    EXPECT_FLOAT_EQ(Vertex(plain, 0).g, 0.0f);
    EXPECT_FLOAT_EQ(Vertex(plain, 0).w, 2.0f);

    // A plain perspective: z becomes the camera's depth for w.
    g_renderer.cameras.valid = true;
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.125f, 1, 0, 0, 0, 0};
    std::memcpy(g_renderer.cameras.projection, projection, sizeof projection);
    // The bias 1e-9 is raised to 4 / 2^24, which is 2^-22. Half of that times w = 2 is again
    // 2^-22, and this is what comes off 0.25.
    Vantor_RendererDrawBillboardTriangles(nullptr, clip, nullptr, nullptr, 3, 1, 1e-9f);
    const DrawCommand& c = g_renderer.frame.draws.back();
    EXPECT_TRUE(c.scene_depth);
    EXPECT_EQ(c.follow, kFollowCamera);
    EXPECT_TRUE(c.depth_test);
    EXPECT_TRUE(c.wrap);
    // z = 0.125 x w, less half the bias times w, the bias raised to four
    // steps of a 24-bit depth buffer.
    EXPECT_EQ(Vertex(c, 0).z, 0.25f - std::ldexp(1.0f, -22));
    EXPECT_FLOAT_EQ(Vertex(c, 0).r, 1.0f);  // no colours: white
    // A negative bias is not raised to the minimum. Half of -0.5 times w = 2 is -0.5, and taking
    // it away moves z up to 0.75.
    Vantor_RendererDrawBillboardTriangles(nullptr, clip, nullptr, nullptr, 3, 1, -0.5f);
    EXPECT_EQ(Vertex(g_renderer.frame.draws.back(), 0).z, 0.25f + 0.5f);
    // The test's projection must not stay behind, because ResetGsState only clears the valid flag
    // and not the matrices.
    std::memcpy(g_renderer.cameras.projection, g_renderer.cameras.view, sizeof projection);
}

// Alpha test, its 2D scope and the depth write flag are all set against the draw first. The queued
// command has to override them, or parts of the old depth would survive.
TEST_F(RendererDraws, MirrorDepthResetIsADepthOnlyQuad) {
    Vantor_RendererSet2dAlphaTest(1);
    Vantor_RendererSetGsTestRegister(1 | (5 << 1) | (0x40 << 4));
    g_renderer.gs.depth_write = false;
    Vantor_RendererClearMirrorDepth();
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    const DrawCommand& c = g_renderer.frame.draws[0];
    EXPECT_EQ(c.blend_mode, kBlendDepthOnly);
    EXPECT_TRUE(c.depth_write);
    EXPECT_TRUE(c.depth_test);
    // Comparing with always lets the quad replace any depth already there. The value written is 0,
    // which a later greater-or-equal test passes for any z from 0 up.
    EXPECT_EQ(c.depth_compare, kDepthAlways);
    EXPECT_TRUE(c.scene_depth);
    EXPECT_FALSE(c.screen_2d);
    EXPECT_EQ(c.alpha_test[0], 0.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 0).x, -1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 0).y, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 5).x, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 5).y, -1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 3).z, 0.0f);
}

// A line is drawn as a quad around its axis, so a width of 0 would leave no area; it is raised to
// one pixel.
TEST_F(RendererDraws, LinesAreAtLeastOnePixelWide) {
    const uint8_t red[4] = {255, 0, 0, 128};
    const uint8_t blue[4] = {0, 0, 255, 64};
    Vantor_RendererDrawLine2D(100, 100, 200, 100, red, blue, 0.0f);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    const DrawCommand& c = g_renderer.frame.draws[0];
    EXPECT_EQ(c.vertex_count, 6u);
    EXPECT_TRUE(c.screen_2d);
    // Half a pixel either side of y = 100.
    const float y = 1 - 100.0f / 448 * 2;
    // Half a pixel is 0.5 / 448 * 2 = 1 / 448 in clip units. Vertices 0 and 1 are the two sides of
    // the start point.
    EXPECT_FLOAT_EQ(Vertex(c, 0).y, y - 1.0f / 448);
    EXPECT_FLOAT_EQ(Vertex(c, 1).y, y + 1.0f / 448);
    EXPECT_FLOAT_EQ(Vertex(c, 2).x, 200.0f / 640 * 2 - 1);
    EXPECT_FLOAT_EQ(Vertex(c, 0).r, 1.0f);
    // Each end keeps its own colour: vertex 0 is red from the start, vertex 5 blue from the far
    // end with alpha 64 / 128.
    EXPECT_FLOAT_EQ(Vertex(c, 5).b, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 5).a, 0.5f);

    // Coinciding ends give no direction to widen the line across, so nothing is queued even at
    // width 3.
    Vantor_RendererDrawLine2D(50, 50, 50, 50, red, blue, 3.0f);  // ends coincide
    const float behind[4] = {0, 0, 0, -1};
    const float ahead[4] = {1, 1, 0, 1};
    // One end has w = -1, behind the camera. The line is dropped as a whole, not cut at the camera
    // plane.
    Vantor_RendererDrawClipLine(behind, ahead, red, blue, 1, 1.0f);
    EXPECT_EQ(g_renderer.frame.draws.size(), 1u);
    // Divided by w = 2 this becomes 0.5, 0.5, 0.5, which is why the queued vertex has z = 0.5 and
    // w = 1.
    const float near[4] = {1, 1, 1, 2};
    Vantor_RendererDrawClipLine(near, ahead, red, blue, 1, 4.0f);
    ASSERT_EQ(g_renderer.frame.draws.size(), 2u);
    EXPECT_TRUE(g_renderer.frame.draws[1].depth_test);
    EXPECT_FALSE(g_renderer.frame.draws[1].screen_2d);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[1], 0).z, 0.5f);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[1], 0).w, 1.0f);
}

TEST_F(RendererDraws, TexturedQuadsFromGsMemory) {
    // Exponents 3 and 2 give 8 x 4 texels, the size that kTexels spans completely.
    const sceGsTex0 tex0 = UploadSolidTexture(0, 3, 2, 0x80FFFFFF);
    Vantor_RendererDrawTexturedQuad(&tex0, nullptr, kQuad, kTexels, 128, 64, 255, 128);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    const DrawCommand& c = g_renderer.frame.draws[0];
    EXPECT_NE(c.texture, nullptr);
    EXPECT_EQ(c.texture_width, 8);
    EXPECT_EQ(c.texture_height, 4);
    EXPECT_FALSE(c.wrap);
    EXPECT_TRUE(c.screen_2d);
    EXPECT_FLOAT_EQ(Vertex(c, 5).u, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 5).v, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 0).r, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 0).g, 0.5f);
    // Textured quads scale colour by 128 and do not clamp it, so 255 gives about 1.99 and can
    // brighten the texture.
    EXPECT_FLOAT_EQ(Vertex(c, 0).b, 255.0f / 128);

    // TEX1 picks the filters when smoothing leaves them alone; CLAMP 0 repeats.
    g_renderer.settings.smooth_2d = false;
    // Bit 5 of TEX1 is the magnifying filter and bits 6 to 8 the minifying mode. In 0x160 that
    // mode is 5, linear with mipmaps; in 0xC0 it is 3, nearest with mipmaps, so it counts as not
    // linear.
    struct Case {
        uint64_t tex1;
        bool linear_min, linear_mag;
    } cases[] = {
        {0x0, false, false}, {0x20, false, true}, {0x40, true, false}, {0x160, true, true}, {0xC0, false, false}};
    for (const Case& k : cases) {
        Vantor_RendererDrawTexturedQuadClamp(&tex0, &k.tex1, kQuad, kTexels, 0, 128, 128, 128, 128);
        EXPECT_EQ(g_renderer.frame.draws.back().linear_min, k.linear_min) << k.tex1;
        EXPECT_EQ(g_renderer.frame.draws.back().linear_mag, k.linear_mag) << k.tex1;
        EXPECT_TRUE(g_renderer.frame.draws.back().wrap);
    }
    // With no TEX1 given the filter defaults to linear, even though smoothing is off.
    Vantor_RendererDrawTexturedQuad(&tex0, nullptr, kQuad, kTexels, 128, 128, 128, 128);
    EXPECT_TRUE(g_renderer.frame.draws.back().linear_min);

    const size_t before = g_renderer.frame.draws.size();
    Vantor_RendererDrawFontQuadTex0(10, &tex0, nullptr, kQuad, kTexels, 128, 128, 128, 128);
    Vantor_RendererDrawTexturedQuad(nullptr, nullptr, kQuad, kTexels, 128, 128, 128, 128);
    EXPECT_EQ(g_renderer.frame.draws.size(), before);
    // 9 is accepted where 10 was refused with otherwise equal arguments, so the limit of the first
    // argument lies between them.
    Vantor_RendererDrawFontQuadTex0(9, &tex0, nullptr, kQuad, kTexels, 128, 128, 128, 128);
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 1);
}

// With alpha 0 an additive quad would add nothing. The alpha is raised to 1.0 unless the alpha
// test could reject it, in which case the zero has to stay for the test to work on.
TEST_F(RendererDraws, AdditiveQuadsWithoutAlphaAreDrawnOpaque) {
    const sceGsTex0 tex0 = UploadSolidTexture(0, 3, 2, 0x80FFFFFF);
    Vantor_RendererSetGsAlphaRegister(0x8000000000ull | 0x68);  // Cs + Cd
    struct Case {
        uint64_t test;
        float alpha;
    } cases[] = {
        {0, 1.0f},                           // no alpha test
        {1 | (1 << 1), 1.0f},                // always passes
        {1 | (6 << 1) | (0x10 << 4), 0.0f},  // greater: the zero alpha stays
    };
    for (const Case& k : cases) {
        Vantor_RendererSetGsTestRegister(k.test);
        Vantor_RendererDrawTexturedQuad(&tex0, nullptr, kQuad, kTexels, 128, 128, 128, 0);
        EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws.back(), 0).a, k.alpha) << k.test;
    }
}

TEST_F(RendererDraws, DepthQuadsUseTheCameraDepth) {
    const sceGsTex0 tex0 = UploadSolidTexture(0, 3, 2, 0x80FFFFFF);
    // Armed with a 2D depth that these quads must ignore: they bring their own, and the armed one
    // has to remain for a later quad.
    Vantor_RendererSetGs2dDepth(0);
    Vantor_RendererDrawTexturedQuadDepth(&tex0, nullptr, kQuad, kTexels, 128, 128, 128, 128, 0.25f, 4.0f);
    EXPECT_TRUE(g_renderer.gs.depth_2d_armed);  // not consumed
    DrawCommand c = g_renderer.frame.draws.back();
    EXPECT_TRUE(c.depth_test);
    EXPECT_EQ(c.depth_compare, kDepthGequal);
    EXPECT_FALSE(c.scene_depth);  // no camera: z as given
    EXPECT_FLOAT_EQ(Vertex(c, 0).z, 0.25f);

    g_renderer.cameras.valid = true;
    // Element 10 scales the depth and element 14 is added, so w = 4 gives (0.5 * 4 + 3) / 4 =
    // 1.25. The 0.25 passed in is then not used.
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 1, 0, 0, 3, 0};
    std::memcpy(g_renderer.cameras.projection, projection, sizeof projection);
    Vantor_RendererDrawTexturedQuadDepth(&tex0, nullptr, kQuad, kTexels, 128, 128, 128, 128, 0.25f, 4.0f);
    c = g_renderer.frame.draws.back();
    EXPECT_TRUE(c.scene_depth);
    EXPECT_FLOAT_EQ(Vertex(c, 0).z, (0.5f * 4 + 3) / 4);
    g_renderer.cameras.projection[15] = 1.0f;  // orthographic: not a plain perspective
    // Falling back means the command no longer claims scene depth, although the camera is still
    // marked valid.
    Vantor_RendererDrawTexturedQuadDepth(&tex0, nullptr, kQuad, kTexels, 128, 128, 128, 128, 0.25f, 4.0f);
    EXPECT_FALSE(g_renderer.frame.draws.back().scene_depth);
    std::memcpy(g_renderer.cameras.projection, g_renderer.cameras.view, sizeof projection);
}

TEST_F(RendererDraws, FrameBufferAndSlotTexturesDrawNothingWithoutAPicture) {
    // Exponents 10 and 9 describe 1024 x 512 texels in a buffer 640 texels wide, so the TEX0 size
    // is larger than the picture it samples.
    sceGsTex0 frame = Tex0(0, 4480, 10, 10, 9);
    Vantor_RendererDrawTexturedQuad(&frame, nullptr, kQuad, kTexels, 128, 128, 128, 128);
    EXPECT_TRUE(g_renderer.frame.draws.empty());
    ASSERT_EQ(g_renderer.captures.slots.size(), 1u);  // declared for the frame buffer, not yet sized
    EXPECT_EQ(g_renderer.captures.slots[0].gs_addr, kFrameBufferSlotAddr);
    EXPECT_TRUE(g_renderer.captures.points.empty());

    // With a picture it samples the slot and marks a capture point here.
    static int fake;
    // Only the address is used. The test sets it back to null when done, so that no later step
    // takes it for a real texture.
    g_renderer.captures.slots[0].texture = reinterpret_cast<SDL_GPUTexture*>(&fake);
    g_renderer.captures.slots[0].texture_width = 1280;
    g_renderer.captures.slots[0].texture_height = 896;
    g_renderer.frame.view_extend_x = 2.0f;
    // A draw ahead of the sampling quads, so that the first capture point has to carry index 1 and
    // cannot pass by being zero.
    SolidQuad(kQuad, 128);
    Vantor_RendererDrawTexturedQuad(&frame, nullptr, kQuad, kTexels, 128, 128, 128, 128);
    Vantor_RendererDrawTexturedQuad(&frame, nullptr, kQuad, kTexels, 128, 128, 128, 128);
    ASSERT_EQ(g_renderer.frame.draws.size(), 3u);
    // Two sampling quads in a row still make two capture points, and the slot's order ends at 2.
    ASSERT_EQ(g_renderer.captures.points.size(), 2u);
    EXPECT_EQ(g_renderer.captures.points[0].draw_index, 1u);
    EXPECT_EQ(g_renderer.captures.points[1].draw_index, 2u);
    EXPECT_EQ(g_renderer.captures.slots[0].order, 2u);
    const DrawCommand& c = g_renderer.frame.draws[1];
    EXPECT_EQ(c.texture_width, 1280);
    // Texels are divided by the 640-wide frame, not by the 1024 of the TEX0 or the 1280 of the
    // slot's texture.
    EXPECT_FLOAT_EQ(Vertex(c, 5).u, 8.0f / 640);
    // Stretching works around the frame's middle: x = 10 becomes (10 - 320) * 2 + 320 = -300,
    // which is -1.9375 in clip units.
    EXPECT_FLOAT_EQ(Vertex(c, 0).x, ((10.0f - 320) * 2 + 320) / 640 * 2 - 1);  // stretched over the view
    g_renderer.captures.slots[0].texture = nullptr;

    // A TEX0 naming a slot that holds nothing usable draws nothing.
    DeclareCaptureSlot(1000, 320, 224);
    const sceGsTex0 slot_tex0 = UploadSolidTexture(1000, 3, 2, 0x80FFFFFF);
    sceGsTex0 named = slot_tex0;
    // 5 units are 320 texels, the width the slot was declared with, so this TEX0 means the slot.
    // The unchanged one has the same address but a width of 64, and so reads GS memory.
    named.TBW = 5;
    Vantor_RendererDrawTexturedQuad(&named, nullptr, kQuad, kTexels, 128, 128, 128, 128);
    EXPECT_EQ(g_renderer.frame.draws.size(), 3u);
    Vantor_RendererDrawTexturedQuad(&slot_tex0, nullptr, kQuad, kTexels, 128, 128, 128, 128);  // width 64: the GS
    EXPECT_EQ(g_renderer.frame.draws.size(), 4u);
}

TEST_F(RendererDraws, ScreenTrianglesStretchOrZoomOverTheWidenedView) {
    const sceGsTex0 tex0 = UploadSolidTexture(0, 3, 2, 0x80FFFFFF);
    const float positions[6] = {0, 0, 640, 0, 0, 448};
    const float texcoords[6] = {0, 0, 8, 0, 0, 4};
    // Coordinates already in 0..1, against the texel coordinates above that are divided by the 8 x
    // 4 size.
    const float unit[6] = {0, 0, 1, 0, 0, 1};
    const uint8_t colours[12] = {128, 128, 128, 128, 255, 0, 0, 255, 0, 0, 0, 0};
    g_renderer.frame.view_extend_x = 2.0f;
    Vantor_RendererDrawTexturedTriangles2D(&tex0, positions, texcoords, colours, nullptr, 3, 0, 0, 1);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    DrawCommand c = g_renderer.frame.draws[0];
    EXPECT_TRUE(c.depth_test);
    EXPECT_TRUE(c.screen_2d);
    EXPECT_FLOAT_EQ(Vertex(c, 0).x, -2.0f);
    // The right edge x = 640 becomes (640 - 320) * 2 + 320 = 960, which is 2.0 in clip units.
    EXPECT_FLOAT_EQ(Vertex(c, 1).x, 2.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 1).u, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 0).r, 1.0f);
    EXPECT_FLOAT_EQ(Vertex(c, 1).r, 255.0f / 128);
    // Alpha is held at 1.0 although 255 went in, while red from the same value stays at about
    // 1.99.
    EXPECT_FLOAT_EQ(Vertex(c, 1).a, 1.0f);

    const float depths[3] = {0.5f, 0.5f, 0.5f};
    Vantor_RendererDrawTexturedTriangles2D(&tex0, positions, unit, colours, depths, 3, 1, 1, 0);
    c = g_renderer.frame.draws[1];
    EXPECT_FLOAT_EQ(Vertex(c, 1).x, 1.0f);  // positions stay
    // With an extent of 2 the distance from the centre is halved: 0.5 + (1 - 0.5) / 2 = 0.75, and
    // u = 0 moves to 0.25 in the same way.
    EXPECT_FLOAT_EQ(Vertex(c, 1).u, 0.75f);  // zoomed toward the centre
    EXPECT_FLOAT_EQ(Vertex(c, 0).u, 0.25f);
    EXPECT_FLOAT_EQ(Vertex(c, 0).z, 0.5f);

    // Four vertices are not a whole number of triangles, so the list is refused instead of being
    // cut down to three.
    Vantor_RendererDrawTexturedTriangles2D(&tex0, positions, unit, colours, nullptr, 4, 1, 1, 0);
    EXPECT_EQ(g_renderer.frame.draws.size(), 2u);
}

}  // namespace
