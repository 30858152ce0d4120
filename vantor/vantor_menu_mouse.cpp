/*
 * Lets menus driven by pad buttons be worked with the mouse, by turning pointer, wheel and a few
 * keys into hit tests and queued button presses. Vantor_MenuMouseEvent adds events up in g_mm;
 * each Vantor_MenuMousePoll publishes them as one state, clears them and puts out at most one held
 * button. Between polls a menu calls a begin function to claim the mouse, then tests or seeks its
 * boxes; without that call the box tests fail. Drawn items noted in one poll period are looked up
 * in the next. Everything shares one global without a lock, so calls must not overlap.
 */
#include "vantor/vantor_menu_mouse.h"

#include <SDL3/SDL.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vantor/vantor_input.h"
#include "vantor/vantor_renderer.h"

namespace {

enum Button { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kTriangle = 4, kCross = 5, kL1 = 8, kR1 = 10, kStart = 12 };

constexpr int kQueueMax = 16;
constexpr int kTargetsMax = 128;
constexpr int kItemsMax = 2048;
constexpr int kStepsMax = 256;

struct DrawnItem {
    int layout;
    int item;
    int parent;
    int kind;
    float x, y, w, h;
    char name[32];
};

struct ScriptStep {
    int read;
    float x, y;
    int has_position;
    char action;
};

struct MenuMouse {
    // Event accumulators since the last poll.
    int left_clicks, right_clicks;
    int wheel_x, wheel_y;
    int enters, backspaces;
    bool moved;
    // Fractions of a wheel step still to be used; they outlast the poll, so slow scrolling adds
    // up.
    float travel_x, travel_y;
    float pointer_x, pointer_y;  // window coordinates
    SDL_WindowID window_id;
    bool pointer_seen;
    bool left_held;

    // The published poll.
    Vantor_MenuMouseState state;
    // The pointer is inside the view and a menu has begun since the last poll.
    bool active;
    int polls;
    // Whether a menu began since the last poll, and in the period before; the older one bridges
    // the gap between a poll and the menu's next begin.
    bool claimed, claimed_prev;
    int flags;  // ORed by the menus that began since the last poll

    int queue[kQueueMax];
    int queue_len;
    int held;  // button + 1, 0 none

    Vantor_MenuBox targets[kTargetsMax];
    int target_count;
    int targets_at_hook;
    int targets_last_frame;

    // One list is being written while the other, complete, is read; each poll swaps them.
    DrawnItem items[2][kItemsMax];
    int item_count[2];
    int write_list;

