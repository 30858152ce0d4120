// The characters' animation scripts, written down as a design and turned
// into the script tables when the program is compiled.
//
// A script table belongs to a family of characters: the three playable
// characters (tables 0, 1, 2), companion 0 (3), companion 1 (4), the cat's
// body (5), companion 0 holding the cat (6), the cat's tail (7) and the
// ghosts (8 to 32, one layout for every motion set). Each design row below
// says what one anime of the family is (its comment), which motions of the
// family's motion file it plays and how:
//
//   Hold    one motion looped: a pose kept for as long as the anime runs;
//   Struggle its motions looped in turn a counted number of passes, then
//           the last pose kept;
//   Gait    four motions looped, two per stride: after each stride flag 0
//           and the footstep of the foot that lands (the left one first,
//           unless the row says the right);
//   Stride  two motions looped, one per stride, each followed by flag 0 and
//           a footstep;
//   Once    its motions played once in turn, the last pose kept;
//   Steps   the same with a footstep after each motion, the feet taking
//           turns (a start, a stop, a single step);
//   Turn    a footstep, its motions, a footstep: a turn on the spot.
//
// A row may add: a face (shape motions started before the first motion,
// each family naming its own shapes: a grimace played once, an expression
// held at its full), a voice (the character command 4 or 5: the current
// character's gasp or cry), a flag raised after the last motion (flag 1 the
// ghost's motion event, flag 2 a companion's turn to speak, flag 3 the
// moment a companion's accessories change hands) and the set footstep
// (command 2 or 3: one fixed sound, on ladder rungs and under the cat's
// paws) in place of the floor's own (command 0 or 1).
//
// A Hold or a looped gait never ends; every anime whose end an owner waits
// for (the door pairs, the holds' loops and releases, the recoveries, the
// ladder's steps, the stance, the crawl, the camera raised and lowered,
// petting, the night's waking, the scripted idle) has a form that ends.
//
// The scripts come out in the anime-code format: 0x08nn plays motion nn,
// 0x12nt plays shape n as type t, 0x18nn is the character command nn,
// 0x28nn raises anime flag nn, 0x0220 ... 0x0001 loops for ever, 0x022n
// ... 0x0001 loops n times, and 0 ends.
#include "game/graph3d/char_model.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace CharScrDesign {

// Anime codes.
constexpr uint16_t kLoopStart = 0x0220;  // + passes; 0: for ever
constexpr uint16_t kLoopEnd = 0x0001;
constexpr uint16_t kEnd = 0x0000;
constexpr uint16_t MotionCode(int motion) { return uint16_t(0x0800 | motion); }
constexpr uint16_t ShapeCode(int shape, int type) { return uint16_t(0x1200 | shape << 4 | type); }
constexpr uint16_t CharCode(int command) { return uint16_t(0x1800 | command); }
constexpr uint16_t FlagCode(int flag) { return uint16_t(0x2800 | flag); }

enum Form : uint8_t { kHold, kStruggle, kGait, kStride, kOnce, kSteps, kTurn };
enum Foot : uint8_t { kLeft, kRight };
enum Face : uint8_t {
    kNoFace,
    kPain,    // a grimace, played once
    kDread,   // fear, held while a ghost has hold
    kDeath,   // the last expression, held
    kStrike,  // a ghost's face as it strikes
    kWince,   // a ghost flinching
    kThrown,  // a ghost thrown back
    kStun,    // a paralysed ghost's fixed stare
    kSeize,   // a ghost's face as it grabs
    kGrip,    // held while it grips
    kTaunt,   // a ghost's laugh
    kBlink,   // the cat's slow blink
    kFaceNum
};

struct Anime {
    int16_t anime;
    Form form;
    int16_t motion;  // the first motion it plays
    int8_t count;    // how many motions, from the first on
    Foot first = kLeft;
    bool set_steps = false;
    int8_t flag = -1;
    Face face = kNoFace;
    int8_t voice = -1;

    constexpr Anime Right() const { return With([](Anime& a) { a.first = kRight; }); }
    constexpr Anime SetSteps() const { return With([](Anime& a) { a.set_steps = true; }); }
    constexpr Anime Flag(int f) const { return With([f](Anime& a) { a.flag = int8_t(f); }); }
    constexpr Anime Shapes(Face f) const { return With([f](Anime& a) { a.face = f; }); }
    constexpr Anime Voice(int v) const { return With([v](Anime& a) { a.voice = int8_t(v); }); }

private:
    template <class F>
    constexpr Anime With(F f) const {
        Anime a = *this;
        f(a);
        return a;
    }
};

