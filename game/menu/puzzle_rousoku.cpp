/*
 * Keeps the candle board, animates its flames and draws them with the shadow and the cursor light.
 * RousokuPzlOpen builds rousoku_board from the definition chosen by PuzzleGetIdx, then attaches
 * the draw hooks to the layout; the hooks read that same board. Toggle flips a bit in place[] and
 * starts a flame transition, while CalcShadow turns the lit places into a sum that must be (0, 0)
 * to solve the puzzle. RousokuDraw advances flames and fade by one frame per call. SaveShadow has
 * to run before Toggle, or the cross-fade loses its starting shadow.
 */
#include "game/menu/puzzle_rousoku.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpDraw.h"
#include "game/2d/layout_hook.h"
#include "game/common/utility.h"
#include "game/effect/effect_fire.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"

#include <cmath>

namespace {

// Entries combine the place bits: 0 is movable and out, 1 movable and burning, 16 fixed and out,
// 17 fixed and burning. The first nine are the left group, the last nine the right.
const ROUSOKU_BOARD_DEF rousoku_board_def[4] = {
    {{16, 16, 16, 16, 16, 17, 16, 17, 17, 0, 0, 0, 0, 16, 0, 0, 16, 16}},
    {{16, 16, 17, 17, 16, 17, 16, 16, 16, 1, 16, 16, 1, 0, 0, 0, 0, 0}},
    {{16, 16, 17, 17, 16, 17, 16, 16, 16, 1, 17, 0, 0, 1, 1, 0, 16, 1}},
    {{16, 16, 0, 16, 16, 16, 17, 16, 1, 0, 0, 16, 0, 16, 0, 16, 16, 16}},
};
// Vectors of the left group; RousokuGetCellPos negates x for the right one. Place 0 gives (3, -2)
// and place 13 gives (-3, 2), so that pair cancels.
const int16_t rousoku_cell_pos[9][2] = {{3, -2}, {4, -1}, {5, 0}, {4, 1}, {3, 2}, {2, 1}, {1, 0}, {2, -1}, {3, 0}};

struct FlameSize {
    float w, h;
};
// One row per frame. The lengths of this table and the next two are repeated as literals in
// UpdateSize and Step, so a table can't change length alone.
const FlameSize rousoku_flame_lighting[10] = {{0.3f, 0.27f}, {0.6f, 0.55f},  {0.9f, 0.82f}, {1.2f, 1.1f},
                                              {1.05f, 1.15f}, {0.9f, 1.2f},  {0.95f, 1.15f}, {1.0f, 1.1f},
                                              {1.03f, 0.97f}, {1.05f, 0.95f}};
const FlameSize rousoku_flame_going_out[2] = {{1.4f, 0.6f}, {0.4f, 0.2f}};
const FlameSize rousoku_flame_flare[20] = {
    {1.1f, 0.9f},   {1.2f, 0.8f},  {1.35f, 0.7f}, {1.3f, 0.8f},   {1.2f, 0.9f},  {1.0f, 1.0f},  {0.9f, 1.15f},
    {0.88f, 1.25f}, {0.85f, 1.3f}, {0.82f, 1.45f}, {0.8f, 1.5f},  {0.78f, 1.53f}, {0.75f, 1.55f}, {0.74f, 1.53f},
    {0.75f, 1.5f},  {0.8f, 1.4f},  {0.9f, 1.2f},  {1.0f, 1.0f},   {1.1f, 0.9f},  {1.05f, 0.95f},
};
constexpr int kBurnFrames = 150;

// Indexed by place. PlaceOfItem searches it the other way, so an id must not occur twice.
const int rousoku_candle_item[ROUSOKU_PLACES] = {1046, 1045, 1032, 1038, 1037, 1036, 1030, 1044, 1031,
                                                 1049, 1047, 1033, 1039, 1040, 1041, 1035, 1048, 1034};
const char* const rousoku_plate_name[ROUSOKU_PLACES] = {
    "R_sara_00", "R_sara_05", "R_sara_07", "R_sara_08", "R_sara_04", "R_sara_03", "R_sara_02", "R_sara_01", "R_sara_06",
    "R_sara_09", "R_sara_10", "R_sara_11", "R_sara_12", "R_sara_13", "R_sara_17", "R_sara_16", "R_sara_14", "R_sara_15"};
const char* const rousoku_shadow_name = "R_kuikage00";
const char* const rousoku_flame_movable = "R_rousokuhi_00";
const char* const rousoku_flame_fixed = "R_rousokuhi_01";
constexpr int kRousokuButtons = 1015;
constexpr int kRousokuPartX = 6, kRousokuPartY = 7, kRousokuPartColour = 17;

// The random part is drawn anew on each call, so a flare's height jitters from frame to frame
// while its width follows the table.
float FlareHeight(float h) { return h + 0.1f + GetRandValF(0.95f); }

int PlaceOfItem(int id) {
    for (int i = 0; i < ROUSOKU_PLACES; ++i)
        if (rousoku_candle_item[i] == id) return i;
    return -1;
}

}  // namespace

