// The renderer's host draw API: the window and GPU device on SDL's GPU API,
// one renderer frame per game frame, and the renderer's settings and display
// queries.
//
// There is no start call: the first entry point that needs the GPU (normally
// Vantor_RendererBeginFrame) loads and applies the settings, reads the
// VANTOR_* overrides, creates the window and the device on the main thread
// and starts the overlay and the menu host. A start that fails once the
// window exists is never retried; the game then runs on without a picture and
// every frame call does nothing.
//
// Setters clamp what they are given and never fail; they work before the
// renderer has started, which then uses what they stored. Output pointers may
// be null. Everything here runs on the game thread.
#pragma once

#include <cstdint>

struct sceGsTex0;
namespace VantorRenderer {
struct TextureEntry;
struct VantorLightState;
}

// One corner of a streamed mesh triangle. Normal and colour may be null; the
// colour is red, green and blue with 1.0 full intensity (up to 2.0
// brightens); alpha 1.0 is opaque.
struct VantorMeshCorner {
    const float* position;  // x, y, z in model space; required
    const float* normal;
    const float* colour;
    float u, v;
    float alpha;
};

// A room-glow request (ten floats); the renderer copies it.
struct VantorRoomGlow {
    float colour[4];  // red, green, blue and the level the glow starts from, 0..255
    float strength;   // 0..128; below 0 counts as 0
    float inset_x;    // inset, in pixels of the 320x224 glow picture, of what fills the screen
    float inset_y;
    float radius[3];  // the three blur radii in the same pixels
};

