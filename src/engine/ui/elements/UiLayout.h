#pragma once

#include "engine/core/Geometry.h"

namespace Engine::Ui {

class Element;
struct ComputedStyle;

/// Lays out a tree: styles from the sheets, then sizes and places, in screen pixels from the top left.
///
/// Children of an element stand in a column or a row within its padding, each with its margins; they take
/// their own size, or what they need, stretch across unless told otherwise, and share what is left along
/// the line by their grow factors. Absolute children are placed by their offsets within the padding box.
/// A scroll view lets its children run on along its direction and moves them back by its offset. Main
/// thread only.
class UiLayout {
public:
    /// `scale` is screen pixels per layout unit.
    static void Run(Element& root, const Rect& area, float scale);

private:
    static void ComputeStyles(Element& element, const ComputedStyle* parent, float scale);
    static Vec2 Measure(const Element& element);
    static void Arrange(Element& element, const Rect& area, const Rect& clip);
    static void Hide(Element& element);
};

} // namespace Engine::Ui
