// The sprites and layout numbers the menu pages draw, recorded by the wraps
// of the menu test program (menu_cam_test.cpp).
#pragma once

#include <string>
#include <vector>

namespace MenuDrawRecord {

struct Draw {
    std::string item;
    int x, y, alpha, layout;
};
struct Number {
    int layout;
    int value;
    std::string font;
    int x, y, alpha, digits;
};
extern std::vector<Draw> draws;
extern std::vector<Number> numbers;

}  // namespace MenuDrawRecord