    ScriptStep steps[kStepsMax];
    int step_count;
    int next_step;
    int script_reads;
    float script_x, script_y;
    bool script_on;
    bool script_parsed;
};

MenuMouse g_mm;
void (*g_game_poll)(void) = nullptr;

const DrawnItem* ReadList(int* count) {
    const int read = 1 - g_mm.write_list;
    *count = g_mm.item_count[read];
    return g_mm.items[read];
}

// "30:200,100 40:L 60:U;80:B": steps of a read number and ':' parts, each an
// uppercase action letter or an x,y position.
void ParseScript(const char* text) {
    // The example gives four steps: the pointer goes to 200,100 at read 30, a left click comes at
    // 40, a wheel step up at 60 and a backspace at 80.
    const char* p = text;
    while (g_mm.step_count < kStepsMax) {
        while (*p == ';' || *p == ' ') ++p;
        if (!std::isdigit(static_cast<unsigned char>(*p))) break;
        char* end = nullptr;
        const long read = std::strtol(p, &end, 10);
        p = end;
        ScriptStep step{read > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(read), 0.0f, 0.0f, 0, 0};
        while (*p == ':') {
            ++p;
            if (*p >= 'A' && *p <= 'Z') {
                // The last letter wins, so 30:L:R is a right click; a position may stand beside a
                // letter, as in 30:200,100:L.
                step.action = *p++;
                continue;
            }
            const float x = std::strtof(p, &end);
            if (end == p) break;
            p = end;
            if (*p == ',') ++p;
            const float y = std::strtof(p, &end);
            if (end == p) break;
            p = end;
            step.x = x;
            step.y = y;
            step.has_position = 1;
        }
        g_mm.steps[g_mm.step_count++] = step;
        // Whatever is left of a malformed step is skipped up to the next step.
        while (*p && *p != ';' && *p != ' ') ++p;
    }
}

void ReadScript() {
    if (g_mm.script_parsed) return;
    g_mm.script_parsed = true;
    const char* value = std::getenv("VANTOR_AUTOMOUSE");
    if (!value || !value[0]) return;
    ParseScript(value);
    std::fprintf(stderr, "[menu mouse] VANTOR_AUTOMOUSE: %d steps\n", g_mm.step_count);
    g_mm.script_on = g_mm.step_count > 0;
}

void RunScript() {
    ++g_mm.script_reads;
    // Steps run in written order and the first one not due holds back the rest: with 40:L 30:R
    // both come at read 40.
    while (g_mm.next_step < g_mm.step_count && g_mm.steps[g_mm.next_step].read <= g_mm.script_reads) {
        const ScriptStep& s = g_mm.steps[g_mm.next_step++];
        if (s.has_position) {
            g_mm.script_x = s.x;
            g_mm.script_y = s.y;
            g_mm.moved = true;
        }
        switch (s.action) {
            case 'L': ++g_mm.left_clicks; break;
            case 'R': ++g_mm.right_clicks; break;
            case 'E': ++g_mm.enters; break;
            case 'B': ++g_mm.backspaces; break;
            case 'U': ++g_mm.wheel_y; break;
            case 'D': --g_mm.wheel_y; break;
            default: break;
        }
    }
}

// Presses past kQueueMax are dropped, and a count of zero or less adds none.
void Queue(int button, int times) {
    for (int i = 0; i < times && g_mm.queue_len < kQueueMax; ++i) g_mm.queue[g_mm.queue_len++] = button;
}

// Left clicks are absent here: they go out as the clicked state and become presses only when a
// menu takes them.
void QueueAccumulated() {
    const int flags = g_mm.flags;
    if (!(flags & VANTOR_MENU_NO_BACK)) Queue(kTriangle, g_mm.right_clicks + g_mm.backspaces);
    Queue(kCross, g_mm.enters);
    const int wy = g_mm.wheel_y;
    if (wy != 0) {
        const int n = std::abs(wy);
        // The first matching flag decides what the vertical wheel does. With both the up-down and
        // left-right flags, it gives Up or Down and the horizontal wheel below gives Left or
        // Right.
        if (flags & VANTOR_MENU_WHEEL_UP_DOWN) Queue(wy > 0 ? kUp : kDown, n);
        else if (flags & VANTOR_MENU_WHEEL_LEFT_RIGHT) Queue(wy > 0 ? kLeft : kRight, n);
        else if (flags & VANTOR_MENU_WHEEL_SHOULDERS) Queue(wy > 0 ? kL1 : kR1, n);
    }
    if ((flags & VANTOR_MENU_WHEEL_LEFT_RIGHT) && g_mm.wheel_x != 0)
        Queue(g_mm.wheel_x < 0 ? kLeft : kRight, std::abs(g_mm.wheel_x));
}

void PointerPosition(float* x, float* y, int* inside) {
    *x = *y = 0.0f;
    *inside = 0;
    if (g_mm.script_on) {
        *x = g_mm.script_x;
        *y = g_mm.script_y;
        *inside = 1;
        return;
    }
    if (!g_mm.pointer_seen) return;
    SDL_Window* window = g_mm.window_id ? SDL_GetWindowFromID(g_mm.window_id) : nullptr;
    float density = window ? SDL_GetWindowPixelDensity(window) : 1.0f;
    // Written as a negation so that 0, which SDL returns on failure, and NaN both fall back to 1.
    if (!(density > 0.0f)) density = 1.0f;
    int rect[4] = {0, 0, 0, 0};
    Vantor_RendererGetPresentRect(&rect[0], &rect[1], &rect[2], &rect[3]);
    // With no present rectangle the whole window stands in. Leaving when that is empty too keeps
    // MapPointer from dividing by zero.
    if (rect[2] < 1 || rect[3] < 1) {
        rect[0] = rect[1] = rect[2] = rect[3] = 0;
        if (window) SDL_GetWindowSizeInPixels(window, &rect[2], &rect[3]);
        if (rect[2] < 1 || rect[3] < 1) return;
    }
    float bounds[4] = {0.0f, 0.0f, 640.0f, 448.0f};
    Vantor_RendererGetViewBounds(&bounds[0], &bounds[1], &bounds[2], &bounds[3]);
    *inside = VantorMenuMouse::MapPointer(g_mm.pointer_x, g_mm.pointer_y, density, rect, bounds, x, y);
}

void SeePointer(float x, float y, SDL_WindowID window) {
    g_mm.pointer_x = x;
    g_mm.pointer_y = y;
    g_mm.window_id = window;
    g_mm.pointer_seen = true;
}

void ClearAccumulators() {
    g_mm.left_clicks = g_mm.right_clicks = 0;
    g_mm.wheel_x = g_mm.wheel_y = 0;
    g_mm.enters = g_mm.backspaces = 0;
    g_mm.moved = false;
}

bool PointerIn(float x, float y, float w, float h) {
    const float px = g_mm.state.x, py = g_mm.state.y;
    // The right and bottom edges are outside, so a point on the border of two touching boxes hits
    // one.
    return g_mm.active && x <= px && px < x + w && y <= py && py < y + h;
}

// Runs whether or not the pointer is in the box, since Vantor_MenuMouseHasTargets counts boxes,
// not hits. Testing the same box twice in a row, say for hover and then click, records it once.
void Register(float x, float y, float w, float h) {
    if (g_mm.target_count > 0) {
        const Vantor_MenuBox& last = g_mm.targets[g_mm.target_count - 1];
        if (last.x == x && last.y == y && last.width == w && last.height == h) return;
    }
    if (g_mm.target_count < kTargetsMax) g_mm.targets[g_mm.target_count++] = {x, y, w, h};
}

// A click goes to the first caller that takes it, so the order of the tests within a period
// decides between overlapping boxes.
bool TakeClick() {
    if (!g_mm.active || !g_mm.state.clicked) return false;
    g_mm.state.clicked = 0;
    return true;
}

int BeginKeepingFlags() {
    if (!Vantor_InputMenuPointerFree()) {
        g_mm.active = false;
        return 0;
    }
    g_mm.active = g_mm.state.inside != 0;
    g_mm.claimed = true;
    return g_mm.active;
}

int ClickPress(int button) {
    if (!BeginKeepingFlags() || !TakeClick()) return 0;
    Queue(button, 1);
    return 1;
}

// Where the presses being held and queued will leave the cursor.
int InFlight(int current, int dec, int inc) {
    // With current 2, Down held and two more Downs queued the answer is 5; `current` must not yet
    // count the held press.
    int at = current;
    if (g_mm.held == inc + 1) ++at;
    if (g_mm.held == dec + 1) --at;
    for (int i = 0; i < g_mm.queue_len; ++i) {
        if (g_mm.queue[i] == inc) ++at;
        else if (g_mm.queue[i] == dec) --at;
    }
    return at;
}

// Replaces the queued steps of one axis and keeps other presses in order. With current 2, Down
// held and target 5, the held press brings current to 3 and two Downs are queued.
void Seek(int current, int target, int dec, int inc) {
    int kept = 0;
    for (int i = 0; i < g_mm.queue_len; ++i) {
        if (g_mm.queue[i] != dec && g_mm.queue[i] != inc) g_mm.queue[kept++] = g_mm.queue[i];
    }
    g_mm.queue_len = kept;
    if (g_mm.held == inc + 1) ++current;
    if (g_mm.held == dec + 1) --current;
    if (target > current) Queue(inc, target - current);
    else if (target < current) Queue(dec, current - target);
}

// The seek protocol for one entry under the pointer, on one or two axes.
void SeekTo(const int* current, const int* target, const int (*buttons)[2], int axes, int click_button) {
    // The steps are queued before the button, so that it is pressed on the target. A click_button
    // outside 0 to 15 only moves the cursor, and the click is used up all the same.
    if (TakeClick()) {
        for (int a = 0; a < axes; ++a) Seek(current[a], target[a], buttons[a][0], buttons[a][1]);
        if (click_button >= 0 && click_button < 16) Queue(click_button, 1);
        return;
    }
    // A pointer at rest does not seek, which leaves the cursor free to be moved by other input.
    if (!g_mm.state.moved) return;
    for (int a = 0; a < axes; ++a) {
        if (InFlight(current[a], buttons[a][0], buttons[a][1]) != target[a])
            Seek(current[a], target[a], buttons[a][0], buttons[a][1]);
    }
}

// An item without a size of its own gets the box around its direct children of kind above 7.
// Children at 10,10 sized 20 by 10 and at 40,15 sized 10 by 10 give 10,10 sized 40 by 15. With
// none, the result is false and `box` stays as it was.
bool ItemFoundBox(const DrawnItem& item, const DrawnItem* list, int count, Vantor_MenuBox* box) {
    if (item.w > 0.0f && item.h > 0.0f) {
        if (box) *box = {item.x, item.y, item.w, item.h};
        return true;
    }
    bool found = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < count; ++i) {
        const DrawnItem& c = list[i];
        if (&c == &item || c.layout != item.layout || c.parent != item.item || c.kind <= 7) continue;
        if (!(c.w > 0.0f && c.h > 0.0f)) continue;
        if (!found) {
            x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
            found = true;
        } else {
            x0 = SDL_min(x0, c.x), y0 = SDL_min(y0, c.y);
            x1 = SDL_max(x1, c.x + c.w), y1 = SDL_max(y1, c.y + c.h);
        }
    }
    if (found && box) *box = {x0, y0, x1 - x0, y1 - y0};
    return found;
}