constexpr Anime Hold(int anime, int motion) { return {int16_t(anime), kHold, int16_t(motion), 1}; }
// A ghost's grip lasts while its loop plays (hold kind 10) or the blow of
// its hold is followed by the rest of the loop (kind 5): three struggles,
// then she hangs in the grip's last pose until the release. The holds that
// last as long as the ghost grips her (kinds 3, 4 and 11) keep the loop
// going round until the release (PlyrAnimeKeepLooping).
constexpr int kStrugglePasses = 3;
constexpr Anime Struggle(int anime, int motion, int count) {
    return {int16_t(anime), kStruggle, int16_t(motion), int8_t(count)};
}
constexpr Anime Gait(int anime, int motion) { return {int16_t(anime), kGait, int16_t(motion), 4}; }
constexpr Anime Stride(int anime, int motion) { return {int16_t(anime), kStride, int16_t(motion), 2}; }
constexpr Anime Once(int anime, int motion, int count = 1) {
    return {int16_t(anime), kOnce, int16_t(motion), int8_t(count)};
}
constexpr Anime Steps(int anime, int motion, int count = 1) {
    return {int16_t(anime), kSteps, int16_t(motion), int8_t(count)};
}
constexpr Anime Turn(int anime, int motion) { return {int16_t(anime), kTurn, int16_t(motion), 1}; }

