// The port's options menu, a document of the menu host. The host starts it,
// steps it once a frame and ends it with itself. Game thread only.
#pragma once

namespace Rml {
class Context;
}

namespace VantorRmlOptions {

// Loads the menu's document into the context; false when it cannot, and the
// menu then never opens.
bool Init(Rml::Context* context);
void Frame();
void Shutdown();

}  // namespace VantorRmlOptions
