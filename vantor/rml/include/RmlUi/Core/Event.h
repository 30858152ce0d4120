// Events and their listeners. An event runs a capture phase from the root
// down to the target's parent, a target phase on the target and, when its
// kind bubbles, a bubble phase back up to the root.
#pragma once

#include "Types.h"
#include "Variant.h"

namespace Rml {

enum class EventId : uint16_t {
    Invalid = 0,
    Mousedown,
    Mousescroll,
    Mouseover,
    Mouseout,
    Focus,
    Blur,
    Keydown,
    Keyup,
    Textinput,
    Mouseup,
    Click,
    Dblclick,
    Load,
    Unload,
    Show,
    Hide,
    Mousemove,
    NumDefinedIds,
    FirstCustomId = NumDefinedIds,
    MaxNumIds = 0xFFFF
};

enum class EventPhase { None = 0, Capture = 1, Target = 2, Bubble = 4 };

class Event {
public:
    Event(Element* target, EventId id, const String& type, const Dictionary& parameters, bool interruptible);
    virtual ~Event();

    EventPhase GetPhase() const { return phase_; }
    Element* GetCurrentElement() const { return current_; }
    Element* GetTargetElement() const { return target_; }
    const String& GetType() const { return type_; }
    EventId GetId() const { return id_; }
    bool operator==(EventId id) const { return id_ == id; }

    // Stops the event after the listeners of the current element have run.
    void StopPropagation();
    // Stops the event at once: no further listener runs.
    void StopImmediatePropagation();
    bool IsPropagating() const { return propagating_; }
    bool IsImmediatePropagating() const { return immediate_propagating_; }
    bool IsInterruptible() const { return interruptible_; }

    template <typename T>
    T GetParameter(const String& key, const T& default_value) const {
        const auto it = parameters_.find(key);
        return it == parameters_.end() ? default_value : it->second.Get<T>(default_value);
    }
    const Dictionary& GetParameters() const { return parameters_; }

    // Layer-internal: the dispatcher moves the event through its phases.
    void SetPhase(EventPhase phase) { phase_ = phase; }
    void SetCurrentElement(Element* element) { current_ = element; }

private:
    Element* target_;
    Element* current_ = nullptr;
    EventId id_;
    String type_;
    Dictionary parameters_;
    EventPhase phase_ = EventPhase::None;
    bool interruptible_;
    bool propagating_ = true;
    bool immediate_propagating_ = true;
};

class EventListener {
public:
    virtual ~EventListener();
    virtual void ProcessEvent(Event& event) = 0;
    virtual void OnAttach(Element* /*element*/) {}
    virtual void OnDetach(Element* /*element*/) {}
};

}  // namespace Rml
