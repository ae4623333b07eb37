/*
 * Keeps one shared list of running documents and drives layout, picking, click dispatch and
 * drawing from it. HandleInput lays the documents out first, because picking compares the pointer
 * with the areas and clips that layout stores, and then turns presses, drags and wheel turns into
 * clicks, focus changes and scroll offsets. DrawAll lays out again, paints from the lowest order
 * up, and only then hands text edits to their fields. Drawing and picking both go through Ordered,
 * one forwards and one backwards, so what is painted last is hit first.
 */
#include "engine/ui/elements/UiDocument.h"

#include "engine/core/Application.h"
#include "engine/gui/GuiLayer.h"
#include "engine/input/Controls.h"
#include "engine/ui/elements/GuiPainter.h"
#include "engine/ui/elements/UiLayout.h"
#include "engine/ui/elements/UiPainter.h"
#include "engine/ui/elements/Widgets.h"

#include <algorithm>

namespace Engine::Ui {
namespace {

struct Pointer {
    // The press owns its element, which therefore lives until the release even if it leaves the
    // tree. The scroll view is held weakly: if it goes away in the middle of a drag, scrolling
    // just stops.
    std::shared_ptr<Element> pressed;
    std::weak_ptr<ScrollView> scroll;
    Vec2 start;
    bool isDragging = false;
};

struct State {
    std::vector<Handle<UiDocument>> documents; // In the order they were enabled.
    std::weak_ptr<TextField> focused;
    bool focusIsNew = false;
    Pointer pointer;
    Base::EventToken drawing; // Held while a document runs, so that the GUI runs only then.
    GuiPainter guiPainter;
};

State& GetState() {
    static State state;
    return state;
}

/// The running documents with settings, from the lowest order up; equal orders keep their enabling order.
std::vector<Handle<UiDocument>> Ordered() {
    // Pairs compare by order first and by index second, so orders 1, 0, 1 come out as the
    // documents at 1, 0, 2. Documents without settings are dropped here, which is why callers use
    // panelSettings without a null test.
    std::vector<std::pair<float, std::size_t>> keys;
    const auto& all = GetState().documents;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] && all[i]->panelSettings)
            keys.emplace_back(all[i]->panelSettings->sortingOrder, i);
    std::ranges::sort(keys);
    std::vector<Handle<UiDocument>> documents;
    for (const auto& key : keys)
        documents.push_back(all[key.second]);
    return documents;
}

Rect ScreenArea() {
    const HostFacts& facts = Application::Facts();
    return {0, 0, static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)};
}

} // namespace

// Tests the clip before descending, not the area, since children may reach beyond their parent's
// area. Children are tried from last to first because later ones are painted over earlier ones,
// and the element itself comes after all of them.
std::shared_ptr<Element> UiDocument::PickIn(const std::shared_ptr<Element>& element, Vec2 point) {
    if (!element->IsVisible() || !element->Clip().Contains(point))
        return nullptr;
    const auto children = element->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (auto found = PickIn(*child, point))
            return found;
    // An element in another pointer mode is passed over itself, though its children have already
    // had their chance.
    if (element->GetPointerMode() == PointerMode::Pick && element->Area().Contains(point))
        return element;
    return nullptr;
}

namespace {

template <class T>
std::shared_ptr<T> SelfOrAncestor(const std::shared_ptr<Element>& element) {
    for (Element* e = element.get(); e; e = e->Parent())
        if (auto* found = dynamic_cast<T*>(e))
            return std::static_pointer_cast<T>(found->shared_from_this());
    return nullptr;
}

/// The pointer in screen pixels from the top left, and whether it went down, is held and went up.
struct PointerInput {
    Vec2 position;
    bool down = false, held = false, up = false;
};

// While there is a touch the mouse is ignored, and only the first touch counts. The y axis is
// flipped against the screen height: on a screen 1080 high, 1000 becomes 80.
PointerInput ReadPointer() {
    const float height = static_cast<float>(Application::Facts().screenHeight);
    PointerInput input;
    const auto touches = Controls::Touches();
    if (!touches.empty()) {
        const DeviceTouch& touch = touches.front();
        input.position = {touch.position.x, height - touch.position.y};
        input.down = touch.phase == FingerPhase::Began;
        input.up = touch.phase == FingerPhase::Ended || touch.phase == FingerPhase::Canceled;
        input.held = !input.up;
        return input;
    }
    const Vec2 mouse = Controls::MousePosition();
    input.position = {mouse.x, height - mouse.y};
    input.down = Controls::WentDown(Engine::Button::LeftMouse);
    input.held = Controls::IsHeld(Engine::Button::LeftMouse);
    input.up = Controls::WentUp(Engine::Button::LeftMouse);
    return input;
}

} // namespace

