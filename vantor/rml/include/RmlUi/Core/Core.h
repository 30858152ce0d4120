// Start-up and shut-down of the layer, its three application interfaces,
// font faces and contexts.
#pragma once

#include "StyleTypes.h"
#include "Types.h"

namespace Rml {

class SystemInterface;
class FileInterface;
class RenderInterface;

bool Initialise();
// Destroys every context with its documents and releases fonts and textures.
void Shutdown();

void SetSystemInterface(SystemInterface* system_interface);
SystemInterface* GetSystemInterface();
void SetFileInterface(FileInterface* file_interface);
FileInterface* GetFileInterface();
void SetRenderInterface(RenderInterface* render_interface);
RenderInterface* GetRenderInterface();

Context* CreateContext(const String& name, Vector2i dimensions);
bool RemoveContext(const String& name);
Context* GetContext(const String& name);
int GetNumContexts();

// Loads a face through the file interface. Family, style and (with Auto)
// weight come from the file; fallback faces supply glyphs other faces lack.
bool LoadFontFace(const String& file_path, bool fallback_face = false,
                  Style::FontWeight weight = Style::FontWeight::Auto);

}  // namespace Rml
