/*
 * Keeps a tree of UI elements in which a parent shares ownership of its children and each child
 * points back with a plain pointer. `Insert` and `Detach` change both sides together, and the
 * other ways to add or remove one child go through them. `Clear` and the destructor reset the back
 * pointers themselves. Cloning copies a subtree, and painting draws one element from its computed
 * style.
 */
#include "engine/ui/elements/Element.h"

#include "base/Error.h"
#include "engine/ui/elements/UiPainter.h"

#include <algorithm>

namespace Engine::Ui {

Element::Element() = default;

Element::~Element() {
    // A child that is also held elsewhere outlives this element and must not keep a dangling
    // parent.
    for (const auto& child : m_Children)
        child->m_Parent = nullptr;
}

void Element::Add(std::shared_ptr<Element> child) {
    if (!child)
        throw Base::ArgumentNullError("child");
    // A child that is already here leaves its place first, so the end is one lower: with three
    // children, adding the first again inserts at 2.
    const int end = child->m_Parent == this ? ChildCount() - 1 : ChildCount();
    Insert(end, std::move(child));
}

void Element::Insert(int index, std::shared_ptr<Element> child) {
    if (!child)
        throw Base::ArgumentNullError("child");
    // Starts at this element, so it rejects both the element itself and its ancestors, which would
    // close the tree into a cycle.
    for (const Element* e = this; e; e = e->m_Parent)
        if (e == child.get())
            throw Base::ArgumentError("An element cannot hold itself or an ancestor.", "child");
    // The index counts positions after the child has left its old place. All checks come before
    // the first change, so a rejected call leaves the tree as it was.
    const int count = child->m_Parent == this ? ChildCount() - 1 : ChildCount();
    if (index < 0 || index > count)
        throw Base::OutOfRangeError("index");
    child->RemoveFromHierarchy();
    child->m_Parent = this;
    m_Children.insert(m_Children.begin() + index, std::move(child));
}

void Element::Detach(const Element& child) {
    const auto found = std::ranges::find_if(
        m_Children, [&](const std::shared_ptr<Element>& e) { return e.get() == &child; });
    if (found == m_Children.end())
        throw Base::ArgumentError("The element is not a child of this one.", "child");
    const std::shared_ptr<Element> keep = *found; // Alive until it is out of the list.
    m_Children.erase(found);
    keep->m_Parent = nullptr;
}

void Element::Remove(const Element& child) {
    Detach(child);
}

void Element::RemoveAt(int index) {
    Detach(*ChildAt(index));
}

void Element::RemoveFromHierarchy() {
    if (m_Parent)
        m_Parent->Detach(*this);
}

void Element::Clear() {
    // The list is emptied first, while the exchanged one keeps the children alive until the loop
    // ends.
    for (const auto& child : std::exchange(m_Children, {}))
        child->m_Parent = nullptr;
}

const std::shared_ptr<Element>& Element::ChildAt(int index) const {
    if (index < 0 || index >= ChildCount())
        throw Base::OutOfRangeError("index");
    // Refers to a slot in the list, so copy the pointer before changing the children.
    return m_Children[static_cast<std::size_t>(index)];
}

// Visits descendants depth first, each before its own children and without this element, until
// `visit` returns true. `visit` must not change a child list that is being walked.
void Element::Walk(const std::function<bool(const std::shared_ptr<Element>&)>& visit) const {
    for (const auto& child : m_Children) {
        if (visit(child))
            return;
        bool stop = false;
        // The inner walk returns nothing, so `stop` carries the result out and ends the outer
        // loops too.
        child->Walk([&](const std::shared_ptr<Element>& e) { return stop = visit(e); });
        if (stop)
            return;
    }
}

void Element::AddClass(std::string name) {
    if (!HasClass(name))
        m_Classes.push_back(std::move(name));
}

bool Element::HasClass(std::string_view name) const {
    return std::ranges::find(m_Classes, name) != m_Classes.end();
}

void Element::AddStyleSheet(Handle<StyleSheet> sheet) {
    if (!sheet)
        throw Base::ArgumentNullError("sheet");
    if (std::ranges::find(m_StyleSheets, sheet) == m_StyleSheets.end())
        m_StyleSheets.push_back(std::move(sheet));
}

void Element::RemoveStyleSheet(const Handle<StyleSheet>& sheet) {
    std::erase(m_StyleSheets, sheet);
}

Base::EventToken Element::OnClick(std::function<void(ClickEvent&)> handler, Propagation propagation) {
    return (propagation == Propagation::TrickleDown ? m_TrickleClick : m_BubbleClick).Add(std::move(handler));
}

void Element::RemoveClick(Base::EventToken token) {
    // The caller does not say in which phase the handler was added, so both lists are tried.
    m_TrickleClick.Remove(token);
    m_BubbleClick.Remove(token);
}

std::shared_ptr<Element> Element::Clone() const {
    std::shared_ptr<Element> copy = CloneSelf();
    for (const auto& child : m_Children)
        copy->Add(child->Clone());
    return copy;
}

std::shared_ptr<Element> Element::CloneSelf() const {
    auto copy = std::make_shared<Element>();
    CopyBaseInto(*copy);
    return copy;
}

// Leaves out the parent, the children and the click handlers: `Clone` adds copies of the children,
// and handlers must be added to the copy anew.
void Element::CopyBaseInto(Element& copy) const {
    copy.m_Name = m_Name;
    copy.m_Classes = m_Classes;
    copy.m_StyleSheets = m_StyleSheets;
    copy.m_OwnStyle = m_OwnStyle;
    copy.m_PointerMode = m_PointerMode;
}

void Element::Paint(UiPainter& painter) const {
    const ComputedStyle& style = m_Computed;
    // The background goes first, so that the border lies over its edge. Fully transparent parts
    // are skipped.
    if (style.background.a > 0)
        painter.FillRect(m_Area, style.background, style.radius);
    if (style.borderWidth > 0 && style.borderColor.a > 0)
        painter.StrokeRect(m_Area, style.borderColor, style.borderWidth, style.radius);
}

} // namespace Engine::Ui
