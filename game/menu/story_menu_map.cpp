/*
 * Runs the map page as a phase whose init, one and end functions are called again until they
 * return 1. Opening loads the screen and the current floor; after that one_StoryMenu_Map calls the
 * function held in story_map.step and draws. StoryMapStepMain reads the input, and a floor change
 * passes through FloorOut, FloorSwap and FloorIn before input is read again. A new floor is loaded
 * into the back layer of story_map_screen and then swapped to the front.
 */
#include "game/menu/story_menu_map.h"

#include "game/2d/BpCtl.h"
#include "game/2d/menu_bg.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapRec.h"
#include "game/map/MapSnap.h"
#include "game/menu/map_screen.h"
#include "game/menu/menu_page_util.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"

STORY_MAP story_map = {1, 0, 0.0f, 0.0f, 0, {1.5f, 3.0f}, nullptr, 320, 224};
int16_t story_map_from = -1;

namespace story_map_local {

constexpr int kPhaseTop = 57;
constexpr int kScrollStep = 2;
constexpr int kFloorMax = 4;
constexpr int kFloorMinReal = 2;  // in the waking world
constexpr int kFadeLabel = 3;
constexpr int kFadeItem = 1023;
constexpr int kCrossButton = 5;  // the menu mouse's button number of confirm

// The pointer of the previous frame while the button was held.
bool drag_held = false;
float drag_x = 0.0f, drag_y = 0.0f;

bool FromTop() { return story_map_from == kPhaseTop; }

int LayerScale() { return StoryMapGetScale(); }

// The heroine's mark on the floor shown; false when the floor has none of
// her (another floor, or no mark in its plan).
bool PlaceMarker() {
    return story_map_screen.Cur()->SetPlayer(story_map.floor, story_map.centre_x, story_map.centre_y) != nullptr;
}

// The room under the centre point; a new one is logged by its place.
const MAP_SNAP_ROW* story_map_picked = nullptr;
void PickCentre() {
    CMapLayer* layer = story_map_screen.Cur();
    layer->Pick(story_map.centre_x, story_map.centre_y);
    if (layer->picked_row == story_map_picked) return;
    story_map_picked = layer->picked_row;
    if (story_map_picked != nullptr) Vantor_LogPrintf("map page: place %d at the centre\n", story_map_picked->place);
}

bool FadeEnded(const CMapLayer* layer) { return layer->fade_count >= layer->fade_length; }

// Scrolls by (dx, dy) as far as the measured map lets the centre point go:
// each axis moves only while the map's edge on that side has not reached
// the centre.
bool ScrollBy(float dx, float dy) {
    // The rectangle is left, top, right, bottom. With the centre at 320, a left edge at 320
    // refuses a move left, while a right edge at 700 still lets the map go right. The test comes
    // before the move and dx is added whole, so a long drag may carry the edge past the centre.
    const int32_t* r = MapRecGetRect();
    const bool measured = !map_rec.empty;
    const int cx = story_map.centre_x, cy = story_map.centre_y;
    bool moved = false;
    if (measured && ((dx < 0 && cx > r[0]) || (dx > 0 && cx < r[2]))) {
        story_map.scroll_x += dx;
        moved = true;
    }
    if (measured && ((dy < 0 && cy > r[1]) || (dy > 0 && cy < r[3]))) {
        story_map.scroll_y += dy;
        moved = true;
    }
    return moved;
}

void MouseDrag() {
    Vantor_MenuMouseState ms{};
    if (!Vantor_MenuMouseBegin(0, &ms)) {
        drag_held = false;
        return;
    }
    if (ms.left_held) {
        // The first held frame only stores the pointer. After that the difference is previous
        // minus current: a pointer going 5 to the right scrolls by -5, and as the map is drawn at
        // minus the scroll, it follows the pointer.
        if (drag_held && ScrollBy(drag_x - ms.x, drag_y - ms.y)) story_map.moved = 1;
        drag_held = true;
        drag_x = ms.x;
        drag_y = ms.y;
    } else {
        drag_held = false;
    }
    if (ms.wheel != 0) Vantor_MenuMousePress(kCrossButton);
}

void SetLayerScale() {
    const int s = LayerScale();
    story_map_screen.Cur()->SetScale(s, s);
}

}  // namespace story_map_local

