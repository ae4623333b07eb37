#pragma once

#include "base/Event.h"
#include "engine/core/Geometry.h"
#include "engine/ui/elements/Style.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine::Ui {

class StyleSheet;

/// Whether pointers pick an element. An ignored element lets the pointer through to what lies below, but its
/// children are still picked.
enum class PointerMode : std::uint8_t { Pick, Ignore };

/// When a handler sees an event on its way: from the root down to the target, or from the target back up.
enum class Propagation : std::uint8_t { TrickleDown, BubbleUp };

struct ClickEvent {
    std::shared_ptr<Element> target; ///< The innermost picked element under the pointer.
    Element* current = nullptr;      ///< The element whose handler runs.
    Vec2 position;                   ///< In screen pixels from the top left.
};

/// A node of a retained UI tree: it has children, classes, style sheets and its own style, and is laid out
/// and drawn by the document that holds its root.
///
///     auto box = std::make_shared<Element>();
///     box->AddClass("panel");
///     box->Add(std::make_shared<Label>("Hello"));
///
/// Main thread only. A parent owns its children through shared pointers; whoever else holds one keeps the
/// element alive, also out of the tree. Handlers may change the tree while an event is dispatched: the
/// dispatch walks the path and the handlers as they were when it began, and keeps them alive.
class Element : public std::enable_shared_from_this<Element> {
public:
    Element();
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    /// The type name that selectors and markup use.
    virtual std::string_view Kind() const { return "Element"; }

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // The tree.

    /// Appends; a child of another parent leaves that one first.
    void Add(std::shared_ptr<Element> child);
    /// Puts `child` at `index` among the children; one that is already a child here moves, with `index`
    /// counted after it left. Throws `OutOfRangeError` beyond the end and `ArgumentError` for this element or
    /// one of its ancestors.
    void Insert(int index, std::shared_ptr<Element> child);
    /// Throws `ArgumentError` when `child` is not a child of this element.
    void Remove(const Element& child);
    void RemoveAt(int index);
    /// Leaves the parent, if there is one.
    void RemoveFromHierarchy();
    void Clear();

    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    /// Throws `OutOfRangeError`.
    const std::shared_ptr<Element>& ChildAt(int index) const;
    std::span<const std::shared_ptr<Element>> Children() const { return m_Children; }
    Element* Parent() const { return m_Parent; }

    /// The first descendant, depth first, with that name and of that type; null when there is none.
    template <class T = Element>
    std::shared_ptr<T> Find(std::string_view name) const {
        std::shared_ptr<T> found;
        Walk([&](const std::shared_ptr<Element>& e) {
            if (e->Name() == name)
                found = std::dynamic_pointer_cast<T>(e);
            return found != nullptr;
        });
        return found;
    }

    /// The first descendant of that type, depth first.
    template <class T>
    std::shared_ptr<T> FindFirst() const {
        std::shared_ptr<T> found;
        Walk([&](const std::shared_ptr<Element>& e) {
            return (found = std::dynamic_pointer_cast<T>(e)) != nullptr;
        });
        return found;
    }

    // Looks.

    void AddClass(std::string name);
    void ClearClasses() { m_Classes.clear(); }
    bool HasClass(std::string_view name) const;
    std::span<const std::string> Classes() const { return m_Classes; }

    /// Sheets apply to this element and everything below it. Adding one that is present does nothing.
    void AddStyleSheet(Handle<StyleSheet> sheet);
    void RemoveStyleSheet(const Handle<StyleSheet>& sheet);
    std::span<const Handle<StyleSheet>> StyleSheets() const { return m_StyleSheets; }

    /// The element's own values, which win over every sheet.
    Style& OwnStyle() { return m_OwnStyle; }
    const Style& OwnStyle() const { return m_OwnStyle; }
    void SetDisplay(Display display) { m_OwnStyle.display = display; }

    PointerMode GetPointerMode() const { return m_PointerMode; }
    void SetPointerMode(PointerMode mode) { m_PointerMode = mode; }

    // Events.

    Base::EventToken OnClick(std::function<void(ClickEvent&)> handler,
                             Propagation propagation = Propagation::BubbleUp);
    void RemoveClick(Base::EventToken token);

    // What the last layout found.

    /// The border box in screen pixels from the top left.
    const Rect& Area() const { return m_Area; }
    const ComputedStyle& Computed() const { return m_Computed; }
    /// What of the area can be seen and picked: less than all of it inside a scroll view.
    const Rect& Clip() const { return m_Clip; }
    /// Shown, and so are all its ancestors, as of the last layout.
    bool IsVisible() const { return m_IsVisible; }

    /// Makes a deep copy of this element and its subtree: names, classes, sheets, own style, pointer mode
    /// and each kind's own values; not handlers.
    std::shared_ptr<Element> Clone() const;

protected:
    /// A new element of the same kind with the same own values; children are copied by `Clone`.
    virtual std::shared_ptr<Element> CloneSelf() const;
    void CopyBaseInto(Element& copy) const;

    /// The size of what the element holds besides its children, such as a label's text.
    virtual Vec2 MeasureContent(float /*fontSize*/) const { return {}; }
    /// Draws the element itself; its children are drawn afterwards, over it.
    virtual void Paint(class UiPainter& painter) const;
    /// Draws over the children.
    virtual void PaintOver(UiPainter& /*painter*/) const {}
    /// The action of the picked element, between the two propagations.
    virtual void OnClicked(ClickEvent&) {}

private:
    friend class UiLayout;
    friend class UiDocument;

    void Walk(const std::function<bool(const std::shared_ptr<Element>&)>& visit) const;
    void Detach(const Element& child);

    std::string m_Name;
    std::vector<std::string> m_Classes;
    std::vector<Handle<StyleSheet>> m_StyleSheets;
    Style m_OwnStyle;
    PointerMode m_PointerMode = PointerMode::Pick;
    Element* m_Parent = nullptr;
    std::vector<std::shared_ptr<Element>> m_Children;
    Base::Event<ClickEvent&> m_TrickleClick, m_BubbleClick;

    Rect m_Area;
    Rect m_Clip;      // What of the element can be seen and picked.
    Rect m_ChildClip; // The same for its children.
    ComputedStyle m_Computed;
    bool m_IsVisible = false;
};

} // namespace Engine::Ui