// ---------------------------------------------------------------------------
// The playable characters. Their motions lie in anime order; the walking
// cycles (walk, run, the walks of the motion zones, the stairs) take the
// four motions of the walk groups that root motion knows, so that the
// model's walk step tells where in the stride the character is.
constexpr Anime kPlayer[] = {
    Hold(0, 0),                   // stand
    Once(1, 1),                   // idle: looks about
    Once(2, 2),                   // idle: shifts weight
    Once(3, 3),                   // idle: rubs the arms
    Hold(4, 4),                   // stand hurt (health a fifth or less)
    Steps(5, 5, 2),               // walk: start
    Gait(6, 7),                   // walk
    Steps(7, 11),                 // walk: stop on the left foot
    Steps(8, 12).Right(),         // walk: stop on the right foot
    Hold(9, 13),                  // zone 4: stand
    Once(10, 14),                 // zone 4: idle
    Steps(11, 15).Right(),        // zone 4: walk start
    Gait(12, 16),                 // zone 4: walk
    Steps(13, 20),                // zone 4: stop, left foot
    Steps(14, 21).Right(),        // zone 4: stop, right foot
    Hold(15, 22),                 // zone 2: stand
    Steps(16, 23).Right(),        // zone 2: walk start
    Gait(17, 24),                 // zone 2: walk
    Steps(18, 28),                // zone 2: stop, left foot
    Steps(19, 29).Right(),        // zone 2: stop, right foot
    Steps(20, 30).Right(),        // run: start
    Gait(21, 31),                 // run
    Steps(22, 35),                // run: stop, left foot
    Steps(23, 36).Right(),        // run: stop, right foot
    Hold(24, 37),                 // camera raised, standing: an aim sweep held at the look pitch's frame
    Stride(25, 38),               // camera raised: walk forward
    Stride(26, 40),               // camera raised: walk back
    Stride(27, 42),               // camera raised: step right
    Stride(28, 44),               // camera raised: step left
    Turn(29, 46),                 // walking, turn back (over 135 degrees), one side
    Turn(30, 47),                 // the same, the other side
    Turn(31, 48),                 // running, turn back, one side
    Turn(32, 49),                 // the same, the other side
    Turn(33, 50),                 // standing, turn over 60 degrees, one side
    Turn(34, 51),                 // the same, the other side
    Turn(35, 52),                 // standing, turn back, one side
    Turn(36, 53),                 // the same, the other side
    Once(37, 54).Voice(4),        // startled (the scripted idle), with a gasp
    // Stairs: enter, on, leave; along (down) and against (up); walking and
    // running; each set again leading with the other foot.
    Steps(38, 55),                // walking along: enter
    Gait(39, 56),                 // walking along
    Steps(40, 60).Right(),        // walking along: leave
    Steps(41, 61),                // walking against: enter
    Gait(42, 62),                 // walking against
    Steps(43, 66).Right(),        // walking against: leave
    Steps(44, 67).Right(),        // walking along, other foot: enter
    Gait(45, 68).Right(),         // walking along, other foot
    Steps(46, 72),                // walking along, other foot: leave
    Steps(47, 73).Right(),        // walking against, other foot: enter
    Gait(48, 74).Right(),         // walking against, other foot
    Steps(49, 78),                // walking against, other foot: leave
    Steps(50, 79),                // running along: enter
    Gait(51, 80),                 // running along
    Steps(52, 84).Right(),        // running along: leave
    Steps(53, 85),                // running against: enter
    Gait(54, 86),                 // running against
    Steps(55, 90).Right(),        // running against: leave
    Steps(56, 91).Right(),        // running along, other foot: enter
    Gait(57, 92).Right(),         // running along, other foot
    Steps(58, 96),                // running along, other foot: leave
    Steps(59, 97).Right(),        // running against, other foot: enter
    Gait(60, 98).Right(),         // running against, other foot
    Steps(61, 102),               // running against, other foot: leave
    // Doors, a pair per kind of door (the door table's): the even anime
    // reaches for the door and tries it, played once (all a locked door
    // plays); the odd one steps through as the door swings open, played
    // once with the footstep of the landing foot. The door's modes wait for
    // each to end before the door goes on, and the door mode ends with the
    // odd one.
    Once(62, 103), Steps(63, 104).Right(), Once(64, 105), Steps(65, 106).Right(),
    Once(66, 107), Steps(67, 108).Right(), Once(68, 109), Steps(69, 110).Right(),
    Once(70, 111), Steps(71, 112).Right(), Once(72, 113), Steps(73, 114).Right(),
    Once(74, 115), Steps(75, 116).Right(), Once(76, 117), Steps(77, 118).Right(),
    Once(78, 119), Steps(79, 120).Right(), Once(80, 121), Steps(81, 122).Right(),
    Once(82, 123), Steps(83, 124).Right(), Once(84, 125), Steps(85, 126).Right(),
    Once(86, 127), Steps(87, 128).Right(), Once(88, 129), Steps(89, 130).Right(),
    Once(90, 131), Steps(91, 132).Right(),
    Once(92, 133),                // event gesture (may restart)
    Hold(93, 134),                // event pose off the floor
    // Ladders: every step on a rung sounds the set footstep.
    Hold(94, 135),                // holding on
    Steps(95, 136, 2).SetSteps(), // climbing on at the bottom
    Steps(96, 138, 2).SetSteps(), // one rung up
    Steps(97, 140, 2).SetSteps(), // getting off at the top
    Steps(98, 142, 2).SetSteps(), // climbing on at the top
    Steps(99, 144, 2).SetSteps(), // one rung down
    Steps(100, 146, 2).SetSteps(),  // getting off at the bottom
    Once(101, 148),               // raising the camera in a ghost's hold (kind 4)
    Once(102, 149),               // lowering it (kind 4)
    Once(103, 150),               // raising the camera in a ghost's hold (kind 1)
    Once(104, 151),               // lowering it (kind 1)
    Once(105, 152),               // raising the camera
    Once(106, 153),               // lowering the camera
    Once(107, 154, 2).Shapes(kPain),  // struck from the front: knocked back, recovering
    Once(108, 156, 2).Shapes(kPain),  // struck from behind
    // Ghosts' holds (start, loop, release by hold kind): seized, struggling
    // (three struggles: a hold of kind 10 lasts while they play, one of kind
    // 5 recovers when they end), thrown free.
    Once(109, 158, 2).Shapes(kDread), Struggle(110, 160, 2).Shapes(kDread), Once(111, 162, 2),
    Once(112, 164, 2).Shapes(kDread), Struggle(113, 166, 2).Shapes(kDread),
    Struggle(114, 168, 2).Shapes(kDread),  // held from the start (kind 7)
    Once(115, 170, 2).Shapes(kDread), Struggle(116, 172, 2).Shapes(kDread), Once(117, 174, 2),
    Once(118, 176, 2).Shapes(kDread), Struggle(119, 178, 2).Shapes(kDread), Once(120, 180, 2),
    Once(121, 182, 2).Shapes(kPain),  // flung by a ghost's blow
    Once(122, 184, 2).Shapes(kDread), Struggle(123, 186, 2).Shapes(kDread), Once(124, 188, 2),
    Once(125, 190, 2).Shapes(kDread), Struggle(126, 192, 2).Shapes(kDread), Once(127, 194, 2),
    Once(128, 196, 2).Shapes(kDread), Struggle(129, 198, 2).Shapes(kDread),
    Once(130, 200, 2),            // thrown free, also shaking a ghost off
    Once(131, 202, 2).Shapes(kDread), Struggle(132, 204, 2).Shapes(kDread), Once(133, 206, 2),
    Once(134, 208, 2).Shapes(kDread), Struggle(135, 210, 2).Shapes(kDread), Once(136, 212, 2),
    Once(137, 214, 2).Shapes(kDread), Struggle(138, 216, 2).Shapes(kDread), Once(139, 218, 2),
    Once(140, 220, 2).Shapes(kDread), Struggle(141, 222, 2).Shapes(kDread), Once(142, 224, 2),
    Once(143, 226, 2).Shapes(kDeath),  // death: collapsing
    Hold(144, 228),               // zone 3 (low): crouched stand
    Steps(145, 229).Right(),      // zone 3: crouched walk start
    Gait(146, 230),               // zone 3: crouched walk
    Steps(147, 234),              // zone 3: stop, left foot
    Steps(148, 235).Right(),      // zone 3: stop, right foot
    Once(149, 236, 2).Shapes(kPain),  // the flash in zone 3: flash and recoil (character 0)
    Once(150, 238),               // zone 3: raising the camera
    Once(151, 239),               // zone 3: lowering it
    Once(152, 240, 2).Shapes(kPain),  // the flash: flash and recoil (character 0)
    Once(153, 242, 2).Shapes(kDeath).Voice(5),  // death in a ghost's hold, with a cry
    Once(154, 244),               // event motion
    Once(155, 245),               // waking (the night's change in the hall)
    Once(156, 246),               // event motion off the floor
    Hold(157, 247),               // event pose off the floor
    Once(158, 248),               // getting down to crawl (character 1)
    Once(159, 249, 2).Shapes(kDread),   // hold of kind 15: seized
    Struggle(160, 251, 2).Shapes(kDread),  // hold of kind 15: struggling
    Steps(161, 253).Right(),      // stance: bracing, feet planted
    Hold(162, 254),               // stance: braced, the camera at the ready
    Steps(163, 255),              // stance: standing down
    Once(164, 256),               // event motion
    Once(165, 257),               // event motion
    Hold(166, 258),               // event pose off the floor
    Hold(167, 259),               // crouched beside the cat
    Once(168, 260),               // crouching down to the cat
    Once(169, 261),               // standing up from the cat
    Hold(170, 262),               // stroking the cat
    Once(171, 263),               // reaching out to the cat
    Once(172, 264),               // drawing the hand back
    Once(173, 265),               // raising the camera beside the cat
    Once(174, 266),               // lowering it
    Once(175, 267),               // event motion
    Hold(176, 268),               // seated
};