// Zoom 0 gives 1.5 x 1024 = 1536 and zoom 1 gives 3072; the mask keeps the index inside the two
// scales.
int StoryMapGetScale() { return int(1024.0f * story_map.scale[story_map.zoom & 1]); }

void StoryMapDraw() {
    using namespace story_map_local;
    if (CmnFadeLayerIsReady()) GetCmnFadeLayer()->Update();
    const int x = int(-story_map.scroll_x), y = int(-story_map.scroll_y);
    story_map_screen.Draw(x, y, MenuBgGetHandle());
    int32_t box[4];
    MapSnapMarkDatDraw(box, x, y, StoryMapGetScale(), StoryMapGetScale());
}

// ---- Steps --------------------------------------------------------------------------

int StoryMapStepMain() {
    using namespace story_map_local;
    story_map.moved = 0;
    MouseDrag();

    const uint16_t held = pad_wrk[0].held;
    float dx = 0.0f, dy = 0.0f;
    if (held & PAD_LEFT) dx -= kScrollStep;
    if (held & PAD_RIGHT) dx += kScrollStep;
    if (held & PAD_UP) dy -= kScrollStep;
    if (held & PAD_DOWN) dy += kScrollStep;
    if ((dx != 0.0f || dy != 0.0f) && ScrollBy(dx, dy)) story_map.moved = 1;

    if (MenuTrg(pad_key[0], -1)) {
        // With the centre at 320, 224 the scroll shifts by about 106.7 and 74.7, added on the way
        // to zoom 1 and subtracted on the way back, so two presses cancel out.
        const float third_x = story_map.centre_x / 3.0f, third_y = story_map.centre_y / 3.0f;
        story_map.zoom ^= 1;
        const float sign = story_map.zoom == 1 ? 1.0f : -1.0f;
        story_map.scroll_x += sign * third_x;
        story_map.scroll_y += sign * third_y;
        SetLayerScale();
        return -1;
    }

    int floor = story_map.floor;
    if (CheckPadRptPlaySe(PAD_L1, -1, 0)) --floor;
    else if (CheckPadRptPlaySe(PAD_R1, -1, 0)) ++floor;
    const int lowest = ingame_wrk.world == 1 ? kFloorMinReal : 0;
    if (floor < lowest) floor = lowest;
    if (floor > kFloorMax) floor = kFloorMax;
    // Only the neighbouring floor is tried, so an unvisited one also bars the floors behind it: on
    // floor 2 with floor 3 unvisited, R1 does nothing.
    if (floor != story_map.floor && MapSnapIsGroupVisited(floor)) {
        story_map.floor = floor;
        story_map.step = StoryMapStepFloorOut;
        return -1;
    }

    if (MenuTrg(pad_key[1], -1) && !MenuTrg(pad_key[10], -1)) {
        MenuSe(SND_SE_CANCEL);
        story_map_screen.PlayLabel("out");
        if (!FromTop()) MenuBgStop();
        return story_map_from;
    }

    PlaceMarker();
    story_map_screen.ArrowUpdate(story_map.moved);
    PickCentre();
    return -1;
}

int StoryMapStepFloorOut() {
    using namespace story_map_local;
    // story_map.floor is already the new floor while the old layer is still in front, so the mark
    // is not placed again until after the swap.
    story_map_screen.LoadFloor(story_map.floor, 0);
    story_map_screen.Cur()->Fade(128, 0, STORY_MAP_FADE_FRAMES);
    story_map.step = StoryMapStepFloorSwap;
    return -1;
}

