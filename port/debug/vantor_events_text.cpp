// Texts of an event's condition blocks and programs for the event browser,
// and the live verdicts of its conditions through the game's own judges.
#include <algorithm>

#include "game/ingame/ev_open.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/map_rectangle.h"
#include "game/player/plyr_wrk.h"
#include "port/debug/vantor_events_internal.h"

namespace VantorEvents {

namespace {

// Gate for the three public functions that take an event number. Where it is false they return an
// empty result, so an empty description means the event cannot be described; an event without
// programs reads "no programs".
bool Describable(int event) { return GetCatalogue() != nullptr && event >= 0 && event < kEventCount; }

// The texts are appended to the text being built, piece by piece: a long
// program's text would otherwise be copied through a temporary for every
// command and every argument.

// "[" + the arguments in decimal joined by ", " + "]".
void PutArgList(std::string& out, const int32_t* a, int n) {
    out += '[';
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += ", ";
        AppendFormat(out, "%d", a[i]);
    }
    out += ']';
}

// State changes and area changes get readable arguments, the others a plain list, or no brackets
// if nothing was decoded. A state command with the arguments 5 and 12 ends in "(ev12 done)".
void PutCommandText(std::string& out, const Op& op) {
    int32_t a[8];
    const int n = OpArgs(op, a);
    out += OpName(op.opcode);
    if (op.opcode == kOpSetState) {
        AppendFormat(out, "(ev%d %s)", a[1], StateName(a[0]));
    } else if (op.opcode == kOpAreaChange) {
        out += '(';
        out += AreaText(a[0]);
        AppendFormat(out, ", mh %d)", a[1]);
    } else if (n > 0) {
        PutArgList(out, a, n);
    }
    Cond inline_cond;
    if (InlineCond(op, &inline_cond)) {
        out += " (";
        out += CondText(inline_cond);
        out += ')';
    }
}

// The runs of equal commands: " " + their names (with " x<run>") joined by
// ", "; nothing for no commands.
void PutBrief(std::string& out, const std::vector<Op>& ops) {
    // Only neighbours with the same opcode are merged, whatever their arguments. The commands A,
    // A, B, A give " A x2, B, A".
    for (size_t i = 0; i < ops.size();) {
        size_t run = 1;
        while (i + run < ops.size() && ops[i + run].opcode == ops[i].opcode) ++run;
        out += i == 0 ? " " : ", ";
        out += OpName(ops[i].opcode);
        if (run > 1) AppendFormat(out, " x%d", int(run));
        i += run;
    }
}

// A line for each command, indented by its depth.
void PutDetailed(std::string& out, const std::vector<Op>& ops) {
    int depth = 1;
    for (const Op& op : ops) {
        // Commands from ELSE to END IF step back one level so that they line up with their IF.
        // This relies on those opcodes being numbered without a gap.
        const int back = op.opcode >= kOpElse && op.opcode <= kOpEndIf ? 1 : 0;
        out += '\n';
        // An IF at the top is indented by 2, its body by 4 and its END IF by 2 again. The lower
        // limit keeps a surplus END IF from producing a negative width.
        out.append(size_t(2 * std::max(1, depth - back)), ' ');
        PutCommandText(out, op);
        // The depth changes after the line is written, so an IF still stands at the outer level.
        if (op.opcode == kOpIf) ++depth;
        if (op.opcode == kOpEndIf) --depth;
    }
}

// Returns 1 for met, 0 for not met and -1 for a condition that is not judged here.
int Verdict(const Cond& c, int event, const PLYR_WRK& player) {
    int32_t a[8];
    switch (c.code) {
    case kCondAreaIn:
    case kCondAreaInDef:
    case kCondAreaOut:
    case kCondAreaOutDef: {
        CondArgs(c, a);
        // Rect conditions are tested directly against the player's position and floor, without
        // going through the game's judge.
        const int in = MrecIsInEvent(player.pos, a[2], player.floor) ? 1 : 0;
        // Relies on both "in" codes being numbered below both "out" codes; the "out" result is
        // simply the reverse.
        return c.code <= kCondAreaInDef ? in : 1 - in;
    }
    // Only the codes listed here are passed to the game's judge. A code added to the game's table
    // stays at -1 until it is listed.
    case 4: case 5: case 6: case 7: case 8:
    case 13: case 14: case 15:
    case 25: case 26: case 27:
    case 35: case 37:
    case 40: case 41: case 42:
    case 49: case 64:
        return EvCondCallJudge(uint8_t(c.code), event, c.data) == 1 ? 1 : 0;
    default: return -1;
    }
}

}  // namespace