// ---------------------------------------------------------------------------
// Companions, the cat and the ghosts: anime n plays motion n of the motion
// file, after the motions it leads in with (a ghost's strike begins with the
// menace pose, its stalking with a single step).

// Companion 0 (playable character 1 as a companion). Its labels name the
// motions: a pose held at the label, the turn to a doorway the player
// stands in (flag 2 once it faces the player and may speak), the turn back,
// the motions after a greeting and of a report, a label's special motion.
constexpr Anime kCompanion0[] = {
    Hold(0, 0),                   // standing: labels 0 and 1
    Hold(1, 1),                   // standing by the cat's place: labels 2 and 12
    Turn(2, 2).Flag(2),           // turns to the doorway: labels 0 and 1
    Turn(3, 3),                   // turns back: labels 0 and 1
    Turn(4, 4).Flag(2),           // turns to the doorway: labels 2 and 12
    Turn(5, 5),                   // turns back: labels 2 and 12
    Once(6, 6).Flag(3),           // label 0's special motion: puts one thing down, takes another up
    Once(7, 7),                   // scripted move
    Once(8, 8),                   // after a greeting: label 1
    Once(9, 9).Flag(3),           // reporting: label 1, handing a thing over
    Hold(10, 10),                 // seated where the player may talk: labels 3 and 13
    Hold(11, 11),                 // busy at label 4 (its sound loops); also label 4's way back
    Turn(12, 12).Flag(2),         // turns to the doorway: label 4
    Once(13, 13),                 // scripted move
    Once(14, 14),                 // after a greeting: label 4
    Once(15, 15),                 // reporting: label 4
    Hold(16, 16),                 // standing: labels 5 and 6, and after motion 38
    Hold(17, 17),                 // searching: labels 7 and 14, and their report
    Hold(18, 18),                 // standing: label 8
    Turn(19, 19).Flag(2),         // turns to the doorway: labels 5 and 6
    Turn(20, 20).Flag(2),         // turns to the doorway: labels 7 and 14
    Turn(21, 21).Flag(2),         // turns to the doorway: label 8
    Once(22, 22),                 // label 5's special motion (a label only near rooms 49 and 51)
    Once(23, 23),                 // scripted move
    Once(24, 24),                 // scripted move
    Once(25, 25),                 // after a greeting: labels 7 and 14
    Once(26, 26),                 // scripted move
    Once(27, 27),                 // scripted move
    Hold(28, 28),                 // reading, a thing in hand: labels 9 and 15
    Hold(29, 29),                 // kneeling: labels 10 and 16
    Turn(30, 30).Flag(2),         // turns to the doorway: labels 9 and 15
    Turn(31, 31),                 // turns back: labels 9 and 15
    Turn(32, 32).Flag(2),         // gets up, to the doorway: labels 10 and 16
    Turn(33, 33),                 // kneels again: labels 10 and 16
    Once(34, 34),                 // after a greeting: labels 9 and 15
    Once(35, 35).Flag(3),         // reporting: labels 9 and 15, putting the thing away
    Hold(36, 36),                 // waiting
    Hold(37, 37),                 // standing at the window: labels 11 and 18
    Turn(38, 38).Flag(2),         // steps to the doorway: labels 11 and 18
    Once(39, 39),                 // scripted move
    Hold(40, 40),                 // seated where the player may talk: label 19
    Hold(41, 41),                 // waiting, head bowed
    Once(42, 42),                 // scripted move
    Once(43, 43),                 // scripted move
};

// Companion 0 holding the cat (label 17).
constexpr Anime kCompanion0Cat[] = {
    Hold(0, 0),                   // holding the cat
    Once(1, 1),                   // settling it in the arms
};

