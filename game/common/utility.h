// The game's math and string helpers: angles, polynomial trigonometry,
// rotations, curves, random values, alignment and small string chores.
// All arithmetic is single precision; the polynomial results (ranges, folds,
// clamps) are part of the game's behaviour, so no host math library is used
// for them.
#pragma once

#include <cstdint>

#include "ps2/libvu0.h"

// Angles (radians).
float NormalizeAngle(float a);  // a value in (-2 pi, 2 pi) with the sign of a
float RotLimitChk(float* a);    // one wrap into [-pi, pi], in place
float RotLimitChk2(float a);
// out[0] elevation (flags bit 0), out[1] heading about Y (flags bit 1).
void GetTrgtRot(const float* from, const float* to, float* out, int flags);

// Trigonometry.
float Vu0Sinf(float a);
float Vu0Cosf(float a);
float Vu0Atanf(float x);
float g3dAtan2f(float y, float x);
float Vu0Acosf(float x);

// Rotation of all four components; the angle passes NormalizeAngle first.
void RotVectorX(float a, float* out, const float* v);
void RotVectorY(float a, float* out, const float* v);
void RotVectorZ(float a, float* out, const float* v);
// Z by r[2], then X by r[0], then Y by r[1]; a zero angle skips its step.
void RotVectorZXY(float* out, const float* v, const float* r);

// Curves (four components each).
void HermiteVector(float t, float* out, const float* p0, const float* p1, const float* m0, const float* m1);
void SplineHermite(float t, float* out, const float* p0, const float* p1, const float* m0, const float* m1);
void BSplineVector(float t, float* out, const float* p0, const float* p1, const float* p2, const float* p3);
int SplineFindSegment(float d, float* fraction, const float (*points)[4], int n);
void SplineTangent(float* out, const float (*points)[4], int i, int n);
int SplineGetPoint(float* out, const float (*points)[4], int n, float d);

// Random values over Vantor_Rand.
float GetRandValF(float x);
int GetRandValIByF(int n);

// Integers and clamps.
uint32_t GetAlignUp(uint32_t value, int shift);  // shift, not size
int IntLogBase(int base, int value);             // -1 when value is no power of base
float LogBasef(float base, float x);
int GetClampVal(int v, int hi, int lo);
float GetClampValF(float v, float hi, float lo);
int RingBufAdd(int i, int n);
int RingBufCalcDiff(int head, int tail, int size);

// Strings (byte indices).
int GetStrLen(const char* s);
int GetOffsetChar(const char* s, char ch);
int GetOffsetLastChar(const char* s, int len, char ch);
int FileExtensionMatch(const char* name, const char* ext);
uint32_t GetExtension(const char* name);
char* StrToLower(char* s);
const char* GetNameWithoutPath(const char* s);

// Diagnostics hooks of the console build; they do nothing here.
typedef void (*PrintHookFunc)(const char* message);
void SetPrintWarning(PrintHookFunc hook);
void SetPrintAssert(PrintHookFunc hook);
void PrintWarningReal(const char* format, ...);
void PrintAssertReal(const char* format, ...);
void DumpMemReal(const void* address, int length, const char* title);

// Constant tables.
extern const float vu0math_atan_tbl[9];
extern const Vu0Matrix vu0math_unit;
