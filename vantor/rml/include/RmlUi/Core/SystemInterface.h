// Time, logging, clipboard and on-screen keyboard services the application
// supplies. Every operation has a usable default.
#pragma once

#include "Log.h"
#include "Types.h"

namespace Rml {

class SystemInterface {
public:
    virtual ~SystemInterface();
    virtual double GetElapsedTime();
    virtual int TranslateString(String& translated, const String& input);
    // Joins a path found in a document or style sheet to the path of that file.
    virtual void JoinPath(String& translated_path, const String& document_path, const String& path);
    virtual bool LogMessage(Log::Type type, const String& message);
    virtual void SetMouseCursor(const String& cursor_name);
    virtual void SetClipboardText(const String& text);
    virtual void GetClipboardText(String& text);
    virtual void ActivateKeyboard(Vector2f caret_position, float line_height);
    virtual void DeactivateKeyboard();
};

}  // namespace Rml
