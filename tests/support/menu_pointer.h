// A pointer for menu-mouse tests: a hidden 640 x 448 window whose mouse
// events go to the menu-mouse service, one pad read at a time.
#pragma once

#include <SDL3/SDL.h>

namespace TestMenuPointer {

// The emulated pad input the service holds at this read, or -1.
int HeldButton();

class Pointer {
public:
    // False (with the reason in `error`) when no window can be made.
    bool Open();
    ~Pointer();
    // A menu claims the mouse, the pointer moves to (x, y) and clicks when
    // asked, then one pad read runs the service's poll.
    void ReadAt(float x, float y, bool click = false);

    const char* error = "";

private:
    SDL_Window* window_ = nullptr;
};

}  // namespace TestMenuPointer
