/*
 * Holds the lenses, camera functions and charge stones of the characters, and animates their part
 * of the finder display. Most calls take a character number, 255 meaning the current one, and
 * resolve it with Ch before indexing; a character without lenses gets a default result. Charge is
 * kept in hundredths of a stone: AddCharge fills it, UseSel and UseStone spend it. Work, meant for
 * once a frame, handles sounds, slot selection and the stone, lens and label animation, and Draw
 * shows that state without changing it.
 */
#include "game/photo/photo_lens.h"

#include <algorithm>
#include <cstring>

#include "game/effect/effect_ene.h"
#include "game/enemy/enemy.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"

// Each row is the stone cost, then the rate and the value by level 0 to 3: lens 2 at level 3 costs
// 4 stones and has rate 3.4.
const LENS_DAT lens_dat[LENS_NUM] = {
    {2, {1.2f, 1.4f, 1.6f, 1.8f}, {0, 0, 0, 0}},
    {3, {1.4f, 1.8f, 2.2f, 2.6f}, {0, 0, 0, 0}},
    {4, {1.6f, 2.2f, 2.8f, 3.4f}, {0, 0, 0, 0}},
    {1, {1.25f, 1.5f, 1.75f, 2.0f}, {0, 0, 0, 0}},
    {2, {1.0f, 1.1f, 1.3f, 1.5f}, {0, 0, 0, 0}},
    {2, {0, 0, 0, 0}, {3, 5, 7, 9}},
    {1, {0, 0, 0, 0}, {3, 5, 7, 9}},
    {2, {1.1f, 1.16f, 1.23f, 1.3f}, {4, 6, 8, 10}},
    {1, {0.6f, 0.8f, 1.0f, 1.2f}, {0, 0, 0, 0}},
};
const float lens_level_rate[4] = {1.1f, 1.2f, 1.3f, 1.5f};
const float lens_stone_rate[8] = {0.0f, 0.8f, 1.0f, 1.2f, 2.0f, 3.2f, 4.6f, 6.5f};
// By character, then grade; the zeros for character 1 leave it with no stones.
const int32_t lens_stone_max[3][4] = {{2, 3, 4, 5}, {0, 0, 0, 0}, {1, 3, 5, 7}};

namespace {

constexpr int kSeCharge = 11;
constexpr int kSeChargeEnd = 14;
constexpr int kSeSelect = 15;
constexpr int kActNextSlot = 21;
constexpr int kActPrevSlot = 22;
constexpr int kStonesShown = 7;

// The character a call means: 255 the current one; -1 for none.
int Ch(int ch) {
    if (ch == 255) ch = PlyrGetCurNo();
    return ch >= 0 && ch <= 2 ? ch : -1;
}
// A character with lenses and stones (0 or 2).
bool HasLenses(int ch) { return ch == 0 || ch == 2; }
bool ValidLens(int lens) { return lens >= 0 && lens < LENS_NUM; }
bool ValidFunc(int f) { return f >= 0 && f < LENS_FUNC_NUM; }

bool InFinder() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && (p->flags & PLYR_FLG_FINDER) != 0;
}

bool LensKeyPressed(int action) { return CheckPadTrgPlaySe(int(pad_key[action] & 0xFFFF), -1, 0) != 0; }

// The step is worked out anew on each call from what remains, so the value slows as it nears: with
// div 4 it runs 0, 32, 56, 74. Once the remainder is below div, the step truncates to 0 and the
// value lands exactly. The min fits a rising value; a falling one would reach its target in one
// call.
void FadeTo(int16_t& value, int16_t& step, int16_t& target, int to, int div) {
    target = static_cast<int16_t>(to);
    step = static_cast<int16_t>((to - value) / div);
    if (step == 0) {
        value = target;
        return;
    }
    value = static_cast<int16_t>(std::min<int>(value + step, to));
}

}  // namespace

