/*
 * Records what the 2D layout engine asks of its hooks, so that tests can compare the calls.
 * ResetEngine installs the hooks and empties the list; Loaded then sets up a layout, and what the
 * engine draws or loads from there on arrives in the On functions. These append to g_calls through
 * Record and add what the argument pointers show at that moment. The list is global, so
 * ResetEngine has to come before the actions a test looks at.
 */
#include "support/b2d_recorder.h"

#include "game/2d/B2dFile.h"
#include "game/2d/B2dInp.h"

#include <algorithm>
#include <cstring>

namespace TestB2d {

namespace {

std::vector<Call> g_calls;
int g_tex_result = -1;

template <typename T>
T* Ptr(const B2D_HOOK_ARGS* a, int slot) {
    return B2dArgPtr<T>(a, slot);
}

// The returned reference points into g_calls and is good until the next Record, which may move the
// vector's storage. Fields that a hook does not fill stay zero or empty.
Call& Record(Form form, const B2D_HOOK_ARGS* a) {
    Call c{};
    c.form = form;
    std::copy(a->slot, a->slot + 14, c.slot);
    const B2D_ITEM* item = B2dGetDrawItem();
    c.item_id = item ? item->id : -1;
    g_calls.push_back(c);
    return g_calls.back();
}

void CopyCorners(int32_t out[4][2], const B2D_HOOK_ARGS* a, int slot) {
    if (const int32_t* p = Ptr<const int32_t>(a, slot)) std::memcpy(out, p, sizeof(int32_t) * 8);
}

// Red lands in the low byte: 1, 2, 3 gives 0x030201. A null pointer gives 0, the same as black.
uint32_t ColourBytes(const B2D_HOOK_ARGS* a) {
    const uint8_t* p = Ptr<const uint8_t>(a, 0);
    return p ? p[0] | p[1] << 8 | p[2] << 16 : 0;
}

// Copied, so the record does not depend on the engine's memory; null gives an empty string.
std::string Text(const B2D_HOOK_ARGS* a, int slot) {
    const char* s = Ptr<const char>(a, slot);
    return s ? s : "";
}

int OnSprite(const B2D_HOOK_ARGS* a) { return Record(Form::Sprite, a), 0; }
int OnRepeat(const B2D_HOOK_ARGS* a) { return Record(Form::Repeat, a), 0; }
int OnQuad(const B2D_HOOK_ARGS* a) {
    Call& c = Record(Form::Quad, a);
    CopyCorners(c.corners, a, 1);
    CopyCorners(c.tex_corners, a, 2);
    return 0;
}
int OnRect(const B2D_HOOK_ARGS* a) {
    Record(Form::Rect, a).colour_bytes = ColourBytes(a);
    return 0;
}
int OnFlatQuad(const B2D_HOOK_ARGS* a) {
    Call& c = Record(Form::FlatQuad, a);
    c.colour_bytes = ColourBytes(a);
    CopyCorners(c.corners, a, 1);
    return 0;
}
int OnHookItem(const B2D_HOOK_ARGS* a) {
    Call& c = Record(Form::HookItem, a);
    CopyCorners(c.corners, a, 5);
    c.text = Text(a, 0);
    return 0;
}
int OnGroup(const B2D_HOOK_ARGS* a) {
    Call& c = Record(Form::Group, a);
    CopyCorners(c.corners, a, 1);
    c.text = Text(a, 0);
    return 0;
}
int OnTexSelect(const B2D_HOOK_ARGS* a) {
    Record(Form::TexSelect, a);
    // 0 is a forced result too; a negative value falls back to the id in slot 1.
    return g_tex_result >= 0 ? g_tex_result : static_cast<int>(a->slot[1]);
}
int OnTexLoad(const B2D_HOOK_ARGS* a) {
    Record(Form::TexLoad, a).text = Text(a, 2);
    return 0;
}
int OnError(const B2D_HOOK_ARGS* a) {
    Record(Form::Error, a).text = Text(a, 1);
    return 0;
}

}  // namespace

void ResetEngine(bool repeat_hook) {
    B2dCtlInit();
    B2dFileInit();
    B2dInpInit();
    B2dTrigInit();
    B2dSetSpriteFunc(OnSprite);
    B2dSetRectFunc(OnRect);
    B2dSetQuadFunc(OnQuad);
    B2dSetQuadFlatFunc(OnFlatQuad);
    B2dSetDrawFunc4(repeat_hook ? OnRepeat : nullptr);
    B2dSetDrawFunc5(OnHookItem);
    B2dSetDrawFunc6(OnGroup);
    B2dSetTexSetFunc(OnTexSelect);
    B2dFileSetTexLoadFunc(OnTexLoad);
    B2dSetErrPrintFunc(OnError);
    g_tex_result = -1;
    g_calls.clear();
}

std::vector<Call>& Calls() { return g_calls; }

std::vector<Call> CallsOf(Form form) {
    std::vector<Call> out;
    std::copy_if(g_calls.begin(), g_calls.end(), std::back_inserter(out), [&](const Call& c) { return c.form == form; });
    return out;
}

void SetTexSelectResult(int result) { g_tex_result = result; }

Loaded::Loaded(int layout_number, const Writer& writer, bool regist) : layout(layout_number), file(writer.Bytes()) {
    const uint32_t size = static_cast<uint32_t>(file.size());
    if (B2dFileGetWorkSize(file.data(), size, &items, &keys, &labels) < 0) {
        // Files the scan refuses (an unknown opcode among the counted
        // commands) still run: give them room.
        items = 64;
        keys = 256;
    }
    // Turns bytes into 8-byte words and adds one to cover a remainder: 20 bytes give 3 words. The
    // 64-bit elements keep the block aligned to 8, and zero counts still give a real pointer.
    work.assign((items * sizeof(B2D_ITEM) + keys * sizeof(B2D_KEY)) / 8 + 1, 0);
    B2dCtlSetup(layout, work.data(), items, keys);
    // The engine now works on pointers into file and work, so neither vector may be resized
    // afterwards.
    B2dFileSetup(layout, file.data(), size);
    if (regist) B2dFilePlayLabel(layout, "_RegistSprite_");
}

int Loaded::Play(const char* label) const { return B2dFilePlayLabel(layout, label); }
int Loaded::PlayEx(const char* label) const { return B2dFilePlayLabelEx(layout, label); }

}  // namespace TestB2d