// The first match settles the answer: if it has no box, later matches are not tried.
template <typename Match>
int FindItemBox(Match match, Vantor_MenuBox* box) {
    int count = 0;
    const DrawnItem* list = ReadList(&count);
    for (int i = 0; i < count; ++i) {
        if (list[i].kind > 7 && match(list[i])) return ItemFoundBox(list[i], list, count, box);
    }
    return 0;
}

}  // namespace

namespace VantorMenuMouse {

bool MapPointer(float px, float py, float density, const int rect[4], const float bounds[4], float* x, float* y) {
    // Window coordinates become pixels, then an offset in the rectangle, then view units. At
    // density 2, px 170, a rectangle from 20 that is 1280 wide and bounds 0 to 640 give fx = 320
    // and x = 160. The result is written for a pointer outside too.
    const float fx = density * px - static_cast<float>(rect[0]);
    const float fy = density * py - static_cast<float>(rect[1]);
    const float w = static_cast<float>(rect[2]), h = static_cast<float>(rect[3]);
    *x = bounds[0] + (bounds[2] - bounds[0]) * fx / w;
    *y = bounds[1] + (bounds[3] - bounds[1]) * fy / h;
    return fx >= 0.0f && fx < w && fy >= 0.0f && fy < h;
}

}  // namespace VantorMenuMouse