ROUSOKU_BOARD* rousoku_board = nullptr;
int16_t rousoku_csr = 0;

// ---------------------------------------------------------------------------
// Flames

void ROUSOKU_FLAME::StartBurning() {
    state = ROUSOKU_BURN;
    // The random start keeps candles that begin burning together from flickering in step.
    frame = GetRandValIByF(kBurnFrames);
    UpdateSize();
}

void ROUSOKU_FLAME::SetState(int s) {
    // Setting the state a flame already has keeps its frame, so a burning candle carries on
    // undisturbed. A change to ROUSOKU_BURN takes its frame from StartBurning instead of 0.
    if (s != state) frame = 0;
    if (state != ROUSOKU_BURN && s == ROUSOKU_BURN) {
        StartBurning();
        return;
    }
    state = s;
    UpdateSize();
}

void ROUSOKU_FLAME::UpdateSize() {
    switch (state) {
        case ROUSOKU_LIGHTING:
            w = rousoku_flame_lighting[frame % 10].w;
            h = rousoku_flame_lighting[frame % 10].h;
            break;
        case ROUSOKU_BURN:
            w = CandleFlameScaleWGet(0, frame);
            h = CandleFlameScaleHGet(0, frame);
            break;
        case ROUSOKU_GOING_OUT:
            w = rousoku_flame_going_out[frame % 2].w;
            h = rousoku_flame_going_out[frame % 2].h;
            break;
        case ROUSOKU_FLARE:
            w = rousoku_flame_flare[frame % 20].w;
            h = FlareHeight(rousoku_flame_flare[frame % 20].h);
            break;
        default:
            // RousokuDrawFlame skips a flame whose size is exactly 0.
            w = h = 0.0f;
            break;
    }
}

void ROUSOKU_FLAME::Step() {
    switch (state) {
        case ROUSOKU_LIGHTING:
            // SetState has already shown row 0, so the steps show rows 1 to 9 and the tenth goes
            // over to burning.
            if (++frame > 9) StartBurning();
            else UpdateSize();
            break;
        case ROUSOKU_BURN:
            frame = (frame + 1) % kBurnFrames;
            UpdateSize();
            break;
        case ROUSOKU_FLARE:
            if (++frame > 19) StartBurning();
            else UpdateSize();
            break;
        case ROUSOKU_GOING_OUT:
            // Row 1 is shown for one step; the next one switches to ROUSOKU_OUT, and UpdateSize
            // below then sets the size to 0.
            if (++frame > 1) {
                state = ROUSOKU_OUT;
                frame = 0;
            }
            UpdateSize();
            break;
        default:
            frame = 0;
            w = h = 0.0f;
            break;
    }
}

// ---------------------------------------------------------------------------
// Board

ROUSOKU_BOARD::ROUSOKU_BOARD(const ROUSOKU_BOARD_DEF& def_) : def(&def_) {
    // The board owns its flames. They must exist before Reset, which calls SetState on each.
    for (ROUSOKU_FLAME*& f : flame) f = new ROUSOKU_FLAME;
    Reset();
}

ROUSOKU_BOARD::~ROUSOKU_BOARD() {
    for (ROUSOKU_FLAME* f : flame) delete f;
}

