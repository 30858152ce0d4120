// The CSS box of a laid-out element: content size plus padding, border and
// margin edges.
#pragma once

#include "Types.h"

namespace Rml {

enum class BoxArea { Margin = 0, Border = 1, Padding = 2, Content = 3, Auto = 4 };
enum class BoxEdge { Top = 0, Right = 1, Bottom = 2, Left = 3 };

class Box {
public:
    Box() = default;
    explicit Box(Vector2f content) : content_(content) {}

    // Size of the content area grown by every edge outside the given area.
    Vector2f GetSize(BoxArea area = BoxArea::Content) const;
    // Top-left of the given area relative to the top-left of the border area.
    Vector2f GetPosition(BoxArea area = BoxArea::Content) const;
    float GetEdge(BoxArea area, BoxEdge edge) const;
    // Sum of the edges from the given area out to the margin.
    float GetCumulativeEdge(BoxArea area, BoxEdge edge) const;
    void SetContent(Vector2f content) { content_ = content; }
    void SetEdge(BoxArea area, BoxEdge edge, float size);
    bool operator==(const Box&) const = default;

private:
    Vector2f content_;
    float edges_[3][4] = {};  // margin, border, padding x top, right, bottom, left
};

}  // namespace Rml