LENS_WRK::LENS_WRK() {
    std::memset(stone_disp, 0, sizeof(stone_disp));
    sel_anim = 0;
    sel_prog = 0.0f;
    shown = static_cast<int8_t>(255);
    glow = glow_step = glow_target = 0;
    label = label_step = label_target = label_time = 0;
    se_wait = se_pending = se_end = 0;
    backup = 0;
    backup_buf = nullptr;
    // Zeroed slots name lens 0, not an empty slot; Init writes 255 over them afterwards.
    std::memset(chr, 0, sizeof(chr));
    std::memset(spare0, 0, sizeof(spare0));
    std::memset(stone, 0, sizeof(stone));
    std::memset(func_have, 0, sizeof(func_have));
    std::memset(func_on, 0, sizeof(func_on));
    std::memset(spare1, 0, sizeof(spare1));
}

void LENS_WRK::Init() {
    // Saved across the reassignment below, which would otherwise drop the only pointer kept to the
    // heap block.
    void* buf = backup_buf;
    const int32_t held = backup;
    *this = LENS_WRK();
    // A mission backup outlives the reset it brackets.
    backup_buf = buf;
    backup = held;
    for (LENS_CHR& c : chr) std::memset(c.equip, 255, sizeof(c.equip));
    shown = static_cast<int8_t>(255);
}

void LENS_WRK::LabelReset() {
    label = label_step = label_target = 0;
    // Holds the label back for ten Work calls; a wait already running is not extended by another
    // reset.
    if (label_time == 0) label_time = 10;
}

void LENS_WRK::AddFunc(int f) {
    if (!ValidFunc(f)) return;
    func_have[f] = 1;
    func_on[f] = 1;
}
int LENS_WRK::HaveFunc(int f) { return ValidFunc(f) ? func_have[f] != 0 : 0; }
int LENS_WRK::GetHaveFuncNum() {
    int n = 0;
    for (uint8_t h : func_have) n += h != 0;
    return n;
}
int LENS_WRK::SetFunc(int f) {
    if (!HaveFunc(f)) return 0;
    func_on[f] = 1;
    return 1;
}
int LENS_WRK::GetFunc(int f) { return ValidFunc(f) ? func_on[f] != 0 : 0; }
void LENS_WRK::ClearFunc(int f) {
    // Function 5 cannot be switched off here; a request to do so is ignored.
    if (ValidFunc(f) && f != 5) func_on[f] = 0;
}

void LENS_WRK::AddHave(int lens, int ch) {
    ch = Ch(ch);
    if (HasLenses(ch) && ValidLens(lens)) chr[ch].have[lens] = 1;
}
int LENS_WRK::IsHave(int lens, int ch) {
    ch = Ch(ch);
    return HasLenses(ch) && ValidLens(lens) && chr[ch].have[lens] != 0;
}
int LENS_WRK::GetHaveNum(int ch) {
    ch = Ch(ch);
    if (!HasLenses(ch)) return 0;
    int n = 0;
    for (uint8_t h : chr[ch].have) n += h != 0;
    return n;
}
int LENS_WRK::GetLevel(int lens, int ch) {
    ch = Ch(ch);
    // The cap keeps the result usable as a column of lens_dat even if the stored level is higher.
    return HasLenses(ch) && ValidLens(lens) ? std::min<int>(chr[ch].level[lens], 3) : 0;
}
void LENS_WRK::LevelUp(int lens, int ch) {
    ch = Ch(ch);
    if (HasLenses(ch) && ValidLens(lens) && chr[ch].level[lens] < 3) ++chr[ch].level[lens];
}
int LENS_WRK::GetGrade(int ch) {
    ch = Ch(ch);
    return HasLenses(ch) ? std::min<int>(chr[ch].grade, 3) : 0;
}
void LENS_WRK::GradeUp(int ch) {
    ch = Ch(ch);
    if (HasLenses(ch) && chr[ch].grade < 3) ++chr[ch].grade;
}
const LENS_DAT* LENS_WRK::GetDat(int lens) { return ValidLens(lens) ? &lens_dat[lens] : nullptr; }

