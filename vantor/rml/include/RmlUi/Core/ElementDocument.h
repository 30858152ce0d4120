// A loaded document: the body element, with its style sheets, title and
// visibility within its context.
#pragma once

#include "Element.h"

namespace Rml {

enum class ModalFlag { None, Modal, Keep };
enum class FocusFlag { None, Document, Keep, Auto };

class ElementDocument : public Element {
public:
    ElementDocument();
    ~ElementDocument() override;

    const String& GetTitle() const;
    void SetTitle(const String& title);
    const String& GetSourceURL() const;

    // Makes the document visible and pulls it to the front; a modal document
    // keeps focus from moving to any other document.
    void Show(ModalFlag modal_flag = ModalFlag::None, FocusFlag focus_flag = FocusFlag::Auto);
    void Hide();
    // Unloads the document; it is destroyed at the context's next Update.
    void Close();
    bool IsModal() const;
    void PullToFront();
    void PushToBack();
};

}  // namespace Rml