void ROUSOKU_BOARD::Reset() {
    for (int i = 0; i < ROUSOKU_PLACES; ++i) {
        place[i] = def->place[i];
        flame[i]->SetState(place[i] & ROUSOKU_BURNING ? ROUSOKU_BURN : ROUSOKU_OUT);
    }
    CheckHalves();
    CalcShadow();
    shadow_on = 1;
    buttons_on = 0;
    fade = 0;
    // Old and new shadow start out equal, so there is nothing to fade between.
    saved_x = shadow_x;
    saved_y = shadow_y;
    // RousokuBoardCreate replaces this with the middle place of a usable group.
    cursor = 0;
}

void ROUSOKU_BOARD::CheckHalves() {
    // A group counts as on when at least one of its candles can be toggled. In the first
    // definition places 0-8 are all 16 or 17, so left_on stays 0 and the cursor starts on the
    // right.
    left_on = right_on = 0;
    for (int i = 0; i < ROUSOKU_PLACES; ++i)
        if (!(place[i] & ROUSOKU_FIXED)) (i < 9 ? left_on : right_on) = 1;
}

void ROUSOKU_BOARD::Toggle() {
    if (cursor < 0 || cursor >= ROUSOKU_PLACES) return;
    int32_t& p = place[cursor];
    if (p & ROUSOKU_FIXED) return;
    const bool was_burning = (p & ROUSOKU_BURNING) != 0;
    // The bit changes at once, so the sum already counts the new state while the flame is still
    // lighting or going out.
    p ^= ROUSOKU_BURNING;
    flame[cursor]->SetState(was_burning ? ROUSOKU_GOING_OUT : ROUSOKU_LIGHTING);
}

void ROUSOKU_BOARD::CalcShadow() {
    // The first definition starts with places 5, 7 and 8 burning: (2, 1) + (2, -1) + (3, 0) = (7,
    // 0).
    int x = 0, y = 0;
    for (int i = 0; i < ROUSOKU_PLACES; ++i) {
        if (!(place[i] & ROUSOKU_BURNING)) continue;
        int vx = 0, vy = 0;
        RousokuGetCellPos(i, &vx, &vy);
        x += vx;
        y += vy;
    }
    shadow_x = int16_t(x);
    shadow_y = int16_t(y);
}

void ROUSOKU_BOARD::SaveShadow() {
    // Recalculates first, so the saved pair matches place[] as it stands at the call.
    CalcShadow();
    saved_x = shadow_x;
    saved_y = shadow_y;
}

bool ROUSOKU_BOARD::IsBalanced() {
    // Also refreshes shadow_x and shadow_y for the draw hook. After a Toggle the new shadow
    // appears only once this has run.
    CalcShadow();
    return shadow_x == 0 && shadow_y == 0;
}

void ROUSOKU_BOARD::Step() {
    for (ROUSOKU_FLAME* f : flame) f->Step();
    if (fade > 0) --fade;
}

void ROUSOKU_BOARD::LightAll() {
    for (int i = 0; i < ROUSOKU_PLACES; ++i) {
        // Only movable candles that are out get lit; a fixed one that is out holds 16 and stays
        // dark. This changes the sum, so the balance has to be tested before LightAll.
        if (place[i] == 0) place[i] = ROUSOKU_BURNING;
        if (!(place[i] & ROUSOKU_BURNING)) continue;
        ROUSOKU_FLAME* f = flame[i];
        // A flame already flaring keeps its frame and gets a new random height. Any other starts
        // at frame 0 with the sizes of the first flare row.
        if (f->state == ROUSOKU_FLARE) {
            f->UpdateSize();
        } else {
            f->frame = 0;
            f->w = 1.1f;
            f->h = FlareHeight(0.9f);
        }
        f->state = ROUSOKU_FLARE;
    }
}

// ---------------------------------------------------------------------------
// Module

const ROUSOKU_BOARD_DEF* RousokuGetBoardDef(int i) { return i >= 0 && i < 4 ? &rousoku_board_def[i] : nullptr; }

void RousokuGetCellPos(int place, int* x, int* y) {
    *x = *y = 0;
    // The outputs are already zero here, so a place out of range adds nothing to a sum.
    if (place < 0 || place >= ROUSOKU_PLACES) return;
    const int16_t* v = rousoku_cell_pos[place % 9];
    *x = place < 9 ? v[0] : -v[0];
    *y = v[1];
}

