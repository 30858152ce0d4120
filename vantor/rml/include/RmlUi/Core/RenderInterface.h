// Drawing supplied by the application. Geometry is compiled once and drawn
// with a translation; colours are alpha-premultiplied; texture handle 0 means
// no texture. Scissor rectangles are in context pixels.
#pragma once

#include "Types.h"

namespace Rml {

class RenderInterface {
public:
    virtual ~RenderInterface();
    virtual CompiledGeometryHandle CompileGeometry(Span<const Vertex> vertices, Span<const int> indices) = 0;
    virtual void RenderGeometry(CompiledGeometryHandle geometry, Vector2f translation, TextureHandle texture) = 0;
    virtual void ReleaseGeometry(CompiledGeometryHandle geometry) = 0;
    virtual TextureHandle LoadTexture(Vector2i& texture_dimensions, const String& source) = 0;
    virtual TextureHandle GenerateTexture(Span<const byte> source, Vector2i source_dimensions) = 0;
    virtual void ReleaseTexture(TextureHandle texture) = 0;
    virtual void EnableScissorRegion(bool enable) = 0;
    virtual void SetScissorRegion(Rectanglei region) = 0;
    // Null means the identity.
    virtual void SetTransform(const Matrix4f* transform);
};

}  // namespace Rml