// Companion 1 (playable character 2 as a companion): a pose with its idle
// variants at each label, the turn to a doorway.
constexpr Anime kCompanion1[] = {
    Hold(0, 0),                   // standing: label 0
    Once(1, 1),                   // idle: glances round
    Once(2, 2),                   // idle: folds the arms
    Once(3, 3),                   // idle: checks the things carried (accessories shown)
    Turn(4, 4).Flag(2),           // turns to the doorway: label 0
    Once(5, 5),                   // scripted move
    Hold(6, 6),                   // waiting
    Once(7, 7),                   // scripted move
    Once(8, 8),                   // scripted move
    Once(9, 9),                   // scripted move
    Once(10, 10),                 // scripted move
    Hold(11, 11),                 // seated
    Once(12, 12),                 // seated: checks the things carried (accessories shown)
    Once(13, 13),                 // seated: leans back
    Once(14, 14),                 // scripted move
    Once(15, 15),                 // scripted move
    Hold(16, 16),                 // standing where the player may talk: label 1
    Once(17, 17),                 // scripted move
};

// The cat's body. Only its looping motions (0, 14, 20) loop; the idle and
// reaction players repeat the others themselves.
constexpr Anime kCat[] = {
    Hold(0, 0),                   // sitting
    Once(1, 1),                   // washing a paw
    Once(2, 2),                   // lying down
    Once(3, 3),                   // lying, tail flicking (repeated)
    Once(4, 4),                   // getting up
    Once(5, 5),                   // stretching
    Once(6, 6),                   // scratching an ear
    Once(7, 7).Shapes(kBlink),    // petted: rolls over, blinking
    Once(8, 8),                   // petted: squirms (repeated)
    Once(9, 9),                   // petted: rolls back
    Once(10, 10).Shapes(kBlink),  // petted: rubs against the hand, blinking (with its mew)
    Once(11, 11),                 // petted: rubbing (repeated)
    Once(12, 12),                 // petted: steps back
    Once(13, 13),                 // settling down
    Hold(14, 14),                 // lying asleep
    Once(15, 15),                 // scripted move
    Once(16, 16),                 // crouching low
    Once(17, 17),                 // crouched, watching (repeated)
    Once(18, 18),                 // rising
    Once(19, 19),                 // twitching in its sleep
    Hold(20, 20),                 // sitting up, alert
    Once(21, 21),                 // standing up (with its mew)
    Steps(22, 22).SetSteps(),     // running off
    Turn(23, 23).SetSteps(),      // trotting to the door
    Steps(24, 24).SetSteps(),     // slipping through the door
    Once(25, 25),                 // scripted move
    Once(26, 26),                 // scripted move
    Once(27, 27),                 // scripted move
    Once(28, 28),                 // scripted move
    Once(29, 29),                 // scripted move
};

// The cat's tail, following the body's motion of the same number; the
// sitting body's tail swishes one of three ways, its twitch one of three.
constexpr Anime kCatTail[] = {
    Hold(0, 0),   Once(1, 1),   Once(2, 2),   Once(3, 3),   Once(4, 4),   Once(5, 5),   Once(6, 6),
    Once(7, 7),   Once(8, 8),   Once(9, 9),   Once(10, 10), Once(11, 11), Once(12, 12), Once(13, 13),
    Hold(14, 14), Once(15, 15), Once(16, 16), Once(17, 17), Once(18, 18), Once(19, 19), Hold(20, 20),
    Once(21, 21), Once(22, 22), Once(23, 23), Once(24, 24), Once(25, 25), Once(26, 26), Once(27, 27),
    Once(28, 28),
    Hold(29, 29),                 // sitting: a slow swish
    Hold(30, 30),                 // sitting: curled round
    Once(31, 31),                 // twitching: a flick
    Once(32, 32),                 // twitching: a lash
    Once(33, 33),                 // scripted move
};