float PanelSettings::Scale() const {
    // A 192 dpi screen with a reference of 96 gives 2. A reference of zero or less cannot be
    // divided by and falls back to 1.
    if (scaleMode == PanelScaleMode::ConstantPhysicalSize && referenceDpi > 0)
        return Application::Facts().screenDpi / referenceDpi;
    return 1;
}

UiDocument::UiDocument() : m_Root(std::make_shared<Element>()) {
    m_Root->SetPointerMode(PointerMode::Ignore); // Empty space lets the pointer through to the game.
}

void UiDocument::PaintTree(const Element& element, UiPainter& painter, Edits& edits) {
    if (!element.IsVisible())
        return;
    element.Paint(painter);
    if (const auto* field = dynamic_cast<const TextField*>(&element)) {
        // The painter edits a copy, and a change is queued in the edits rather than stored,
        // because the tree is still being walked.
        std::string text = field->Value();
        if (painter.EditText(field->EditArea(), text, field->Computed().fontSize, field->Computed().color))
            edits.emplace_back(
                std::static_pointer_cast<TextField>(const_cast<TextField*>(field)->shared_from_this()),
                std::move(text));
    }
    const bool clips = dynamic_cast<const ScrollView*>(&element) != nullptr;
    if (clips)
        painter.PushClip(element.m_ChildClip);
    for (const auto& child : element.Children())
        PaintTree(*child, painter, edits);
    // The clip covers the children alone; it is gone before PaintOver, which may draw across the
    // element's border and padding.
    if (clips)
        painter.PopClip();
    element.PaintOver(painter);
}

void UiDocument::OnEnable() {
    State& state = GetState();
    state.documents.push_back(this);
    // An empty token means that nothing is registered yet; documents enabled later share the one
    // registration.
    if (state.drawing == Base::EventToken())
        state.drawing = GuiLayer::Drawing().Add([] { DrawAll(GetState().guiPainter); });
}

void UiDocument::OnDisable() {
    State& state = GetState();
    std::erase(state.documents, Handle<UiDocument>(this));
    if (state.documents.empty()) {
        // Emptying the token lets the next OnEnable register again. Resetting the pointer lets go
        // of the pressed element.
        GuiLayer::Drawing().Remove(std::exchange(state.drawing, {}));
        state.pointer = {};
    }
}

std::shared_ptr<TextField> UiDocument::Focused() {
    return GetState().focused.lock();
}

void UiDocument::SetFocus(const std::shared_ptr<TextField>& field) {
    State& state = GetState();
    // Must be worked out before the assignment below, after which the old field is no longer
    // known.
    state.focusIsNew = field && state.focused.lock() != field;
    state.focused = field;
}

void UiDocument::LayOutAll() {
    for (const Handle<UiDocument>& document : Ordered())
        UiLayout::Run(*document->m_Root, ScreenArea(), document->panelSettings->Scale());
}

std::shared_ptr<Element> UiDocument::Pick(Vec2 position) {
    const auto documents = Ordered();
    for (auto document = documents.rbegin(); document != documents.rend(); ++document)
        if (auto found = PickIn((*document)->m_Root, position))
            return found;
    return nullptr;
}