extern "C" {

void Vantor_MenuMouseSetGamePoll(void (*poll)(void)) { g_game_poll = poll; }

// Returns 1 when the event was used for the menu. Position and held button are followed even when
// no menu has claimed the mouse; clicks, wheel and keys count only when one has.
int Vantor_MenuMouseEvent(const SDL_Event* event, bool pointer_free, bool keys_free) {
    if (!event) return 0;
    ReadScript();
    if (g_mm.script_on) return 0;
    const bool claimed = Vantor_MenuMouseClaimed();
    switch (event->type) {
        case SDL_EVENT_WINDOW_MOUSE_LEAVE:
            // A click still waiting keeps the pointer, so that the next poll can place it.
            if (g_mm.left_clicks == 0 && !g_mm.state.clicked) g_mm.pointer_seen = false;
            return 0;
        case SDL_EVENT_WINDOW_FOCUS_LOST:
            g_mm.left_held = false;
            g_mm.queue_len = 0;
            g_mm.held = 0;
            ClearAccumulators();
            return 0;
        case SDL_EVENT_KEY_DOWN: {
            if (event->key.repeat || !keys_free || !claimed || (event->key.mod & SDL_KMOD_ALT)) return 0;
            const SDL_Scancode code = event->key.scancode;
            if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) {
                ++g_mm.enters;
                return 1;
            }
            if (code == SDL_SCANCODE_BACKSPACE) {
                ++g_mm.backspaces;
                return 1;
            }
            return 0;
        }
        case SDL_EVENT_MOUSE_MOTION:
            if (event->motion.which == SDL_TOUCH_MOUSEID) return 0;
            SeePointer(event->motion.x, event->motion.y, event->motion.windowID);
            if (event->motion.xrel != 0.0f || event->motion.yrel != 0.0f) g_mm.moved = true;
            return 0;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
            if (event->button.which == SDL_TOUCH_MOUSEID) return 0;
            SeePointer(event->button.x, event->button.y, event->button.windowID);
            if (event->button.button == SDL_BUTTON_LEFT) g_mm.left_held = true;
            if (!pointer_free || !claimed) return 0;
            if (event->button.button == SDL_BUTTON_LEFT) {
                ++g_mm.left_clicks;
                return 1;
            }
            if (event->button.button == SDL_BUTTON_RIGHT) {
                ++g_mm.right_clicks;
                return 1;
            }
            return 0;
        case SDL_EVENT_MOUSE_BUTTON_UP:
            if (event->button.button == SDL_BUTTON_LEFT) g_mm.left_held = false;
            return 0;
        case SDL_EVENT_MOUSE_WHEEL: {
            if (!pointer_free || event->wheel.which == SDL_TOUCH_MOUSEID || !claimed) return 0;
            const float sign = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            g_mm.travel_x += event->wheel.x * sign;
            g_mm.travel_y += event->wheel.y * sign;
            // The casts cut toward zero and the fraction is kept: three events of 0.4 give one
            // step and leave 0.2.
            const int sx = static_cast<int>(g_mm.travel_x), sy = static_cast<int>(g_mm.travel_y);
            g_mm.wheel_x += sx;
            g_mm.wheel_y += sy;
            g_mm.travel_x -= static_cast<float>(sx);
            g_mm.travel_y -= static_cast<float>(sy);
            return 1;
        }
        default:
            return 0;
    }
}