int StoryMapStepFloorSwap() {
    using namespace story_map_local;
    // Both the fade-out and the load must be done; the slower one sets the length of the change.
    if (!FadeEnded(story_map_screen.Cur()) || !story_map_screen.Back()->IsReady()) return -1;
    story_map_screen.SwapLayer();
    // After the swap the back layer is the old floor. SetLayerScale reaches the front layer only,
    // so it too has to follow the swap.
    story_map_screen.Back()->Release();
    SetLayerScale();
    story_map_screen.Cur()->Fade(0, 128, STORY_MAP_FADE_FRAMES);
    story_map_screen.Cur()->PlayDefault();
    PlaceMarker();
    story_map.step = StoryMapStepFloorIn;
    return -1;
}

int StoryMapStepFloorIn() {
    using namespace story_map_local;
    PlaceMarker();
    PickCentre();
    if (FadeEnded(story_map_screen.Cur())) story_map.step = StoryMapStepMain;
    return -1;
}

// ---- Phase 58 -----------------------------------------------------------------------

int init_StoryMenu_Map() {
    using namespace story_map_local;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        const int zoom = story_map.zoom;
        story_map = STORY_MAP{zoom, MapSnapGetFloor(), 0.0f, 0.0f, 0, {1.5f, 3.0f}, StoryMapStepMain, 320, 224};
        story_map_from = GetGPhaseCtrl()->current;
        // Set only when not opened from the top page and cleared in end_StoryMenu_Map on the same
        // test, so story_map_from must not change while the page is up.
        if (!FromTop()) pad_wrk[0].stick_as_dpad = 1;
        drag_held = false;
        story_map_screen.LoadReq();
        story_map_screen.LoadFloor(story_map.floor, 0);
        MapScreenClutLoad();
        node->step = 1;
        return 0;
    }
    if (!story_map_screen.IsReady() || !MapScreenClutIsLoaded()) return 0;
    story_map_screen.Open(FromTop() ? "in" : "select_in");
    story_map_screen.SwapLayer();
    SetLayerScale();
    story_map_screen.Cur()->Fade(128, 128, 0);
    story_map_screen.Cur()->PlayDefault();
    story_map_screen.GetCentre(&story_map.centre_x, &story_map.centre_y);
    GetCmnFadeLayer()->SetItem(story_map_screen.label, kFadeItem);
    GetCmnFadeLayer()->Show(kFadeLabel);
    // The mark is placed inside this log call, the only SetPlayer call before player_scroll_x and
    // player_scroll_y are read below; keep the PlaceMarker call if the log line goes.
    Vantor_LogPrintf("map page: up on floor %d, %s\n", story_map.floor,
                     PlaceMarker() ? "the heroine's mark placed" : "without the heroine's mark");
    story_map_picked = nullptr;
    story_map.scroll_x = float(story_map_screen.Cur()->player_scroll_x);
    story_map.scroll_y = float(story_map_screen.Cur()->player_scroll_y);
    return 1;
}

int one_StoryMenu_Map() {
    using namespace story_map_local;
    const int next = story_map.step != nullptr ? story_map.step() : -1;
    // The draw follows the step, so a scroll shows in the same frame, and the frame that requests
    // another phase is still drawn.
    StoryMapDraw();
    if (next < 0) return 0;
    GPhaseCtrlRequest(int16_t(next), 0);
    return 1;
}

int end_StoryMenu_Map() {
    using namespace story_map_local;
    StoryMapDraw();
    if (!story_map_screen.IsClosed()) return 0;
    if (!FromTop()) pad_wrk[0].stick_as_dpad = 0;
    MapScreenClutFree();
    story_map_screen.Release();
    // The fade layer was given the screen's label as its item on opening, so it must let go once
    // the screen is released.
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    return 1;
}

void StoryMapRelease() {
    using namespace story_map_local;
    MapScreenClutFree();
    story_map_screen.Release();
}