void UiDocument::Click(const std::shared_ptr<Element>& target, Vec2 position) {
    if (!target)
        return;
    std::vector<std::shared_ptr<Element>> path; // Held, so that handlers may take the tree apart.
    for (Element* e = target.get(); e; e = e->Parent()) {
        std::shared_ptr<Element> held = e->weak_from_this().lock();
        // An ancestor that no shared pointer owns, such as one on the stack, outlives the dispatch anyway.
        path.push_back(held ? std::move(held) : std::shared_ptr<Element>(std::shared_ptr<Element>(), e));
    }
    // The path is complete before a handler runs, so changes to the tree do not alter the route.
    // For a button in a panel in the root, the trickle handlers run root, panel, button, then the
    // button's OnClicked, then the bubble handlers button, panel, root.
    ClickEvent click{target, nullptr, position};
    for (auto e = path.rbegin(); e != path.rend(); ++e) {
        click.current = e->get();
        (*e)->m_TrickleClick.Raise(click);
    }
    click.current = target.get();
    target->OnClicked(click);
    for (const auto& e : path) {
        click.current = e.get();
        e->m_BubbleClick.Raise(click);
    }
}

void UiDocument::HandleInput() {
    State& state = GetState();
    if (Ordered().empty()) {
        state.pointer = {};
        return;
    }
    LayOutAll();
    const PointerInput input = ReadPointer();
    Pointer& pointer = state.pointer;

    // A wheel value of -1 adds 48 pixels to the offset. The next layout clamps the offset to the
    // content.
    if (const Vec2 wheel = Controls::Wheel(); wheel.y != 0)
        if (const auto scroll = SelfOrAncestor<ScrollView>(Pick(input.position)))
            scroll->SetOffset(scroll->Offset() - Vec2{0, wheel.y * 48});

    if (input.down) {
        pointer = {Pick(input.position), {}, input.position, false};
        pointer.scroll = SelfOrAncestor<ScrollView>(pointer.pressed);
        // A press on anything but the focused field takes the keyboard away from it.
        if (const auto focused = state.focused.lock(); focused && focused != pointer.pressed)
            SetFocus(nullptr);
    } else if (input.held && pointer.pressed) {
        if (const auto scroll = pointer.scroll.lock()) {
            const Vec2 moved = input.position - pointer.start;
            // The threshold is 12 pixels up to 160 dpi and grows with the density beyond that, to
            // 24 at 320 dpi. A press that moves less stays a click.
            const float threshold = 12 * std::max(1.0f, Application::Facts().screenDpi / 160);
            if (!pointer.isDragging && glm::length(moved) > threshold)
                pointer.isDragging = true;
            if (pointer.isDragging) {
                // The start follows the pointer, so each frame scrolls by the newest movement
                // only. Moving up by 20 pixels adds 20 to the offset.
                scroll->SetOffset(scroll->Offset() - (input.position - pointer.start));
                pointer.start = input.position;
            }
        }
    }
    // Tested apart from the branches above, so that a press and a release in the same frame still
    // make a click.
    if (input.up) {
        const Pointer ended = std::exchange(pointer, {});
        if (ended.pressed && !ended.isDragging) {
            const auto released = Pick(input.position);
            // The release may also land on a descendant of the pressed element: pressing a button
            // and letting go over its label clicks the button, but not the other way round.
            for (Element* e = released.get(); e; e = e->Parent())
                if (e == ended.pressed.get())
                    return Click(ended.pressed, input.position);
        }
    }
}

void UiDocument::DrawAll(UiPainter& painter) {
    const auto documents = Ordered();
    if (documents.empty())
        return;
    // Handlers may have changed the tree since the input phase, so the areas are brought up to
    // date before painting.
    LayOutAll();
    Edits edits;
    for (const Handle<UiDocument>& document : documents)
        PaintTree(*document->m_Root, painter, edits);
    // Told after the walk, since value-changed handlers may change the tree.
    for (auto& [field, text] : edits)
        field->SetValue(std::move(text));
}

} // namespace Engine::Ui