int LENS_WRK::IsEquip(int lens, int ch) {
    ch = Ch(ch);
    if (!HasLenses(ch) || !ValidLens(lens)) return 0;
    // Without function 0 only slot 0 counts, so a lens left in slot 1 or 2 is reported as not
    // equipped.
    const int slots = GetFunc(0) ? 3 : 1;
    for (int s = 0; s < slots; ++s)
        if (chr[ch].equip[s] == lens) return 1;
    return 0;
}
int LENS_WRK::SetEquip(int slot, int lens, int ch) {
    ch = Ch(ch);
    // The lens must be held by that same character; to empty a slot use Unequip, since 255 is
    // refused here.
    if (!HasLenses(ch) || slot < 0 || slot > 2 || !IsHave(lens, ch)) return 0;
    chr[ch].equip[slot] = static_cast<uint8_t>(lens);
    return 1;
}
int LENS_WRK::GetEquip(int slot, int ch) {
    ch = Ch(ch);
    // -1 means the request itself was invalid, while 255 means the slot is empty.
    if (!HasLenses(ch) || slot < 0 || slot > 2) return -1;
    return chr[ch].equip[slot] == 255 ? 255 : chr[ch].equip[slot];
}
void LENS_WRK::Unequip(int slot, int ch) {
    ch = Ch(ch);
    if (HasLenses(ch) && slot >= 0 && slot <= 2) chr[ch].equip[slot] = 255;
}
int LENS_WRK::IsFinderReady() { return GetPhotoModeWrk()->IsFinderReady(); }
int LENS_WRK::GetSlotNum() {
    if (!IsFinderReady()) return 0;
    return GetFunc(0) ? 3 : 1;
}

int LENS_WRK::GetSel(int ch) {
    ch = Ch(ch);
    return HasLenses(ch) ? std::min<int>(stone[ch].sel, 2) : 0;
}
void LENS_WRK::SetSel(int slot, int ch) {
    ch = Ch(ch);
    if (HasLenses(ch) && slot >= 0 && slot <= 2) stone[ch].sel = static_cast<uint8_t>(slot);
}
int LENS_WRK::GetSelEquip(int ch) {
    ch = Ch(ch);
    if (!HasLenses(ch)) return -1;
    return chr[ch].equip[GetSel(ch)];
}
int LENS_WRK::GetSelLevel(int ch) {
    const int lens = GetSelEquip(ch);
    return ValidLens(lens) ? GetLevel(lens, ch) : 0;
}
float LENS_WRK::GetSelRate() {
    const int ch = Ch(255);
    // Character 1 has no lens slots to read and works with lens 0 at level 0, giving 1.2; for the
    // others an empty selected slot gives 0.
    if (ch == 1) return lens_dat[0].rate[0];
    const int lens = GetSelEquip(255);
    return ValidLens(lens) ? lens_dat[lens].rate[GetLevel(lens, 255)] : 0.0f;
}
float LENS_WRK::GetSelVal() {
    const int ch = Ch(255);
    if (ch == 1) return lens_dat[0].val[0];
    const int lens = GetSelEquip(255);
    return ValidLens(lens) ? lens_dat[lens].val[GetLevel(lens, 255)] : 0.0f;
}
float LENS_WRK::GetRate(int lens) { return ValidLens(lens) ? lens_dat[lens].rate[GetLevel(lens, 255)] : 0.0f; }
int LENS_WRK::IsSelUsable() {
    const int lens = GetSelEquip(255);
    if (!ValidLens(lens)) return 0;
    return GetStoneNum(255) >= lens_dat[lens].cost;
}
int LENS_WRK::UseSel() {
    if (!IsSelUsable()) return 0;
    // IsSelUsable has already established that the character and lens are valid and the charge is
    // enough, so nothing is checked again: a cost of 4 takes 400.
    stone[Ch(255)].charge -= lens_dat[GetSelEquip(255)].cost * 100;
    return 1;
}