void Vantor_MenuMousePoll(void) {
    ++g_mm.polls;
    ReadScript();
    if (g_mm.script_on) RunScript();
    // Has to come before the flags and counts are cleared. With no claim since the last poll the
    // counts make no presses.
    if (g_mm.claimed) QueueAccumulated();

    Vantor_MenuMouseState& s = g_mm.state;
    PointerPosition(&s.x, &s.y, &s.inside);
    s.moved = g_mm.moved;
    s.clicked = g_mm.left_clicks > 0;
    s.left_held = g_mm.left_held;
    s.right_click = g_mm.right_clicks > 0;
    s.wheel = g_mm.wheel_y;
    g_mm.active = false;
    ClearAccumulators();
    g_mm.claimed_prev = g_mm.claimed;
    g_mm.claimed = false;
    g_mm.flags = 0;
    g_mm.targets_last_frame = g_mm.target_count;
    g_mm.target_count = 0;
    g_mm.write_list = 1 - g_mm.write_list;
    g_mm.item_count[g_mm.write_list] = 0;

    // Runs after the new state is out, so the hook can begin a menu, and a press it queues can go
    // out in this same poll.
    if (g_game_poll) g_game_poll();
    g_mm.targets_at_hook = g_mm.target_count;

    // A poll with a button held is followed by one with none, so two Downs show as two presses
    // over four polls.
    if (g_mm.held != 0) {
        g_mm.held = 0;
    } else if (g_mm.queue_len > 0) {
        g_mm.held = g_mm.queue[0] + 1;
        --g_mm.queue_len;
        std::memmove(g_mm.queue, g_mm.queue + 1, sizeof(int) * static_cast<size_t>(g_mm.queue_len));
    }
}

