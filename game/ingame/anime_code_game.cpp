/*
 * Plays animation scripts made of 16-bit words, whose layout bits decide how the arguments are cut
 * out. Frame words start bone motions, and command words start shape animations, raise flags or
 * call hooks. The interpreter reads blend, clock and speed from the manager at the moment a word
 * runs, so Start sets them before the base class begins the script. Advance moves the clock, while
 * Step clears the flags and then runs the script, which leaves raised flags readable until the
 * next Step.
 */
#include "game/ingame/anime_code_game.h"

#include "game/graph3d/mmanage.h"
#include "game/graph3d/motion.h"
#include "game/system/sys_wrk.h"

namespace {

int AnimeLayout(uint16_t word) { return (word >> 9) & 3; }

}  // namespace

// The layout picks the row and n the column of the shift and mask tables. An n other than 0 or 1
// gives 0 instead of reading outside them.
int AnimeCodeField(uint16_t word, int n) {
    if (n < 0 || n > 1) return 0;
    const int g = AnimeLayout(word);
    return (word >> scr_op_shift[g][n]) & scr_op_mask[g][n];
}

// The fields come before the base Start because words run inside it already use them. start_yaw is
// cleared afterwards, so only motions started during this call take the yaw path in Frame.
void AnimeCodeManagerGame::Start(int index, int blendFrames, int skip, int startYaw, float startClock, float clockSpeed) {
    blend = blendFrames;
    start_yaw = startYaw;
    clock = startClock;
    speed = clockSpeed;
    passes = 0;
    AnimeCodeManager::Start(index, skip);
    start_yaw = 0;
}

void AnimeCodeManagerGame::Advance() { clock += speed * GetFrameTimeScale(); }

int AnimeCodeManagerGame::Step() {
    for (int32_t& f : flags) f = 0;
    return AnimeCodeManager::Step();
}

void AnimeCodeManagerGame::Reset() {
    clock = 0.0f;
    ++passes;
}

// A left count of 0 marks an endless loop, as IsHeld reads it. Only the innermost loop is changed;
// the counts of outer loops stay.
void AnimeCodeManagerGame::KeepLooping() {
    if (!cur.ended && cur.top > 0) cur.loops[cur.top - 1].left = 0;
}

bool AnimeCodeManagerGame::IsHeld() const {
    return passes > 0 && !cur.ended && cur.top > 0 && cur.loops[cur.top - 1].left == 0;
}

// Starts the motion first, then adjusts the bones it drives. The result is 0 on every path.
int AnimeCodeInterpretorGame::Frame(const uint16_t* word) {
    if (manager_ == nullptr || anime_ == nullptr) return 0;
    manager_->PlayMotion(AnimeCodeField(*word, 0), anime_->blend, anime_->clock, anime_->speed);
    BmdMotion* bones = manager_->GetBoneMotion();
    if (bones == nullptr) return 0;
    if (anime_->start_yaw != 0) {
        // Computed only while the blend yaw is still zero, so a value already there is kept.
        if (bones->GetBlendYaw() == 0.0f) bones->CalcBlendYaw();
        bones->ApplyBlendYaw();
        bones->CalcMotionYaw(anime_->clock);
        return 0;
    }
    bones->ClearYaw();
    // With an overflow of 14 and a blend of 10 the motion starts at frame 4, or at 3 if its frame
    // number is 3.
    float frame = bones->GetBlendOverflow() - static_cast<float>(anime_->blend);
    const float last = static_cast<float>(bones->GetMotFrameNum(bones->GetMotionNo()));
    if (frame > last) frame = last;
    bones->SetFrame(frame);  // not below 0
    return 0;
}

int AnimeCodeInterpretorGame::Query(const uint16_t* word) {
    BmdMotion* bones = manager_ != nullptr ? manager_->GetBoneMotion() : nullptr;
    return bones != nullptr ? bones->GetMotFrameNum(AnimeCodeField(*word, 0)) : 0;
}

bool AnimeCodeInterpretorGame::CanStep() { return manager_ != nullptr && manager_->IsMotionEnd() != 0; }

// The top five bits are the command: 0x2800 >> 11 is 5, which raises a flag. Codes other than 2 to
// 5 do nothing.
void AnimeCodeInterpretorGame::Command(const uint16_t* word) {
    const uint16_t w = *word;
    const int field0 = AnimeCodeField(w, 0);
    switch (w >> 11) {
    case 2:
        Play(static_cast<short>(field0), static_cast<short>(AnimeLayout(w) == 0 ? 0 : AnimeCodeField(w, 1)));
        break;
    case 3:
        Command3(static_cast<short>(field0));
        break;
    case 4:
        Command4(static_cast<short>(field0));
        break;
    case 5:
        // Field 0 may hold up to 9 bits; only four flags exist.
        if (anime_ != nullptr && field0 < 4) anime_->flags[field0] = 1;
        break;
    default:
        break;
    }
}

// Type 4 sets the first switch, and types 1 and 3 the second. Types 2 and 3 play at speed 0 with
// the shape loop set; other values outside 0 to 4 are ignored.
void AnimeCodeInterpretorGame::Play(short shape, short type) {
    if (manager_ == nullptr || anime_ == nullptr || type < 0 || type > 4) return;
    const int a = type == 4 ? 1 : 0;
    const int b = type == 1 || type == 3 ? 1 : 0;
    const bool still = type == 2 || type == 3;
    manager_->PlayShape(shape, a, 0, b, 0.0f, still ? 0.0f : anime_->speed);
    if (still) manager_->SetShapeLoop(shape, 1);
}