int LENS_WRK::GetStoneNum(int ch) {
    ch = Ch(ch);
    return HasLenses(ch) ? stone[ch].charge / 100 : 0;
}
int LENS_WRK::GetStoneFrac(int ch) {
    ch = Ch(ch);
    return HasLenses(ch) ? stone[ch].charge % 100 : 0;
}
// With charge 350, stones 0 to 2 return 1.0, stone 3 returns 0.5 and later ones 0.
float LENS_WRK::GetStoneFill(int i, int ch) {
    const int n = GetStoneNum(ch);
    if (i < n) return 1.0f;
    if (i == n) return float(GetStoneFrac(ch)) / 100.0f;
    return 0.0f;
}
int LENS_WRK::UseStone(int n, int ch) {
    ch = Ch(ch);
    if (!HasLenses(ch) || n < 0 || stone[ch].charge < n * 100) return 0;
    stone[ch].charge -= n * 100;
    return 1;
}
float LENS_WRK::GetStoneRate(int n) { return lens_stone_rate[std::clamp(n, 0, 7)]; }
int LENS_WRK::GetStoneMax(int grade, int ch) {
    ch = Ch(ch);
    if (ch < 0) return 0;
    // 255 asks for the character's own grade; any other number is clamped to the table's four
    // columns.
    if (grade == 255) grade = chr[ch].grade;
    return lens_stone_max[ch][std::clamp(grade, 0, 3)];
}
float LENS_WRK::GetLevelRate(int level) {
    if (Ch(255) == 1) return lens_level_rate[0];
    if (level == 255) level = GetGrade(255);
    return lens_level_rate[std::clamp(level, 0, 3)];
}
void LENS_WRK::AddCharge(float amount, int ch) {
    // Counted before the checks, so a sound is queued even when no charge can be added.
    ++se_pending;
    ch = Ch(ch);
    if (!HasLenses(ch) || GetHaveNum(ch) == 0) return;
    // The amount is cut to a whole number, so less than 1 adds nothing. Adding in 64 bits lets a
    // sum beyond the 32-bit range still reach the cap, which is in the same hundredths: 300 for a
    // limit of 3 stones.
    const int64_t sum = int64_t(stone[ch].charge) + int64_t(amount);
    stone[ch].charge = static_cast<int32_t>(std::min<int64_t>(sum, 100 * GetStoneMax(255, ch)));
}
void LENS_WRK::ClearCharge() {
    for (LENS_STONE& s : stone) s.charge = 0;
}
void LENS_WRK::SeEnd() { se_end = 1; }

void LENS_WRK::HitEffectReq(ENE_WRK* ghost, int lens) {
    static const int8_t kinds[LENS_NUM][3] = {{7, 8, 9},    {4, 5, 6},    {12, 13, 14},
                                              {15, 16, 17}, {7, 7, 7},    {19, 19, 19},
                                              {3, 3, 3},    {20, 21, 22}, {23, 24, 25}};
    if (ghost == nullptr || !ValidLens(lens)) return;
    const int chance = (ghost->flags & ENE_FLG_CHANCE2) ? 2 : (ghost->flags & ENE_FLG_CHANCE1) ? 1 : 0;
    EneHitEffectReq(ghost->alg.slot_no, ghost->head_pos, kinds[lens][chance]);
}

// The saved block begins at chr and runs on for LENS_SAVE_SIZE bytes, so the order and size of the
// members from there are part of the saved format.
void* LENS_WRK::GetSaveData() { return chr; }