extern "C" {

// ---- Frame lifecycle ----------------------------------------------------------

// Opens a frame: pumps the host's events and empties the frame's draw lists.
void Vantor_RendererBeginFrame(void);
// Closes the frame: runs the overlay and menu frames, presents the frame when
// due (plus any extra presents) and publishes statistics. Returns once the
// frame's presents have been submitted. Without an open frame it presents
// nothing.
void Vantor_RendererEndFrame(void);
// Frames opened so far.
uint64_t Vantor_RendererGetFrameIndex(void);
// Presents the frame already uploaded once more; 1 when it was shown.
int Vantor_RendererRepeatPresent(void);

// ---- GS drawing state ------------------------------------------------------------
// The game's GS register values become sticky drawing state: every draw
// queued afterwards is executed with the state in force when it was queued.
// None of these needs an open frame or a running renderer.

// TEST: alpha test (reference, method, fail mode), destination-alpha test
// and depth test. A test that would hide opaque pixels is kept only for 2D
// draws inside the 2D alpha-test scope.
void Vantor_RendererSetGsTestRegister(uint64_t test);
// ALPHA: the blend equation; combinations the renderer does not know blend
// normally.
void Vantor_RendererSetGsAlphaRegister(uint64_t alpha);
// ZBUF: whether depth is written.
void Vantor_RendererSetGsZbufRegister(uint64_t zbuf);
// SCISSOR: the inclusive clip rectangle in pixels of the 640x448 frame.
void Vantor_RendererSetGsScissorRegister(uint64_t scissor);
// Arms a GS depth (low 16 bits) for the next depth-capable 2D quad.
void Vantor_RendererSetGs2dDepth(int32_t z);
// Opens (not 0) or closes (0) a scope in which 2D draws use the alpha test
// exactly as TEST set it. Scopes nest; every frame starts outside.
void Vantor_RendererSet2dAlphaTest(int32_t on);
// Front faces are the other winding while on (mirrored views).
void Vantor_RendererSetMirrorWinding(int32_t on);
// Fog colour (0..255) and the four fog coefficients; fog is off while a
// coefficient is not finite.
void Vantor_RendererSetFog(int32_t on, int32_t r, int32_t g, int32_t b, float c0, float c1, float c2, float c3);

// ---- Drawing ------------------------------------------------------------------------
// Draws are recorded into the open frame and executed when it is presented;
// without an open frame they do nothing, and a draw that cannot be made is
// dropped silently. Positions are pixels of the 640x448 frame, four corners
// in the order top-left, top-right, bottom-left, bottom-right; texel
// coordinates are in texels of the texture's GS size. Textured draws take
// GS colours (128 is 1.0), flat draws 0..255 colours; alpha is 0..128. TEX1
// (filtering) may be null. A draw with a corner that is not a finite point
// is dropped (per triangle for triangle lists).

// One textured quad, clamped; uses the armed 2D depth.
void Vantor_RendererDrawTexturedQuad(const sceGsTex0* tex0, const uint64_t* tex1, const float positions[8],
                                     const float texels[8], uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// The same with the addressing of a GS CLAMP value (0 repeats).
void Vantor_RendererDrawTexturedQuadClamp(const sceGsTex0* tex0, const uint64_t* tex1, const float positions[8],
                                          const float texels[8], int32_t clamp, uint8_t r, uint8_t g, uint8_t b,
                                          uint8_t a);
// One glyph of font bank 0..9 (a high-resolution page replaces the bank's
// texture when one is installed); a bank above 9 draws nothing.
void Vantor_RendererDrawFontQuadTex0(int32_t bank, const sceGsTex0* tex0, const uint64_t* tex1,
                                     const float positions[8], const float texels[8], uint8_t r, uint8_t g, uint8_t b,
                                     uint8_t a);
// One textured quad tested against the scene's depth: at the 3D camera's
// depth for `view_depth` when that is above 0, else at `z`.
void Vantor_RendererDrawTexturedQuadDepth(const sceGsTex0* tex0, const uint64_t* tex1, const float positions[8],
                                          const float texels[8], uint8_t r, uint8_t g, uint8_t b, uint8_t a, float z,
                                          float view_depth);
// One flat quad with a colour per corner (R, G, B, A bytes each); uses the
// armed 2D depth; a quad covering the frame covers the whole widened view.
void Vantor_RendererDrawSolidQuad(const float positions[8], const uint8_t colours[16]);
// Resets the depth of the whole target to the farthest value.
void Vantor_RendererClearMirrorDepth(void);
// Textured triangles on the frame: `count` vertices (a positive multiple of
// 3) with 2 position floats, 2 texture coordinates (0..1 with `normalised`)
// and 4 colour bytes each, and optional depths. With `zoom` the picture is
// zoomed toward its centre instead of being stretched over a widened view.
void Vantor_RendererDrawTexturedTriangles2D(const sceGsTex0* tex0, const float* positions, const float* texcoords,
                                            const uint8_t* colours, const float* depths, int32_t count,
                                            int32_t normalised, int32_t zoom, int32_t depth_test);
// Triangles in clip space (4 floats per vertex); texture coordinates (0..1)
// and colours (4 floats 0..1) may be null.
void Vantor_RendererDrawClipTriangles(const sceGsTex0* tex0, const float* clip, const float* texcoords,
                                      const float* colours, int32_t count, int32_t depth);
// The same for world effects, with a depth bias.
void Vantor_RendererDrawBillboardTriangles(const sceGsTex0* tex0, const float* clip, const float* texcoords,
                                           const float* colours, int32_t count, int32_t depth, float depth_bias);
// A line on the frame, `width` pixels wide (at least 1), one colour (R, G,
// B, A bytes) per end.
void Vantor_RendererDrawLine2D(float x0, float y0, float x1, float y1, const uint8_t colour0[4],
                               const uint8_t colour1[4], float width);
// A line between two clip positions in front of the camera.
void Vantor_RendererDrawClipLine(const float p0[4], const float p1[4], const uint8_t colour0[4],
                                 const uint8_t colour1[4], int32_t depth, float width);

// ---- Textures ---------------------------------------------------------------------------
// Textures are named by their TEX0 value; their texels come from the
// emulated GS memory as it holds them when they are first drawn.

// The texture a TEX0 value names now, or null (also for the live movie,
// whose texture changes). The record stays valid while the program runs.
VantorRenderer::TextureEntry* Vantor_RendererResolveTexture(const sceGsTex0* tex0);
// Selects the texture of font bank 0..5; another bank or a null value
// clears the selection.
void Vantor_RendererSetFontTexture(int32_t bank, const sceGsTex0* tex0);

// ---- Back end ----------------------------------------------------------------------

// 0 automatic, 1 Direct3D 12, 2 Vulkan, 3 Metal; takes effect at the next
// start of the program.
void Vantor_RendererSetBackend(int index);
int Vantor_RendererGetBackend(void);
// The running device's back end, 0 without a device or for an unknown driver.
int Vantor_RendererGetBackendActive(void);
int Vantor_RendererBackendIsAvailable(int index);
const char* Vantor_RendererGetBackendLabel(int index);
// 0 as requested, 1 restart needed, 2 the request failed and the automatic
// choice runs, 3 the "SDL_GPU_DRIVER" hint overrides the setting.
int Vantor_RendererGetBackendStatus(void);

// ---- Render size and view -----------------------------------------------------------

// Mode 0 match window, 1 native (640x448 times the scale), 2 window times
// the scale; scale 0.25..8.
void Vantor_RendererSetRenderResolution(int mode, float scale);
void Vantor_RendererGetRenderResolution(int* mode, float* scale);
// The scene size of the last present.
void Vantor_RendererGetRenderSize(uint32_t* width, uint32_t* height);
// Mode 0 auto, 1 original, 2 4:3, 3 16:9, 4 16:10, 5 custom ratio (0.5..5).
void Vantor_RendererSetAspectMode(int mode, float ratio);
void Vantor_RendererGetAspectMode(int* mode, float* ratio);
// How much wider (x) or taller (y) the view is than the 640x448 picture.
void Vantor_RendererGetViewExtend(float* x, float* y);
// The 640x448 frame's coordinates shown at the edges of the picture.
void Vantor_RendererGetViewBounds(float* left, float* top, float* right, float* bottom);
// Where the game picture lies in the window, in pixels.
void Vantor_RendererGetPresentRect(int* x, int* y, int* width, int* height);
// 0 nearest, 1 linear scaling of the scene onto the window.
void Vantor_RendererSetUpscaleFilter(int linear);
int Vantor_RendererGetUpscaleFilter(void);
void Vantor_RendererSetSmooth2d(int on);
int Vantor_RendererGetSmooth2d(void);

// ---- Quality ------------------------------------------------------------------------------

// Requests 1, 2, 4 or 8 samples; the device grants what it supports.
void Vantor_RendererSetMsaaSamples(int samples);
int Vantor_RendererGetMsaaSamples(void);
int Vantor_RendererGetMsaaActiveSamples(void);
int Vantor_RendererGetMsaaMaxSamples(void);
// Power of two 1..16.
void Vantor_RendererSetAnisotropy(int level);
int Vantor_RendererGetAnisotropy(void);
int Vantor_RendererGetAnisotropyActive(void);
int Vantor_RendererGetAnisotropyMax(void);
// 0 vertex, 1 fragment, 2 fragment-all. The first read of the process
// applies VANTOR_LIGHTING_MODE.
void Vantor_RendererSetLightingMode(int mode);
int Vantor_RendererGetLightingMode(void);
// 0 hard, 1 filtered.
void Vantor_RendererSetShadowFilter(int filtered);
int Vantor_RendererGetShadowFilter(void);

// ---- Window --------------------------------------------------------------------------------

// 1 borderless fullscreen, anything else windowed.
void Vantor_RendererSetWindowMode(int mode);
int Vantor_RendererGetWindowMode(void);
void Vantor_RendererToggleFullscreen(void);
// The size the window has in windowed mode.
void Vantor_RendererGetWindowedSize(int* width, int* height);

// ---- HDR and grade ---------------------------------------------------------------------------

// 0 off, 1 auto, 2 scRGB, 3 HDR10.
void Vantor_RendererSetHdrMode(int mode);
int Vantor_RendererGetHdrMode(void);
// 1 while the swapchain is HDR.
int Vantor_RendererGetHdrActive(void);
// The display reports HDR.
int Vantor_RendererHdrIsAvailable(void);
// The scene target was made 10-bit at start.
int Vantor_RendererHdrIsFullPrecision(void);
// The display's SDR white and peak in nits; 0 when it reports no HDR.
void Vantor_RendererGetHdrDisplayInfo(float* sdr_white_nits, float* peak_nits);
// The paper white and peak the output uses.
void Vantor_RendererGetHdrEffective(float* paper_white_nits, float* peak_nits);
// 0 follows the system; else 50..1000 nits.
void Vantor_RendererSetHdrPaperWhite(float nits);
float Vantor_RendererGetHdrPaperWhite(void);
// 0 from the display; else 100..10000 nits.
void Vantor_RendererSetHdrPeak(float nits);
float Vantor_RendererGetHdrPeak(void);
// Amount 0..1, knee 0.5..1.
void Vantor_RendererSetHdrExpansion(float amount, float knee);
void Vantor_RendererGetHdrExpansion(float* amount, float* knee);
// Brightness 0.25..2, contrast 0.5..2, gamma 0.5..2.5, saturation 0..2.
void Vantor_RendererSetGrade(float brightness, float contrast, float gamma, float saturation);
void Vantor_RendererGetGrade(float* brightness, float* contrast, float* gamma, float* saturation);

// ---- Pacing and debugging ---------------------------------------------------------------------

// Presents one game frame in n (1 when below 1) and restarts the statistics.
void Vantor_RendererSetPresentInterval(int n);
// Bits 0..9: wireframe, no depth, flat colours, no lighting, no host 3D
// quads, skip legacy billboard packets, no sky dome, no sky horizon, no 2D
// depth, shadow projector view. Higher bits are ignored.
void Vantor_RendererSetDebugViewFlags(uint32_t bits);
uint32_t Vantor_RendererGetDebugViewFlags(void);

// ---- Extra presents -------------------------------------------------------------------------------

// Extra presents per game frame, 0..3; at most the fields a game frame lasts
// minus one are made.
void Vantor_RendererSetExtraPresents(int n);
int Vantor_RendererGetExtraPresents(void);
int Vantor_RendererGetMaxExtraPresents(void);
void Vantor_RendererSetPresentInterpolation(int on);
int Vantor_RendererGetPresentInterpolation(void);
void Vantor_RendererSetGeometryInterpolation(int on);
int Vantor_RendererGetGeometryInterpolation(void);
// Eye movement of the last interpolated frame, -1 when none.
float Vantor_RendererGetCameraMotion(void);
// Share of interpolated draws that were paired, -1 when none.
float Vantor_RendererGetGeometryCoverage(void);
// The previous frame's camera blended toward the current one at t (0..1);
// 1 when both cameras are known and no cut lies between them.
int Vantor_RendererBlendCameraFromPrevious(float* out_view, float* out_projection, float t);
// Makes a camera current and redraws every recorded 3D draw through it;
// returns the draws rebuilt (0 for a matrix that is not finite).
int Vantor_RendererReprojectDraws(const float* view, const float* projection);

// ---- Anchors and the sky layer ---------------------------------------------------------------
// Flat drawing attached to the 3D scene follows it when an extra present
// shows the frame through another camera. Begin calls need an open frame
// and a 3D camera with a plain perspective projection; a refused Begin
// leaves the anchor disarmed. Each frame begins and ends disarmed.

// The 2D draws that follow move with a point given in clip space (w > 0),
// its screen motion scaled by `gain`.
void Vantor_RendererBeginAnchor(const float* clip, float gain);
// The same for a point of the 640x448 frame at a view depth above 0.
void Vantor_RendererBeginScreenAnchor(float x, float y, float depth);
void Vantor_RendererEndAnchor(void);
// The scissor rectangle of the draws that follow moves with a clip point.
void Vantor_RendererBeginScissorAnchor(const float* clip);
void Vantor_RendererEndScissorAnchor(void);
// The sky camera of this frame: the sky's rotation and view-screen matrix
// (16 floats each; the view-screen's [3][0], [3][1] and [3][3] must be 0)
// and the screen position of the 640x448 frame's top-left corner.
void Vantor_RendererSetSkyCamera(const float* rotation, const float* view_screen, float origin_x, float origin_y);
// Draws between these belong to the sky layer (only with a usable sky
// camera) and turn with the present camera.
void Vantor_RendererBeginSkyLayer(void);
void Vantor_RendererEndSkyLayer(void);

// ---- Effects settings ----------------------------------------------------------------------------

// 0 off, 1 the game's own sheet, 2 generated at screen resolution.
void Vantor_RendererSetFilmGrain(int32_t mode);
int32_t Vantor_RendererGetFilmGrain(void);
// 0..1 each.
void Vantor_RendererSetAlphaSharpen(float amount);
float Vantor_RendererGetAlphaSharpen(void);
void Vantor_RendererSetAlphaCutoff(float cutoff);
float Vantor_RendererGetAlphaCutoff(void);
// The viewfinder surround: on or off, blur, darken and tint 0..1, scale
// 0.25..2.
void Vantor_RendererSetFinderMask(int32_t enabled, float blur, float darken, float tint, float scale);
void Vantor_RendererGetFinderMask(int32_t* enabled, float* blur, float* darken, float* tint, float* scale);

// ---- Screen effects ------------------------------------------------------------------------------

// Film grain at render resolution: while 1 is returned, the textured quads
// that follow sample a generated sheet of one texel per render pixel for
// the two strengths (the sheet's alpha and colour maxima); 0 leaves them
// sampling what TEX0 names (grain mode not 2, no device, or no sheet).
int32_t Vantor_RendererFilmGrainBegin(int32_t alpmx, int32_t colmx);
void Vantor_RendererFilmGrainEnd(void);
// The viewfinder surround for a viewfinder centred at (320 + offset_x, 224 +
// offset_y) with the view's alpha 0..128: what lies outside the clear
// rectangle is blurred, darkened and tinted. Once per frame; the first
// frame only prepares it.
void Vantor_RendererDrawFinderMask(int32_t alpha, float offset_x, float offset_y);
// Requests room glow over the scene drawn so far and queues the quad that
// adds it. The first request only makes the glow buffers (next frame).
void Vantor_RendererDrawRoomGlow(const VantorRoomGlow* request);

// ---- 3D camera ------------------------------------------------------------------------------
// Matrices are 16 floats, row by row, applied to row vectors: clip =
// (x, y, z, 1) x local-to-world x view x projection, translation in row 3.

// The game's camera: every 3D draw recorded afterwards uses it. Null
// matrices change nothing. Needs no open frame.
void Vantor_RendererSet3DViewProjection(const float* view, const float* projection);
// 1 when the previous frame's camera and the current one are both known.
int Vantor_RendererHavePreviousCamera(void);

// ---- Mesh streams ---------------------------------------------------------------------------
// One piece of 3D geometry handed over triangle by triangle. A stream needs
// an open frame and a 3D camera; at most one is open at a time, and while it
// is open every other draw that adds vertices is refused. A stream left open
// is thrown away at the next frame boundary.

// The object the next stream draws (never dereferenced); every open
// consumes it.
void Vantor_RendererSetNextMeshStreamSource(const void* source);
// Opens a stream of `vertex_count` vertices (a positive multiple of 3) with
// the texture TEX0 names (or `resolved`, or white), a local-to-world matrix
// and an optional light block. Returns the stream's id, 0 when refused.
int Vantor_RendererBeginMeshStream(const sceGsTex0* tex0, int vertex_count, const float* local_to_world,
                                   const VantorRenderer::VantorLightState* light,
                                   const VantorRenderer::TextureEntry* resolved);
// Adds one triangle; one beyond the announced count, or with a position
// that is missing or not finite, is dropped and counted. Other ids are
// ignored.
void Vantor_RendererAppendMeshTriangle(int stream, const VantorMeshCorner corners[3]);
// Turns the stream into one draw; a stream without triangles draws nothing.
void Vantor_RendererCommitMeshStream(int stream);
void Vantor_RendererAbortMeshStream(int stream);
// One whole stream: 3 position floats, optional 2 texture coordinates and
// optional 4 colour floats per vertex (white and opaque without).
void Vantor_RendererDrawMeshTriangles(const sceGsTex0* tex0, const float* positions, const float* texcoords,
                                      const float* colours, int vertex_count, const float* local_to_world);

// ---- Resident meshes --------------------------------------------------------------------------
// Static geometry uploaded once and drawn by ranges every frame with the
// range's per-vertex colours.

// Vertex records of 48 bytes (u, v, 0, 0; x, y, z, 1; unit normal x, y, z,
// 0) and a triangle list of absolute indices. Returns the mesh id, 0 on
// failure.
uint32_t Vantor_RendererCreateResidentMesh(const void* vertices, uint32_t vertex_count, const uint32_t* indices,
                                           uint32_t index_count);
// Draws the index range [first_index, +index_count) whose indices lie in
// the vertex range [first_vertex, +vertex_count), with one colour (red,
// green, blue 0..2, alpha 0..1) per vertex of the range. Adjacent ranges of
// one mesh drawn one after another with the same state become one draw.
// 1 when accepted, 0 when refused (switch off, no frame or camera, a mesh
// stream open, a range outside the mesh).
int Vantor_RendererDrawResidentMesh(int mesh, uint32_t first_vertex, uint32_t vertex_count, uint32_t first_index,
                                    uint32_t index_count, const float* colours, const sceGsTex0* tex0,
                                    const float* local_to_world, const VantorRenderer::VantorLightState* light,
                                    const VantorRenderer::TextureEntry* resolved);
// Forgets the mesh; draws of the open frame still draw it.
void Vantor_RendererReleaseResidentMesh(uint32_t mesh);
void Vantor_RendererSetResidentMeshes(int on);
int Vantor_RendererGetResidentMeshes(void);

// ---- Mesh cache ----------------------------------------------------------------------------------
// Indexed meshes kept on the GPU under an identity the caller chooses
// (owner, two identities, all non-zero, and a kind: 1 static, lit by the
// caller's colours; 2 animated, lit by the renderer from a vertex light
// block). Builds are budgeted per frame, so a mesh is probed first.

// 1 ready to draw; 0 not cached (a build is reserved for this frame); -2
// not now (no budget, blocked or unavailable).
int Vantor_RendererHasIndexedMesh(uint64_t owner, uint64_t first, uint64_t second, uint32_t kind,
                                  int vertex_count);
// Builds the entry (when reserved) and draws it: positions, texture
// coordinates and normals per vertex (3, 2 and 3 floats), colours (4 floats,
// kind 1), a triangle list and a local-to-world matrix. 1 drawn, 0 not drawn
// (draw the mesh another way), -1 the cached data cannot be used.
int Vantor_RendererDrawIndexedMesh(uint64_t owner, uint64_t first, uint64_t second, uint32_t kind,
                                   const sceGsTex0* tex0, const float* positions, const float* texcoords,
                                   const float* normals, const float* colours, int vertex_count,
                                   const uint32_t* indices, int index_count, const float* local_to_world,
                                   const VantorRenderer::VantorLightState* vertex_light,
                                   const VantorRenderer::VantorLightState* fragment_light);
// Makes every entry of the owner stale.
void Vantor_RendererInvalidateMeshCache(uint64_t owner);

// ---- Shadows and visibility ---------------------------------------------------------------------
// A shadow: the draws inside a caster scope are drawn from the light into
// one of 16 atlas tiles a frame; the draws inside the following receiver
// scopes get that tile projected onto them.

void Vantor_RendererShadowSaveCamera(void);
// Makes the saved camera current again; nothing without one.
void Vantor_RendererShadowRestoreCamera(void);
// Caster scopes nest; the outermost opens a shadow (none past the 16th of
// the frame).
void Vantor_RendererShadowBeginCaster(void);
void Vantor_RendererShadowEndCaster(void);
void Vantor_RendererShadowBeginReceiver(void);
void Vantor_RendererShadowEndReceiver(void);
// Darkness 0..1 of the current shadow.
void Vantor_RendererShadowSetStrength(float strength);
// The current shadow's depth plane, direction and the viewer's position.
void Vantor_RendererShadowSetProjector(const float plane[4], const float direction[3], const float position[3]);
// Forgets every shadow, scope and the saved camera.
void Vantor_RendererShadowReset(void);
void Vantor_RendererGetShadowStats(int32_t* episodes, int32_t* casters, int32_t* receivers, int32_t* valid);
// Whether a world point is hidden behind the scene: 1 hidden, 0 visible, -1
// cannot tell. Probe `index` (0..159) answers from the depth of an earlier
// frame, so a point must be asked in consecutive frames to get an answer.
int32_t Vantor_RendererQueryPointOccluded(int32_t index, const float point[3]);

// ---- Resident textures -------------------------------------------------------------------------

void Vantor_RendererSetResidentTextures(int on);
int Vantor_RendererGetResidentTextures(void);
void Vantor_RendererCountTextureCapture(void);
void Vantor_RendererCountSkippedTextureUpload(void);
void Vantor_RendererCountTextureReplay(void);

// ---- Captures and work frames ---------------------------------------------------------------------
// The console's video memory is stood for by capture slots: GPU textures
// named by an address and a logical size in frame pixels. A draw whose TEX0
// base pointer is a slot's address samples the slot's picture. Slots are
// given textures at frame begins, so the frame that first names a slot
// records nothing for it.

// Records that the width x height block at `gs_addr` now holds the scene as
// drawn so far (`source_addr` -1) or a copy of the block last captured at
// `source_addr`. Needs an open frame.
void Vantor_RendererCaptureGsBlock(int32_t gs_addr, int32_t source_addr, int32_t width, int32_t height);
// Sends the following draws into the slot of (`gs_addr`, width, height)
// until Vantor_RendererEndWorkFrame, cleared first; with `remap_2d` the
// slot's rectangle of the 640x448 frame fills the slot. 1 when it does, 0
// when the draws still go to the scene (no frame, a work frame or mesh
// stream already open, or the slot's texture not made yet).
int32_t Vantor_RendererBeginWorkFrame(int32_t gs_addr, int32_t width, int32_t height, int32_t remap_2d);
// Ends the open work frame; nothing without one.
void Vantor_RendererEndWorkFrame(void);

// ---- Screen read-back ---------------------------------------------------------------------------

// Fills `buffer` with the rectangle (x, y, w, h) of the last presented
// 640x448 picture, resampled to out_w x out_h pixels of 4 bytes (R, G, B,
// alpha 128), rows `stride` pixels apart (below 1: out_w). Waits for the GPU.
// 1 on success; 0 with the buffer untouched before the first present or for
// bad arguments.
int32_t Vantor_RendererReadbackScreen(uint8_t* buffer, int32_t stride, int32_t x, int32_t y, int32_t w, int32_t h,
                                      int32_t out_w, int32_t out_h);

}  // extern "C"