void RousokuShadowShape(int sx, int sy, float* angle, float* length) {
    // Each nonzero part is pushed half a unit away from zero, then k shortens the result when x
    // passes 5 or y passes 3. For (7, 0), x is 7.5 and k is 5 / 7.5, which gives angle 90 and
    // length 5 / 3. A sum of (0, 0) gives length 0.
    const float x = sx > 0 ? float(sx) + 0.5f : sx < 0 ? float(sx) - 0.5f : 0.0f;
    const float y = sy > 0 ? float(sy) + 0.5f : sy < 0 ? float(sy) - 0.5f : 0.0f;
    float k = 1.0f;
    if (std::fabs(x) > 5.0f) k = 5.0f / std::fabs(x);
    if (std::fabs(y) > 3.0f) k = k * 3.0f / std::fabs(y);
    // With x as the first argument the angle is measured from the +y axis. Negative results are
    // moved up a full turn, so (-7, 0) gives 270 and not -90.
    float a = std::atan2(x, y);
    if (a < 0.0f) a += 2.0f * 3.1415927f;
    *angle = a * 180.0f / 3.1415927f;
    *length = std::sqrt(x * x + y * y) * k / 3.0f;
}

void RousokuBoardCreate() {
    delete rousoku_board;
    const ROUSOKU_BOARD_DEF* def = RousokuGetBoardDef(PuzzleGetIdx());
    rousoku_board = def != nullptr ? new ROUSOKU_BOARD(*def) : nullptr;
    if (rousoku_board == nullptr) return;
    // Places 8 and 17 are the middles of their groups. rousoku_csr gets the same value because
    // navigation starts from it and copies it back to the board.
    rousoku_board->cursor = int16_t(rousoku_board->left_on ? 8 : 17);
    rousoku_csr = rousoku_board->cursor;
}

void RousokuBoardDelete() {
    delete rousoku_board;
    rousoku_board = nullptr;
}

void RousokuPzlOpen() {
    // The board comes first: RousokuDrawInit returns without attaching hooks when there is none,
    // and it reads place[] to set up the plates.
    RousokuBoardCreate();
    RousokuDrawInit();
}

void RousokuDrawButtons(int on) {
    const int layout = PuzzleLayout();
    if (layout >= 0) B2dSprSetDisp(B2dCtlFindItem(layout, kRousokuButtons), on && !PuzzleInMessage());
}

void RousokuDrawInit() {
    const ROUSOKU_BOARD* b = rousoku_board;
    const int layout = PuzzleLayout();
    if (b == nullptr || layout < 0) return;
    static const B2D_HOOK_REC rousoku_hooks[] = {
        {RousokuDrawLight, 0, 0, "R_light"},
        {RousokuDrawShadow, 0, 0, "R_kuikage00"},
        {nullptr, 0, 0, nullptr},
    };
    // The extra element stays zero and ends the list, like the null record above.
    static B2D_HOOK_REC flame_hooks[ROUSOKU_PLACES + 1] = {};
    for (int i = 0; i < ROUSOKU_PLACES; ++i) flame_hooks[i] = {RousokuDrawFlame, 0, rousoku_candle_item[i], nullptr};
    B2dSetHookList(layout, flame_hooks);
    B2dSetHookList(layout, rousoku_hooks);
    for (int i = 0; i < ROUSOKU_PLACES; ++i) {
        // Plates of fixed candles are set once, since Toggle never changes a fixed place: tinted
        // if burning, hidden if out.
        if (!(b->place[i] & ROUSOKU_FIXED)) continue;
        B2D_ITEM* plate = B2dCtlFindItemByName(layout, rousoku_plate_name[i]);
        if (b->place[i] & ROUSOKU_BURNING) {
            B2dSprSetRgb(plate, 180, 128, 128);
            B2dSprFreezePartByName(layout, rousoku_plate_name[i], kRousokuPartColour, 0);
        } else {
            B2dSprSetDisp(plate, 0);
        }
    }
    RousokuDrawButtons(b->buttons_on);
}

void RousokuDraw() {
    if (rousoku_board == nullptr) return;
    rousoku_board->Step();
    RousokuDrawButtons(rousoku_board->buttons_on);
}

