#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <string_view>

namespace Engine::Ui {

class Element;

/// A tree of elements written as XML, from which any number of copies are made.
///
///     <markup>
///       <Element name="m_bg" class="column" style="padding: 8">
///         <Label text="Title"/>
///         <Button name="m_ok" text="OK"/>
///       </Element>
///     </markup>
///
/// An XML element names the kind (`Element`, `Label`, `Button`, `Toggle`, `TextField`, `GroupBox`,
/// `ScrollView`); the attributes are `name`, `class` (blank-separated), `style` (as in a style sheet's
/// braces), `picking` (`ignore`), `text` (labels and buttons), `label` and `value` (toggles and text
/// fields), `title` (group boxes), and `horizontal-scroller` and `vertical-scroller` (`hidden`) for scroll
/// views. Main thread only.
class Markup final : public AssetObject {
public:
    static constexpr std::string_view Extension = ".markup";

    /// Throws `InvalidDataError` for malformed XML, an unknown kind or attribute, or a bad value.
    static Handle<Markup> Parse(std::string_view text);

    /// Appends copies of the top-level elements to `parent`.
    void CloneInto(Element& parent) const;

    /// A plain element holding copies of the top-level elements.
    std::shared_ptr<Element> Instantiate() const;

private:
    std::shared_ptr<Element> m_Tree; // A plain element over the top-level ones.
};

} // namespace Engine::Ui
