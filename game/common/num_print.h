// Small number printers of the result and save screens: digits 12 units
// apart in the current text colour, through the 2D text printer.
#pragma once

// Decimal digits of value (0 for value <= 0), at least minimum.
int NumGetDigits(int value, int minimum);
void PrintNumberDigits(int value, int x, int y, int alpha, int digits);
// A single "0" for value <= 0.
void PrintNumberOrZero(int value, int x, int y, int alpha);
// "a / b" with the separator message after at least `minimum` digits.
void PrintNumberPair(int a, int b, int x, int y, int alpha, int minimum);
// The value and its unit message after at least `minimum` digits.
void PrintNumberUnit(int value, int x, int y, int alpha, int minimum);