// The ghosts: one layout for every motion set. The damage jobs play 10 to 14
// (22 to 24 for enemy type 36) by the photograph's reaction; a ghost starts
// on 0 and the event ghosts' motion jobs may play 1 alone.
constexpr Anime kGhost[] = {
    Hold(0, 0),                   // hovering
    Hold(1, 1),                   // gliding
    Once(2, 2).Flag(1),           // appearing
    Once(3, 3).Flag(1),           // vanishing
    Hold(4, 4),                   // menacing, arms raised
    Once(5, 4, 2).Shapes(kStrike),  // striking
    Once(6, 6).Flag(1),           // lunging
    Steps(7, 7),                  // a single step (a ghost with feet is heard)
    Stride(8, 7),                 // stalking: that step and the next, over and over
    Turn(9, 9),                   // turning to its left
    Once(10, 10).Shapes(kWince).Flag(1),   // recoiling (small reaction)
    Once(11, 11).Shapes(kWince).Flag(1),   // reeling (a large reaction going on)
    Once(12, 12).Shapes(kWince).Flag(1),   // reeling, another way
    Once(13, 13).Shapes(kWince).Flag(1),   // reeling, a third way
    Once(14, 14).Shapes(kThrown).Flag(1),  // thrown back (large reaction)
    Hold(15, 15).Shapes(kStun),   // paralysed
    Turn(16, 16),                 // turning to its right
    Once(17, 17).Shapes(kSeize).Flag(1),  // seizing the player
    Hold(18, 18).Shapes(kGrip),   // gripping
    Once(19, 19),                 // letting go
    Once(20, 20).Shapes(kDeath).Flag(1),  // death throes
    Once(21, 21).Flag(1),         // dissolving
    Once(22, 22).Shapes(kWince).Flag(1),   // recoiling (enemy type 36)
    Once(23, 23).Shapes(kWince).Flag(1),   // reeling (enemy type 36)
    Once(24, 24).Shapes(kThrown).Flag(1),  // thrown back (enemy type 36)
    Once(25, 25).Shapes(kTaunt),  // laughing
    Once(26, 26),                 // scripted move
    Once(27, 27),                 // scripted move
    Once(28, 28),                 // scripted move
    Once(29, 29),                 // scripted move
    Once(30, 30),                 // scripted move
    Once(31, 31),                 // scripted move
};

// ---------------------------------------------------------------------------
// The families: the design, the table's size, the shapes of each face and
// the animes the family lacks.

struct ShapePlay {
    int8_t shape;
    int8_t type;  // 0 played once, 3 held at its full
};
struct FaceShapes {
    ShapePlay plays[3];
    int8_t count;
};
using Faces = std::array<FaceShapes, kFaceNum>;

// Playable characters: the shapes their animes may play are the ones their
// model stops when a new anime starts, so no expression outlives its anime.
constexpr Faces PlayerFaces(int pain, int dread, int death) {
    Faces f{};
    f[kPain] = {{{int8_t(pain), 0}}, 1};
    f[kDread] = {{{int8_t(dread), 3}}, 1};
    f[kDeath] = {{{int8_t(death), 3}}, 1};
    return f;
}

constexpr Faces GhostFaces() {
    Faces f{};
    f[kStrike] = {{{6, 0}, {2, 0}, {1, 0}}, 3};  // mouth, brow, eyes
    f[kWince] = {{{2, 0}}, 1};
    f[kThrown] = {{{6, 0}, {2, 0}}, 2};
    f[kStun] = {{{1, 3}}, 1};
    f[kSeize] = {{{6, 0}}, 1};
    f[kGrip] = {{{6, 3}}, 1};
    f[kDeath] = {{{6, 3}, {2, 3}, {1, 3}}, 3};
    f[kTaunt] = {{{6, 0}}, 1};
    return f;
}

constexpr Faces CatFaces() {
    Faces f{};
    f[kBlink] = {{{1, 0}, {2, 0}}, 2};  // its two eyelid shapes
    return f;
}

constexpr Faces kNoFaces{};
constexpr Faces kPlayer0Faces = PlayerFaces(9, 10, 11);
constexpr Faces kPlayer1Faces = PlayerFaces(8, 9, 10);
constexpr Faces kPlayer2Faces = PlayerFaces(9, 10, 11);
constexpr Faces kGhostFaces = GhostFaces();
constexpr Faces kCatFaces = CatFaces();

struct Family {
    const Anime* rows;
    int row_count;
    int size;
    const Faces* faces;
    std::array<int16_t, 3> lacks;  // -1 for none
};

constexpr int kNone = -1;
// The flash is character 0's, crawling character 1's.
constexpr Family kPlayer0 = {kPlayer, int(std::size(kPlayer)), 178, &kPlayer0Faces, {158, kNone, kNone}};
constexpr Family kPlayer1 = {kPlayer, int(std::size(kPlayer)), 178, &kPlayer1Faces, {149, 152, kNone}};
constexpr Family kPlayer2 = {kPlayer, int(std::size(kPlayer)), 178, &kPlayer2Faces, {149, 152, 158}};
constexpr Family kComp0 = {kCompanion0, int(std::size(kCompanion0)), 44, &kNoFaces, {kNone, kNone, kNone}};
constexpr Family kComp1 = {kCompanion1, int(std::size(kCompanion1)), 18, &kNoFaces, {kNone, kNone, kNone}};
constexpr Family kCatBody = {kCat, int(std::size(kCat)), 30, &kCatFaces, {kNone, kNone, kNone}};
constexpr Family kComp0Cat = {kCompanion0Cat, int(std::size(kCompanion0Cat)), 2, &kNoFaces, {kNone, kNone, kNone}};
constexpr Family kTail = {kCatTail, int(std::size(kCatTail)), 34, &kNoFaces, {kNone, kNone, kNone}};
constexpr Family kGhosts = {kGhost, int(std::size(kGhost)), 32, &kGhostFaces, {kNone, kNone, kNone}};

