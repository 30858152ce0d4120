// The subject glow (effect type 30): four soft sprites wandering on small
// orbits in front of a photographable subject, pulsing each with its own
// period at a strength the subject code sets; the halo (type 19): a
// flickering double sprite sized by the projected size of a square; and the
// parts-deform rows of the subjects. Game thread only.
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// One parts-deform row: deform number, strength, two floats, the two
// starting values and a colour.
struct EFF_PDEFORM_PRM {
    int32_t deform;
    int32_t strength;
    float f[2];
    float start[2];
    int32_t rgb[3];
};
extern const EFF_PDEFORM_PRM eff_pdeform_prm[3];
extern float eff_kind1e_pos[4];

EFFECT_CONT* EffKind1EReq(float strength, const float* pos);
// 1, or 0 for no slot.
int EffKind1ESetRate(float strength, EFFECT_CONT* slot);
int EffKind1ECut(EFFECT_CONT* slot);
// The glow's frame at a position: the rotation facing the camera, and the
// centre 10 in front of and 1 above the position in that frame.
void EffKind1EMatrix(float* centre, float (*rotation)[4], const float* pos);
void SetEffKind1E(EFFECT_CONT* slot);
// Row 0-2; row 0 for any other.
const EFF_PDEFORM_PRM* EffPDeformPrmGet(int row);
void SetHalo(EFFECT_CONT* slot);