// Unlike Summarise, this keeps each condition's name from the table and shows its arguments. Codes
// without a case of their own fall back to the plain argument list.
std::string CondText(const Cond& cond) {
    int32_t a[8];
    const int n = CondArgs(cond, a);
    std::string text = CondName(cond.code);
    switch (cond.code) {
    case kCondAreaIn:
    case kCondAreaInDef:
    case kCondAreaOut:
    case kCondAreaOutDef: {
        // Filled from the rect alone, so that PlaceText can add the area the rect belongs to.
        Place p;
        p.rect = a[2];
        p.area = RectGroupArea(a[2]);
        return text + "(" + PlaceText(p) + ")";
    }
    case kCondRoomIn:
    case kCondRoomOut: return text + "(" + AreaText(a[0]) + ")";
    case kCondRot: return text + Format("(facing %d +- %d)", a[0], a[1]);
    case kCondEvState:
    case kCondEvNotState: return text + Format("(ev%d %s)", a[1], StateName(a[0]));
    case kCondNowChapter:
    case kCondNotNowChapter: {
        const char* how = a[1] == 8 ? ">=" : a[1] == 9 ? "<=" : "==";
        return text + Format("(%s %s)", how, a[0] >= 0 && a[0] <= 14 ? kChapterNames[a[0]] : "chapter ?");
    }
    case kCondGameWorld: return text + (a[0] == 0 ? "(dream)" : "(real world)");
    case kCondDayFlag: return text + (a[0] == 0 ? "(day side)" : "(night side)");
    default:
        if (n > 0) PutArgList(text, a, n);
        return text;
    }
}

// Conditions in a group are joined by "and", and each further group starts a new line with "or".
// An event without conditions still gives one line, as ParseConds returns one empty group for it.
std::string DescribeConditions(int event, int kind) {
    if (!Describable(event)) return std::string();
    std::string out;
    bool first = true;
    for (const Group& group : ParseConds(Stream(kind, event))) {
        std::string line;
        for (const Cond& c : group) {
            const std::string text = CondText(c);
            if (text.empty()) continue;
            if (!line.empty()) line += " and ";
            line += text;
        }
        if (!first) out += "\n  or ";
        out += line.empty() ? "nothing (at once)" : line;
        first = false;
    }
    return out;
}

// Lists the programs in the order init, main, end. The brief form keeps each on one line, while
// the detailed one puts every command on its own line below the label.
std::string DescribePrograms(int event, bool detailed) {
    if (!Describable(event)) return std::string();
    static const struct {
        int kind;
        const char* label;
    } kPrograms[3] = {{kInit, "init"}, {kMain, "main"}, {kEnd, "end"}};
    std::string out;
    for (const auto& program : kPrograms) {
        const std::vector<Op> ops = ParseProgram(Stream(program.kind, event));
        if (ops.empty()) continue;  // an empty block
        if (!out.empty()) out += '\n';
        out += program.label;
        out += ':';
        if (detailed)
            PutDetailed(out, ops);
        else
            PutBrief(out, ops);
    }
    return out.empty() ? "no programs" : out;
}

// The result has the shape of ParseConds: one inner list for each group, in file order, including
// empty ones.
std::vector<std::vector<LiveCond>> JudgeConditions(int event, int kind) {
    std::vector<std::vector<LiveCond>> judged;
    if (!Describable(event)) return judged;
    // Outside the game there is no player to judge against. The texts are still filled in and
    // every verdict is -1.
    const PLYR_WRK* player = Vantor_WarpInGame() ? ingame_wrk.plyr : nullptr;
    for (const Group& group : ParseConds(Stream(kind, event))) {
        // The reference stays valid because the outer list grows only at the start of the next
        // pass.
        std::vector<LiveCond>& out = judged.emplace_back();
        for (const Cond& c : group) {
            LiveCond live;
            live.text = CondText(c);
            live.verdict = player != nullptr ? Verdict(c, event, *player) : -1;
            out.push_back(std::move(live));
        }
    }
    return judged;
}

}  // namespace VantorEvents