// ---------------------------------------------------------------------------
// From the design to the codes.

// Counts the words it is given, and stores them when it has somewhere to.
struct Out {
    uint16_t* at = nullptr;
    size_t n = 0;
    constexpr void operator()(uint16_t w) {
        if (at != nullptr) at[n] = w;
        ++n;
    }
};

constexpr uint16_t StepCode(const Anime& a, int foot) { return CharCode((a.set_steps ? 2 : 0) + foot); }

constexpr void Emit(const Anime& a, const Faces& faces, Out& out) {
    const FaceShapes& face = faces[a.face];
    for (int i = 0; i < face.count; ++i) out(ShapeCode(face.plays[i].shape, face.plays[i].type));
    if (a.voice >= 0) out(CharCode(a.voice));
    const int lead = a.first, other = 1 - a.first;
    auto motions = [&](int from, int count) {
        for (int i = 0; i < count; ++i) out(MotionCode(a.motion + from + i));
    };
    auto flag = [&] {
        if (a.flag >= 0) out(FlagCode(a.flag));
    };
    switch (a.form) {
    case kHold:
    case kStruggle:
        out(uint16_t(kLoopStart + (a.form == kStruggle ? kStrugglePasses : 0)));
        motions(0, a.count);
        flag();
        out(kLoopEnd);
        break;
    case kGait:
    case kStride: {
        const int stride = a.count / 2;
        out(kLoopStart);
        motions(0, stride);
        out(FlagCode(0));
        out(StepCode(a, lead));
        motions(stride, stride);
        out(FlagCode(0));
        out(StepCode(a, other));
        out(kLoopEnd);
        break;
    }
    case kOnce:
        motions(0, a.count);
        flag();
        break;
    case kSteps:
        for (int i = 0; i < a.count; ++i) {
            motions(i, 1);
            out(StepCode(a, i % 2 == 0 ? lead : other));
        }
        flag();
        break;
    case kTurn:
        out(StepCode(a, lead));
        motions(0, a.count);
        out(StepCode(a, other));
        flag();
        break;
    }
    out(kEnd);
}

constexpr bool Lacks(const Family& f, int anime) {
    for (int16_t l : f.lacks)
        if (l == anime) return true;
    return false;
}

constexpr size_t WordCount(const Family& f) {
    Out out;
    for (int i = 0; i < f.row_count; ++i)
        if (!Lacks(f, f.rows[i].anime)) Emit(f.rows[i], *f.faces, out);
    return out.n;
}

// A family's scripts: every word, and where each anime's script starts
// (-1 for none).
template <size_t Words>
struct Scripts {
    std::array<uint16_t, Words> words{};
    std::array<int32_t, 178> at{};
};

template <const Family& F>
constexpr auto Generate() {
    Scripts<WordCount(F)> s;
    for (int32_t& a : s.at) a = -1;
    Out out{s.words.data()};
    for (int i = 0; i < F.row_count; ++i) {
        const Anime& a = F.rows[i];
        if (Lacks(F, a.anime)) continue;
        s.at[size_t(a.anime)] = int32_t(out.n);
        Emit(a, *F.faces, out);
    }
    return s;
}

template <const auto& S, size_t N>
constexpr std::array<const uint16_t*, N> References() {
    std::array<const uint16_t*, N> r{};
    for (size_t i = 0; i < N; ++i) r[i] = S.at[i] < 0 ? nullptr : S.words.data() + S.at[i];
    return r;
}

// The design's own checks: each anime once and inside its table, motions
// the anime-code format can name, faces the family has.
constexpr bool WellFormed(const Family& f) {
    bool seen[178] = {};
    for (int i = 0; i < f.row_count; ++i) {
        const Anime& a = f.rows[i];
        if (a.anime < 0 || a.anime >= f.size || seen[a.anime]) return false;
        seen[a.anime] = true;
        if (a.motion < 0 || a.count < 1 || a.motion + a.count > 0x200) return false;
        if (a.form == kGait && a.count != 4) return false;
        if (a.form == kStride && a.count != 2) return false;
        if (a.face != kNoFace && (*f.faces)[a.face].count == 0) return false;
    }
    return true;
}
static_assert(WellFormed(kPlayer0) && WellFormed(kPlayer1) && WellFormed(kPlayer2));
static_assert(WellFormed(kComp0) && WellFormed(kComp1) && WellFormed(kComp0Cat));
static_assert(WellFormed(kCatBody) && WellFormed(kTail) && WellFormed(kGhosts));

constexpr auto kScripts0 = Generate<kPlayer0>();
constexpr auto kScripts1 = Generate<kPlayer1>();
constexpr auto kScripts2 = Generate<kPlayer2>();
constexpr auto kScripts3 = Generate<kComp0>();
constexpr auto kScripts4 = Generate<kComp1>();
constexpr auto kScripts5 = Generate<kCatBody>();
constexpr auto kScripts6 = Generate<kComp0Cat>();
constexpr auto kScripts7 = Generate<kTail>();
constexpr auto kScriptsGhost = Generate<kGhosts>();