// Brings out-of-range bytes of a loaded record back to usable values and returns how many it
// changed, so 0 means nothing was altered.
int LENS_WRK::LoadCheck() {
    int fixed = 0;
    for (int c = 0; c < 3; ++c) {
        LENS_CHR& r = chr[c];
        if (r.grade > 3) {
            Vantor_LogPrintf("<<<Warning lens record: character %d grade %d becomes 3\n", c, r.grade);
            r.grade = 3;
            ++fixed;
        }
        for (uint8_t& e : r.equip) {
            if (e > 8 && e != 255) {
                Vantor_LogPrintf("<<<Warning lens record: character %d slot lens %d emptied\n", c, e);
                e = 255;
                ++fixed;
            }
        }
        for (uint8_t& v : r.level) {
            if (v > 3) {
                Vantor_LogPrintf("<<<Warning lens record: character %d level %d becomes 3\n", c, v);
                v = 3;
                ++fixed;
            }
        }
        if (stone[c].sel > 2) {
            Vantor_LogPrintf("<<<Warning lens record: character %d selected slot %d becomes 0\n", c, stone[c].sel);
            stone[c].sel = 0;
            ++fixed;
        }
    }
    return fixed;
}

void LENS_WRK::SaveBackup() {
    // The new block is obtained before the old one is freed, so a failed allocation leaves the
    // earlier backup in place.
    void* buf = heapCtrlMalloc(GetSystemHeapWrkP(), LENS_SAVE_SIZE);
    if (buf == nullptr) return;
    if (backup_buf != nullptr) heapCtrlFree(GetSystemHeapWrkP(), backup_buf);
    std::memcpy(buf, GetSaveData(), LENS_SAVE_SIZE);
    backup_buf = buf;
    backup = 1;
}

void LENS_WRK::RestoreBackup() {
    if (!backup || backup_buf == nullptr) return;
    LENS_STONE keep[3];
    // Setting the stones aside keeps the present charge and selected slot, whatever the copied
    // block holds for them.
    std::memcpy(keep, stone, sizeof(keep));
    std::memcpy(GetSaveData(), backup_buf, LENS_SAVE_SIZE);
    std::memcpy(stone, keep, sizeof(keep));
    heapCtrlFree(GetSystemHeapWrkP(), backup_buf);
    backup_buf = nullptr;
    backup = 0;
}

void LENS_WRK::SelectCtrl(int ch) {
    ch = Ch(ch);
    if (!HasLenses(ch) || !InFinder() || sel_anim != 0 || !GetFunc(0) || !IsFinderReady() || GetHaveNum(ch) == 0)
        return;
    const int slot = GetSel(ch);
    if (LensKeyPressed(kActNextSlot)) {
        SetSel((slot + 1) % 3, ch);
        sel_anim = 2;
    } else if (LensKeyPressed(kActPrevSlot)) {
        // Adding 2 modulo 3 steps back one slot, so 0 goes to 2. Empty slots are not skipped in
        // either direction.
        SetSel((slot + 2) % 3, ch);
        sel_anim = 1;
    } else {
        return;
    }
    sel_prog = 0.0f;
    PhotoModeSePlay(kSeSelect, 100, 4096);
}

