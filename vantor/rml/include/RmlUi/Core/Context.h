// A set of documents sharing dimensions, a pixel ratio, input and focus.
#pragma once

#include "ElementDocument.h"
#include "Input.h"
#include "Types.h"

namespace Rml {

class RenderInterface;
namespace Detail {
struct ContextData;
}

class Context {
public:
    Context(const String& name, RenderInterface* render_interface);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const String& GetName() const;
    void SetDimensions(Vector2i dimensions);
    Vector2i GetDimensions() const;
    // Scale of the dp unit.
    void SetDensityIndependentPixelRatio(float ratio);
    float GetDensityIndependentPixelRatio() const;

    // Loads a document through the file interface; null (with a log line)
    // when it cannot be read or is malformed. New documents are hidden.
    ElementDocument* LoadDocument(const String& document_path);
    ElementDocument* LoadDocumentFromMemory(const String& rml, const String& source_url = "[from memory]");
    void UnloadDocument(ElementDocument* document);
    void UnloadAllDocuments();
    int GetNumDocuments() const;
    ElementDocument* GetDocument(int index) const;
    ElementDocument* GetDocument(const String& id) const;

    // Applies style changes and lays the documents out.
    bool Update();
    // Draws the visible documents through the render interface.
    bool Render();

    Element* GetRootElement() const;
    Element* GetFocusElement() const;
    Element* GetHoverElement() const;
    Element* GetElementAtPoint(Vector2f point) const;
    bool IsMouseInteracting() const;

    // Each returns false when the event was consumed.
    bool ProcessKeyDown(Input::KeyIdentifier key_identifier, int key_modifier_state);
    bool ProcessKeyUp(Input::KeyIdentifier key_identifier, int key_modifier_state);
    bool ProcessTextInput(const String& text);
    bool ProcessMouseMove(int x, int y, int key_modifier_state);
    bool ProcessMouseButtonDown(int button_index, int key_modifier_state);
    bool ProcessMouseButtonUp(int button_index, int key_modifier_state);
    bool ProcessMouseWheel(Vector2f wheel_delta, int key_modifier_state);
    bool ProcessMouseLeave();

    // Layer-internal state.
    Detail::ContextData& Data() const { return *d_; }

private:
    std::unique_ptr<Detail::ContextData> d_;
};

}  // namespace Rml
