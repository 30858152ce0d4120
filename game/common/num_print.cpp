/*
 * Draws integers and, for the pair and unit forms, the message that goes with them. Those forms
 * print a number with PrintNumberOrZero, then step right by a width FieldWidth derives from the
 * digit count. Nothing is stored between calls.
 */
#include "game/common/num_print.h"

#include "game/2d/message.h"

namespace {

constexpr int kTextColour = 45;  // the current text colour
constexpr int kDigitWidth = 12;
constexpr int kNumberPage = 130;
constexpr int kSeparatorMessage = 6;
constexpr int kUnitMessage = 7;

// A value of 7 with minimum 2 reserves 12 * 2 = 24 units.
int FieldWidth(int value, int minimum) { return kDigitWidth * NumGetDigits(value, minimum); }

}  // namespace

int NumGetDigits(int value, int minimum) {
    int digits = 0;
    for (int v = value; v > 0; v /= 10) ++digits;
    return digits > minimum ? digits : minimum;
}

void PrintNumberDigits(int value, int x, int y, int alpha, int digits) {
    PrintNumber_N(value, digits, x, y, kTextColour, alpha, 0, 1, 1);
}

void PrintNumberOrZero(int value, int x, int y, int alpha) {
    if (value <= 0) PrintNumber_N(0, 1, x, y, kTextColour, alpha, 0, 1, 1);
    else PrintNumber(value, x, y, kTextColour, alpha, 0, 1);
}

void PrintNumberPair(int a, int b, int x, int y, int alpha, int minimum) {
    PrintNumberOrZero(a, x, y, alpha);
    // For a = 123 and minimum 2, w is 36, so the separator goes to x + 37 and b to x + 51.
    const int w = FieldWidth(a, minimum);
    MsgPrintPage(kNumberPage, kSeparatorMessage, x + w + 1, y, kTextColour, alpha, 0, 0, 0, 0);
    PrintNumberOrZero(b, x + w + 15, y, alpha);
}

void PrintNumberUnit(int value, int x, int y, int alpha, int minimum) {
    PrintNumberOrZero(value, x, y, alpha);
    MsgPrintPage(kNumberPage, kUnitMessage, x + FieldWidth(value, minimum), y, kTextColour, alpha, 0, 0, 0, 0);
}
