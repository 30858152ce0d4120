// Event kinds and the dispatcher: capture from the root down to the
// target's parent, the target, then the bubble back up.
#include <algorithm>

#include "internal.h"

namespace Rml::Detail {
namespace {

struct Spec {
    EventId id;
    const char* name;
    bool interruptible;
    bool bubbles;
};

// Dispatch and EventNameFromId index this table by numeric id, so entries must stay in the order
// of the EventId values. The assert below checks only the count; two swapped entries would still
// compile.
constexpr Spec kSpecs[] = {
    {EventId::Invalid, "invalid", false, false},     {EventId::Mousedown, "mousedown", true, true},
    {EventId::Mousescroll, "mousescroll", true, true}, {EventId::Mouseover, "mouseover", true, true},
    {EventId::Mouseout, "mouseout", true, true},     {EventId::Focus, "focus", false, false},
    {EventId::Blur, "blur", false, false},           {EventId::Keydown, "keydown", true, true},
    {EventId::Keyup, "keyup", true, true},           {EventId::Textinput, "textinput", true, true},
    {EventId::Mouseup, "mouseup", true, true},       {EventId::Click, "click", true, true},
    {EventId::Dblclick, "dblclick", true, true},     {EventId::Load, "load", false, false},
    {EventId::Unload, "unload", false, false},       {EventId::Show, "show", false, false},
    {EventId::Hide, "hide", false, false},           {EventId::Mousemove, "mousemove", true, true},
};
static_assert(std::size(kSpecs) == size_t(EventId::NumDefinedIds));

// A name's position here determines its custom id, so names are appended and never removed or
// reordered.
StringList& CustomNames() {
    static StringList names;
    return names;
}

void Call(Element* e, Event& event, EventPhase phase) {
    event.SetPhase(phase);
    event.SetCurrentElement(e);
    // Listeners may add or remove listeners while they run: work on a copy
    // and skip those removed meanwhile.
    const Vector<ListenerEntry> listeners = e->Data().listeners;
    for (const ListenerEntry& l : listeners) {
        if (l.id != event.GetId()) continue;
        // These two tests split listeners between the way down and the way up; at the target both
        // kinds run, in list order.
        if (phase == EventPhase::Capture && !l.capture) continue;
        if (phase == EventPhase::Bubble && l.capture) continue;
        // Looked up again for each listener, since the previous one may have changed the list; the
        // stored pointer is used only if its entry is still there.
        const auto& now = e->Data().listeners;
        if (std::none_of(now.begin(), now.end(), [&](const ListenerEntry& x) {
                return x.id == l.id && x.listener == l.listener && x.capture == l.capture;
            }))
            continue;
        l.listener->ProcessEvent(event);
        if (!event.IsImmediatePropagating()) return;
    }
}

}  // namespace

// Built-in names win; an unknown name is registered on first use. The first gets FirstCustomId,
// the second FirstCustomId + 1, and asking again gives the same id. Once the custom range is full,
// new names give Invalid, which Dispatch ignores.
EventId EventIdFromName(const String& name) {
    for (const Spec& s : kSpecs)
        if (name == s.name) return s.id;
    StringList& custom = CustomNames();
    auto it = std::find(custom.begin(), custom.end(), name);
    if (it == custom.end()) {
        if (custom.size() >= size_t(EventId::MaxNumIds) - size_t(EventId::FirstCustomId)) return EventId::Invalid;
        custom.push_back(name);
        it = custom.end() - 1;
    }
    return EventId(size_t(EventId::FirstCustomId) + size_t(it - custom.begin()));
}

const String& EventNameFromId(EventId id) {
    static const String kInvalid = "invalid";
    static StringList names = [] {
        StringList n;
        for (const Spec& s : kSpecs) n.push_back(s.name);
        return n;
    }();
    if (size_t(id) < names.size()) return names[size_t(id)];
    // For an id below FirstCustomId that the table lacks, the unsigned subtraction wraps to a huge
    // number, so the size test fails and "invalid" is returned.
    const size_t custom = size_t(id) - size_t(EventId::FirstCustomId);
    return custom < CustomNames().size() ? CustomNames()[custom] : kInvalid;
}

bool Dispatch(Element* target, EventId id, const String& type, const Dictionary& parameters) {
    if (!target || id == EventId::Invalid) return true;
    // Custom ids have no table entry and keep these defaults.
    bool interruptible = true, bubbles = true;
    if (size_t(id) < std::size(kSpecs)) {
        interruptible = kSpecs[size_t(id)].interruptible;
        bubbles = kSpecs[size_t(id)].bubbles;
    }
    Vector<Element*> path;
    // The route is fixed before any listener runs, so reparenting during dispatch does not change
    // it. The target is path[0], the root comes last.
    for (Element* e = target; e; e = e->Data().parent) path.push_back(e);
    Context* context = target->GetContext();
    bool was_dispatching = false;
    if (context) {
        // Saved and restored rather than cleared, so a nested dispatch leaves the flag set for the
        // outer one.
        was_dispatching = context->Data().dispatching;
        context->Data().dispatching = true;
    }
    Event event(target, id, type, parameters, interruptible);
    // With three entries i takes 2, then 1, which leaves out the target at 0.
    for (size_t i = path.size(); i-- > 1 && event.IsPropagating();) Call(path[i], event, EventPhase::Capture);
    if (event.IsPropagating()) Call(target, event, EventPhase::Target);
    if (bubbles)
        for (size_t i = 1; i < path.size() && event.IsPropagating(); ++i) Call(path[i], event, EventPhase::Bubble);
    if (context) context->Data().dispatching = was_dispatching;
    return event.IsPropagating();
}

}  // namespace Rml::Detail
