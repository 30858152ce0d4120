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

bool Describable(int event) { return GetCatalogue() != nullptr && event >= 0 && event < kEventCount; }

std::string ArgList(const int32_t* a, int n) {
    std::string list;
    for (int i = 0; i < n; ++i) Append(list, Format("%d", a[i]));
    return "[" + list + "]";
}

std::string CommandText(const Op& op) {
    int32_t a[8];
    const int n = OpArgs(op, a);
    std::string text = OpName(op.opcode);
    if (op.opcode == kOpSetState) {
        text += Format("(ev%d %s)", a[1], StateName(a[0]));
    } else if (op.opcode == kOpAreaChange) {
        text += "(" + AreaText(a[0]) + Format(", mh %d)", a[1]);
    } else if (n > 0) {
        text += ArgList(a, n);
    }
    Cond inline_cond;
    if (InlineCond(op, &inline_cond)) text += " (" + CondText(inline_cond) + ")";
    return text;
}

std::string Brief(const std::vector<Op>& ops) {
    std::string list;
    for (size_t i = 0; i < ops.size();) {
        size_t run = 1;
        while (i + run < ops.size() && ops[i + run].opcode == ops[i].opcode) ++run;
        std::string item = OpName(ops[i].opcode);
        if (run > 1) item += Format(" x%d", int(run));
        Append(list, item);
        i += run;
    }
    return list.empty() ? std::string() : " " + list;
}

std::string Detailed(const std::vector<Op>& ops) {
    std::string block;
    int depth = 1;
    for (const Op& op : ops) {
        const int back = op.opcode >= kOpElse && op.opcode <= kOpEndIf ? 1 : 0;
        block += "\n" + std::string(size_t(2 * std::max(1, depth - back)), ' ') + CommandText(op);
        if (op.opcode == kOpIf) ++depth;
        if (op.opcode == kOpEndIf) --depth;
    }
    return block;
}

int Verdict(const Cond& c, int event, const PLYR_WRK& player) {
    int32_t a[8];
    switch (c.code) {
    case kCondAreaIn:
    case kCondAreaInDef:
    case kCondAreaOut:
    case kCondAreaOutDef: {
        CondArgs(c, a);
        const int in = MrecIsInEvent(player.pos, a[2], player.floor) ? 1 : 0;
        return c.code <= kCondAreaInDef ? in : 1 - in;
    }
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

std::string CondText(const Cond& cond) {
    int32_t a[8];
    const int n = CondArgs(cond, a);
    std::string text = CondName(cond.code);
    switch (cond.code) {
    case kCondAreaIn:
    case kCondAreaInDef:
    case kCondAreaOut:
    case kCondAreaOutDef: {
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
    default: return n == 0 ? text : text + ArgList(a, n);
    }
}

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

std::string DescribePrograms(int event, bool detailed) {
    if (!Describable(event)) return std::string();
    static const struct {
        int kind;
        const char* label;
    } kPrograms[3] = {{kInit, "init"}, {kMain, "main"}, {kEnd, "end"}};
    std::string out;
    for (const auto& program : kPrograms) {
        const std::vector<Op> ops = ParseProgram(Stream(program.kind, event));
        const std::string block = detailed ? Detailed(ops) : Brief(ops);
        if (block.empty()) continue;
        if (!out.empty()) out += "\n";
        out += std::string(program.label) + ":" + block;
    }
    return out.empty() ? "no programs" : out;
}

std::vector<std::vector<LiveCond>> JudgeConditions(int event, int kind) {
    std::vector<std::vector<LiveCond>> judged;
    if (!Describable(event)) return judged;
    const PLYR_WRK* player = Vantor_WarpInGame() ? ingame_wrk.plyr : nullptr;
    for (const Group& group : ParseConds(Stream(kind, event))) {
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