void RousokuDrawShadowAt(int sx, int sy, float alpha, int layout, int x, int y, uint32_t colour) {
    float angle = 0.0f, length = 0.0f;
    RousokuShadowShape(sx, sy, &angle, &length);
    // The length goes in where RousokuDrawFlame passes the flame's height, so the shadow stretches
    // along one axis and keeps width 1.
    B2dDrawSpriteByName(layout, rousoku_shadow_name, x, y - 9, int(colour & 0xFF), int((colour >> 8) & 0xFF),
                        int((colour >> 16) & 0xFF), alpha, angle, 1.0f, length, 15.0f, 85.0f);
}

int RousokuDrawShadow(const B2D_HOOK_ARGS* args) {
    const ROUSOKU_BOARD* b = rousoku_board;
    const int layout = PuzzleLayout();
    if (b == nullptr || !b->shadow_on || layout < 0 || !HookIsSprite()) return 0;
    const int x = int(args->slot[5]), y = int(args->slot[6]);
    const float a = float(args->slot[9]) / 128.0f;
    const uint32_t colour = uint32_t(args->slot[10]);
    if (b->fade > 0) {
        // Runs from 1 down to 0 as fade counts from 20. At fade 5 the saved shadow has 0.25 of the
        // alpha and the current one 0.75.
        const float f = float(b->fade) / 20.0f;
        RousokuDrawShadowAt(b->saved_x, b->saved_y, a * f, layout, x, y, colour);
        RousokuDrawShadowAt(b->shadow_x, b->shadow_y, a * (1.0f - f), layout, x, y, colour);
    } else {
        RousokuDrawShadowAt(b->shadow_x, b->shadow_y, a, layout, x, y, colour);
    }
    SetDefaultGsDrawState();
    return 0;
}

int RousokuDrawLight(const B2D_HOOK_ARGS* args) {
    const ROUSOKU_BOARD* b = rousoku_board;
    const int layout = PuzzleLayout();
    if (b == nullptr || layout < 0 || b->cursor < 0 || b->cursor >= ROUSOKU_PLACES || !HookIsSprite()) return 0;
    const B2D_ITEM* candle = B2dCtlFindItem(layout, rousoku_candle_item[b->cursor]);
    if (candle == nullptr) return 0;
    // The arguments are const, so a copy is moved to the candle under the cursor. Slots 5 and 6
    // are the position and slot 10 the colour, which differs for a fixed candle.
    B2D_HOOK_ARGS a = *args;
    a.slot[5] = B2dSprGetPartData(candle, kRousokuPartX) - 53;
    a.slot[6] = B2dSprGetPartData(candle, kRousokuPartY) - 62;
    a.slot[10] = (b->place[b->cursor] & ROUSOKU_FIXED) ? 0x805341C0u : 0x802A82F9u;
    return B2dDrawItemDefault(&a);
}

int RousokuDrawFlame(const B2D_HOOK_ARGS* args) {
    const ROUSOKU_BOARD* b = rousoku_board;
    const int layout = PuzzleLayout();
    const B2D_ITEM* item = B2dGetDrawItem();
    // All the candle items share this hook, so the item being drawn tells which place's flame to
    // use.
    const int i = item != nullptr ? PlaceOfItem(item->id) : -1;
    const auto quad = HookArgQuad(args);
    if (b == nullptr || layout < 0 || i < 0 || quad == nullptr) return 0;
    const ROUSOKU_FLAME* f = b->flame[i];
    if (f->w == 0.0f || f->h == 0.0f) return 0;
    const char* name = (b->place[i] & ROUSOKU_FIXED) ? rousoku_flame_fixed : rousoku_flame_movable;
    B2dDrawSpriteByName(layout, name, quad[0][0], quad[0][1], 128, 128, 128, float(HookArgAlpha(args)) / 128.0f, 0.0f,
                        f->w, f->h, 34.0f, 31.0f);
    SetDefaultGsDrawState();
    return 0;
}

bool RousokuDrawMouseBox(int place, Vantor_MenuBox* box) {
    const int layout = PuzzleLayout();
    if (place < 0 || place >= ROUSOKU_PLACES || !Vantor_MenuMouseItemBox(layout, rousoku_candle_item[place], box))
        return false;
    box->height += 24.0f;
    return true;
}