template <const auto& S>
constexpr bool ScriptIs(int anime, std::initializer_list<uint16_t> codes) {
    if (S.at[size_t(anime)] < 0) return false;
    size_t i = size_t(S.at[size_t(anime)]);
    for (uint16_t c : codes)
        if (i >= S.words.size() || S.words[i++] != c) return false;
    return true;
}
// The rows the game's own tables show.
static_assert(ScriptIs<kScripts0>(0, {0x0220, 0x0800, 0x0001, 0x0000}));
static_assert(ScriptIs<kScripts0>(6, {0x0220, 0x0807, 0x0808, 0x2800, 0x1800, 0x0809, 0x080A, 0x2800, 0x1801,
                                      0x0001, 0x0000}));
static_assert(ScriptIs<kScriptsGhost>(5, {0x1260, 0x1220, 0x1210, 0x0804, 0x0805, 0x0000}));

constexpr auto scr_tbl_0 = References<kScripts0, 178>();
constexpr auto scr_tbl_1 = References<kScripts1, 178>();
constexpr auto scr_tbl_2 = References<kScripts2, 178>();
constexpr auto scr_tbl_3 = References<kScripts3, 44>();
constexpr auto scr_tbl_4 = References<kScripts4, 18>();
constexpr auto scr_tbl_5 = References<kScripts5, 30>();
constexpr auto scr_tbl_6 = References<kScripts6, 2>();
constexpr auto scr_tbl_7 = References<kScripts7, 34>();
// Every ghost motion set shares the layout; the last table holds its
// first 26 animes.
constexpr auto scr_tbl_ghost = References<kScriptsGhost, 32>();

}  // namespace CharScrDesign

namespace CharScrDesign {

constexpr std::array<CHAR_SCR_TBL, CHAR_SCR_TBL_NUM> Tables() {
    std::array<CHAR_SCR_TBL, CHAR_SCR_TBL_NUM> t{};
    t[0] = {scr_tbl_0.data(), 178};
    t[1] = {scr_tbl_1.data(), 178};
    t[2] = {scr_tbl_2.data(), 178};
    t[3] = {scr_tbl_3.data(), 44};
    t[4] = {scr_tbl_4.data(), 18};
    t[5] = {scr_tbl_5.data(), 30};
    t[6] = {scr_tbl_6.data(), 2};
    t[7] = {scr_tbl_7.data(), 34};
    for (int n = 8; n < CHAR_SCR_TBL_NUM - 1; ++n) t[size_t(n)] = {scr_tbl_ghost.data(), 32};
    t[CHAR_SCR_TBL_NUM - 1] = {scr_tbl_ghost.data(), 26};
    return t;
}
constexpr auto kTables = Tables();

}  // namespace CharScrDesign

const CHAR_SCR_TBL char_scr_tbl[CHAR_SCR_TBL_NUM] = {
    CharScrDesign::kTables[0],  CharScrDesign::kTables[1],  CharScrDesign::kTables[2],  CharScrDesign::kTables[3],
    CharScrDesign::kTables[4],  CharScrDesign::kTables[5],  CharScrDesign::kTables[6],  CharScrDesign::kTables[7],
    CharScrDesign::kTables[8],  CharScrDesign::kTables[9],  CharScrDesign::kTables[10], CharScrDesign::kTables[11],
    CharScrDesign::kTables[12], CharScrDesign::kTables[13], CharScrDesign::kTables[14], CharScrDesign::kTables[15],
    CharScrDesign::kTables[16], CharScrDesign::kTables[17], CharScrDesign::kTables[18], CharScrDesign::kTables[19],
    CharScrDesign::kTables[20], CharScrDesign::kTables[21], CharScrDesign::kTables[22], CharScrDesign::kTables[23],
    CharScrDesign::kTables[24], CharScrDesign::kTables[25], CharScrDesign::kTables[26], CharScrDesign::kTables[27],
    CharScrDesign::kTables[28], CharScrDesign::kTables[29], CharScrDesign::kTables[30], CharScrDesign::kTables[31],
    CharScrDesign::kTables[32],
};

int CharScrMotionNum(int table) {
    if (table < 0) return 0;
    const CHAR_SCR_TBL& t = char_scr_tbl[table < CHAR_SCR_TBL_NUM ? table : CHAR_SCR_TBL_NUM - 1];
    int num = 0;
    for (int a = 0; a < t.count; ++a)
        for (const uint16_t* w = t.scripts[a]; w != nullptr && *w != 0; ++w)
            if ((*w & 0xF800) == 0x0800 && ((*w >> 9) & 3) == 0 && (*w & 0x1FF) + 1 > num) num = (*w & 0x1FF) + 1;
    return num;
}