void LENS_WRK::Work() {
    if (!InFinder()) {
        se_pending = se_wait = se_end = 0;
    } else if (se_end) {
        PhotoModeSePlay(kSeChargeEnd, 100, 4096);
        se_pending = se_wait = se_end = 0;
    } else if (se_pending > 0) {
        // Queued charge sounds play on every second frame: three of them start on frames 1, 3 and
        // 5.
        if (se_wait < 1) {
            PhotoModeSePlay(kSeCharge, 100, 4096);
            --se_pending;
            se_wait = 1;
        } else {
            --se_wait;
        }
    }
    const int ch = Ch(255);
    if (!HasLenses(ch)) return;

    // While function 8 is on, the stones of both lens characters are refilled on each pass, so
    // spent charge comes back by the next one.
    if (GetFunc(8)) {
        stone[0].charge = 100 * GetStoneMax(255, 0);
        stone[2].charge = 100 * GetStoneMax(255, 2);
    }
    // Has to come before SelectCtrl and the display steps, which read the selected slot.
    if (!GetFunc(0)) stone[ch].sel = 0;
    SelectCtrl(ch);

    const int n = std::min(stone[ch].charge / 100, kStonesShown);
    for (int i = 0; i < kStonesShown; ++i) {
        LENS_STONE_DISP& d = stone_disp[i];
        // A stone goes from 0 (absent) through 1 (appearing, about 5 frames) and 2 (about 10) to 3
        // (held), then through 4 (vanishing, about 15) back to 0. Gains are noticed only in 0 and
        // losses only in 3, so a quick change waits for the running animation to finish.
        const bool held = i < n;
        if (held && d.state == 0) {
            d.state = 1;
            d.value = 0.0f;
        } else if (!held && d.state == 3) {
            d.state = 4;
            d.value = 1.0f;
        }
        switch (d.state) {
        case 1:
            d.value += 0.2f;
            if (d.value >= 1.0f) {
                d.state = 2;
                d.value = 0.0f;
                d.angle = 0.0f;
            }
            break;
        case 2:
            d.value += 0.1f;
            d.angle += 6.0f;
            if (d.value >= 1.0f) {
                d.state = 3;
                d.value = 0.0f;
            }
            break;
        case 3:
            d.angle += 6.0f;
            break;
        case 4:
            d.angle += 6.0f;
            d.value -= 1.0f / 15.0f;
            if (d.value <= 0.0f) {
                d.state = 0;
                d.value = 0.0f;
            }
            break;
        default:
            break;
        }
        if (d.angle >= 360.0f) d.angle -= 360.0f;
    }

    if (sel_anim != 0) {
        // Eighths add up exactly in floating point, so the turn ends on its eighth frame, counting
        // the one with the key press. The old lens stays in shown until then.
        sel_prog += 0.125f;
        if (sel_prog >= 1.0f) {
            sel_prog = 0.0f;
            sel_anim = 0;
            shown = static_cast<int8_t>(GetSelEquip(ch));
        }
    } else {
        shown = static_cast<int8_t>(GetSelEquip(ch));
    }

    if (IsSelUsable() && sel_anim == 0) {
        FadeTo(glow, glow_step, glow_target, 128, 4);
        if (label_time == 0) FadeTo(label, label_step, label_target, 128, 8);
    } else {
        // Both vanish at once, without a fade, so when the lens becomes usable again they rise
        // from zero.
        glow = glow_step = glow_target = 0;
        label = label_step = label_target = 0;
    }
    if (label_time > 0) --label_time;
}

void LENS_WRK::Draw(float x, float y, int alpha) {
    const int ch = Ch(255);
    if (!HasLenses(ch) || !IsFinderReady()) return;
    // Shifts the position so that (320, 224) becomes the origin for the drawing calls below.
    x -= 320.0f;
    y -= 224.0f;
    const float a = float(alpha) / 128.0f;
    const int slots = GetFunc(0) ? 3 : 1;
    if (GetHaveNum(ch) > 0) {
        for (int s = 0; s < slots; ++s) HudLensSlotLensDraw(x, y, a, s, GetEquip(s, ch), GetSel(ch) == s);
        HudLensSlotsDraw(x, y, a, slots, sel_anim, sel_prog);
    }
    HudLensDraw(x, y, a, shown, float(glow) / 128.0f);
    if (label_time == 0) HudLensMarkDraw(x, y, a * float(label) / 128.0f, shown);
    const int max = GetStoneMax(255, ch);
    HudStoneSocketsDraw(x, y, a, max);
    // Work animates only seven stones, so the loop stops there even if the table were given a
    // higher limit.
    for (int i = 0; i < std::min(max, kStonesShown); ++i) {
        const LENS_STONE_DISP& d = stone_disp[i];
        HudStoneDraw(x, y, a, i, GetStoneFill(i, ch), d.state, d.value, d.angle);
    }
}
