// VIF code helpers of the game's 3D layer (inert packets on the host).
#pragma once

// One quadword at dst: STCYCL 4/4 and an UNPACK of `num` vectors in
// `format` to `address`. No packet of its own.
void gra3dSetVif1Code_Unpack(unsigned int* dst, int address, int num, int format);
// Does nothing: the program is never sent. Returns 1.
int gra3dDmaLoadVu1MicroProgram(unsigned int program, int size);
// One packet of one quadword of VIF codes that call or continue the
// vector-unit program at `address`, each in its own order.
int gra3dCallMicroSubroutine1(unsigned int address);
int gra3dCallMicroSubroutine2(unsigned int address);
int gra3dCallMicroSubroutine3(unsigned int address);
int gra3dCallMicroSubroutine4(unsigned int address);