int Vantor_MenuMouseHeld(int button) { return g_mm.held != 0 && g_mm.held == button + 1; }

int Vantor_MenuMouseClaimed(void) { return g_mm.claimed || g_mm.claimed_prev; }

int Vantor_MenuMouseReadCount(void) { return g_mm.polls; }

int Vantor_MenuMouseDumpFrame(const char* path) {
    if (!path) return 0;
    FILE* f = std::fopen(path, "w");
    if (!f) return 0;
    std::fprintf(f, "read %d claimed %d flags 0x%x pointer %.1f %.1f inside %d\n", g_mm.script_reads,
                 Vantor_MenuMouseClaimed(), static_cast<unsigned>(g_mm.flags), static_cast<double>(g_mm.state.x),
                 static_cast<double>(g_mm.state.y), g_mm.state.inside);
    for (int i = 0; i < g_mm.target_count; ++i) {
        const Vantor_MenuBox& b = g_mm.targets[i];
        std::fprintf(f, "target %.1f %.1f %.1f %.1f\n", static_cast<double>(b.x), static_cast<double>(b.y),
                     static_cast<double>(b.width), static_cast<double>(b.height));
    }
    int count = 0;
    const DrawnItem* list = ReadList(&count);
    for (int i = 0; i < count; ++i) {
        const DrawnItem& d = list[i];
        std::fprintf(f, "item %d 0x%x a=%d %.0f %.0f %.0f %.0f \"%s\"\n", d.layout, static_cast<unsigned>(d.item),
                     d.kind, static_cast<double>(d.x), static_cast<double>(d.y), static_cast<double>(d.w),
                     static_cast<double>(d.h), d.name);
    }
    const bool ok = std::fclose(f) == 0;
    return ok ? 1 : 0;
}

// Flags of several menus add up until the next poll. With the pointer outside the view the mouse
// is still claimed, but the menu gets an empty state and 0.
int Vantor_MenuMouseBegin(int flags, Vantor_MenuMouseState* state) {
    if (!Vantor_InputMenuPointerFree()) {
        g_mm.active = false;
        if (state) *state = Vantor_MenuMouseState{};
        return 0;
    }
    g_mm.active = g_mm.state.inside != 0;
    g_mm.flags |= flags;
    g_mm.claimed = true;
    if (state) *state = g_mm.active ? g_mm.state : Vantor_MenuMouseState{};
    return g_mm.active;
}

int Vantor_MenuMouseIn(float x, float y, float w, float h) {
    Register(x, y, w, h);
    return PointerIn(x, y, w, h);
}

int Vantor_MenuMouseHover(float x, float y, float w, float h) {
    Register(x, y, w, h);
    // Waits for presses under way, so hovering does not disturb a seek.
    return PointerIn(x, y, w, h) && g_mm.state.moved && g_mm.queue_len == 0 && g_mm.held == 0;
}

int Vantor_MenuMouseClick(float x, float y, float w, float h) {
    Register(x, y, w, h);
    return PointerIn(x, y, w, h) && TakeClick();
}

int Vantor_MenuMouseClicked(void) { return TakeClick(); }

int Vantor_MenuMouseButton(int button, float x, float y, float w, float h) {
    Register(x, y, w, h);
    if (!PointerIn(x, y, w, h)) return 0;
    // The click is used up even when the button is out of range; the return value tells only that
    // the pointer is inside.
    if (TakeClick() && button >= 0 && button < 16) Queue(button, 1);
    return 1;
}

void Vantor_MenuMousePress(int button) {
    if (button >= 0 && button < 16) Queue(button, 1);
}

int Vantor_MenuMouseConfirm(void) { return ClickPress(kCross); }
int Vantor_MenuMouseBack(void) { return ClickPress(kTriangle); }
int Vantor_MenuMouseStart(void) { return ClickPress(kStart); }

