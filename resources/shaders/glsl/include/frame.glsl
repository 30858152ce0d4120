// The frame's uniform block: the same 1152 bytes are pushed for the vertex
// stage (set 1) and the fragment stage (set 3) before every draw; define
// FRAME_SET before including this file. Matrices are stored row by row for
// row vectors, so a GLSL mat4 reads them transposed and `m * v` applies
// them as the row-vector product v x M.
layout(std140, set = FRAME_SET, binding = 0) uniform Frame {
    mat4 world;                  //    0 object to world
    mat4 view;                   //   64
    mat4 projection;             //  128
    mat4 draw;                   //  192 clip matrix, or the camera-follow correction
    mat4 constant_256;           //  256
    mat4 view_projection;        //  320
    mat4 light_view_projection;  //  384 of the shadow episode received
    mat4 constant_448;           //  448
    vec4 v[40];                  //  512 onwards, named below
} frame;

#define U_FOG frame.v[7]                               //  624 f0, f1, FA, FB (GS fog scale / 255)
#define U_FOG_COLOUR frame.v[8]                        //  640 r, g, b, fog on
#define U_SHADOW_TILE frame.v[9]                       //  656 atlas tile size xy, origin zw
#define U_TEXTURE_SIZE frame.v[10].xy                  //  672 texels of the draw's texture
#define U_TARGET_SIZE frame.v[17].xy                   //  784 pixels of the target drawn
#define U_SHADOW_STRENGTH frame.v[18].y                //  804
#define U_SHADOWS_VALID floatBitsToUint(frame.v[27].y)  //  948
#define U_SHADOW_VIEW floatBitsToUint(frame.v[27].z)    //  952 projector debug view
#define U_ALPHA_TEST frame.v[31]                       // 1008 on, reference, GS method, 0
#define U_SHADOW_SAMPLING frame.v[32].xy               // 1024 filtered, atlas texel size
#define U_FINDER_WINDOW frame.v[33]                    // 1040 centre xy, half size zw (frame pixels)
#define U_FINDER_LOOK frame.v[34]                      // 1056 edge width, darken, blur step uv
#define U_ALPHA_SHAPE frame.v[35].xy                   // 1072 sharpen, cutoff
#define U_SCENE_DEPTH frame.v[36].x                    // 1088 z is a camera depth
#define U_FOLLOW frame.v[36].y                         // 1092 `draw` holds a follow correction
#define U_PROJECTOR_PLANE frame.v[37]                  // 1104
#define U_SHADOW_DIRECTION frame.v[38]                 // 1120 xyz, w 1 when the projector is set
#define U_VIEWER_POSITION frame.v[39]                  // 1136