int Vantor_MenuMouseSeekList(int current, int count, int dec, int inc, int click_button, float x0, float y0,
                             float w, float h, float dx, float dy) {
    int target = -1;
    // All boxes are registered even after a hit; where boxes overlap the lowest index wins, and -1
    // means no hit.
    for (int k = 0; k < count; ++k) {
        const float x = x0 + static_cast<float>(k) * dx, y = y0 + static_cast<float>(k) * dy;
        Register(x, y, w, h);
        if (target < 0 && PointerIn(x, y, w, h)) target = k;
    }
    if (target >= 0) {
        const int buttons[1][2] = {{dec, inc}};
        SeekTo(&current, &target, buttons, 1, click_button);
    }
    return target;
}

int Vantor_MenuMouseSeekBox(int current, int target, const Vantor_MenuBox* box, int dec, int inc,
                            int click_button) {
    if (!box) return 0;
    Register(box->x, box->y, box->width, box->height);
    if (!PointerIn(box->x, box->y, box->width, box->height)) return 0;
    const int buttons[1][2] = {{dec, inc}};
    SeekTo(&current, &target, buttons, 1, click_button);
    return 1;
}

int Vantor_MenuMouseSeekGrid(int column, int row, int columns, int rows, int click_button, float x0, float y0,
                             float w, float h, float dx, float dy) {
    int hit_column = -1, hit_row = -1;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const float x = x0 + static_cast<float>(i) * dx, y = y0 + static_cast<float>(j) * dy;
            Register(x, y, w, h);
            if (hit_column < 0 && PointerIn(x, y, w, h)) {
                hit_column = i;
                hit_row = j;
            }
        }
    }
    if (hit_column < 0) return -1;
    // Rows come first, so from column 0, row 0 to column 2, row 1 a click queues Down, Right,
    // Right and then the button; with 3 columns the result is 2 + 3 * 1 = 5.
    const int current[2] = {row, column};
    const int target[2] = {hit_row, hit_column};
    const int buttons[2][2] = {{kUp, kDown}, {kLeft, kRight}};
    SeekTo(current, target, buttons, 2, click_button);
    return hit_column + columns * hit_row;
}

int Vantor_MenuMouseHasTargets(void) {
    // Within the current period only boxes registered after the poll hook count; those of the hook
    // itself show in the last period's total.
    return g_mm.targets_last_frame > 0 || g_mm.target_count > g_mm.targets_at_hook;
}

void Vantor_MenuMouseNoteItem(int layout, int item, int parent, const char* name, int kind, float x, float y,
                              float w, float h) {
    int& count = g_mm.item_count[g_mm.write_list];
    if (count >= kItemsMax) return;
    DrawnItem& d = g_mm.items[g_mm.write_list][count++];
    d = DrawnItem{layout, item, parent, kind, x, y, w, h, {}};
    // Cut to 31 bytes, and Vantor_MenuMouseNameBox compares with the cut form.
    SDL_strlcpy(d.name, name ? name : "", sizeof d.name);
}

int Vantor_MenuMouseItemBox(int layout, int item, Vantor_MenuBox* box) {
    return FindItemBox([&](const DrawnItem& d) { return d.layout == layout && d.item == item; }, box);
}

int Vantor_MenuMouseNameBox(int layout, const char* name, Vantor_MenuBox* box) {
    if (!name) return 0;
    return FindItemBox([&](const DrawnItem& d) { return d.layout == layout && std::strcmp(d.name, name) == 0; },
                       box);
}

int Vantor_MenuMouseDrawnItem(int n, int* layout, int* item, const char** name, Vantor_MenuBox* box, int* kind) {
    int count = 0;
    const DrawnItem* list = ReadList(&count);
    if (n < 0 || n >= count) return 0;
    const DrawnItem& d = list[n];
    if (layout) *layout = d.layout;
    if (item) *item = d.item;
    // Points into the list, which is written over once the next poll has swapped the lists.
    if (name) *name = d.name;
    if (box) *box = {d.x, d.y, d.w, d.h};
    if (kind) *kind = d.kind;
    return 1;
}

}  // extern "C"
