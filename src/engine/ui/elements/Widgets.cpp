/*
 * Measures, draws and clones the basic UI elements and handles their clicks. MeasureContent works
 * from a font size alone, while Paint fits its drawing into the content box of the element's area,
 * so the proportions used in both must agree. Each Paint runs the base class's painting first and
 * puts its own on top. CloneSelf builds a fresh object, lets CopyBaseInto fill in the base part
 * and carries over chosen fields itself; event handlers are not among those.
 */
#include "engine/ui/elements/Widgets.h"

#include "engine/ui/elements/GuiPainter.h"
#include "engine/ui/elements/UiDocument.h"

namespace Engine::Ui {
namespace {

// Border and padding come off both sides: an area 100 wide with padding 8 left and right and a
// border of 2 leaves 80, starting 10 further in.
Rect ContentBox(const Element& element) {
    const ComputedStyle& style = element.Computed();
    const Rect& area = element.Area();
    const float b = style.borderWidth;
    return {area.x + style.padding.left + b, area.y + style.padding.top + b,
            area.width - style.padding.left - style.padding.right - 2 * b,
            area.height - style.padding.top - style.padding.bottom - 2 * b};
}

} // namespace

std::shared_ptr<Element> Label::CloneSelf() const {
    auto copy = std::make_shared<Label>(m_Text);
    CopyBaseInto(*copy);
    return copy;
}

Vec2 Label::MeasureContent(float fontSize) const {
    return GuiPainter::MeasureText(m_Text, fontSize);
}

void Label::Paint(UiPainter& painter) const {
    Element::Paint(painter);
    if (!m_Text.empty())
        painter.DrawText(ContentBox(*this), m_Text, Computed().fontSize, Computed().color,
                         Computed().textAlign);
}

std::shared_ptr<Element> Button::CloneSelf() const {
    auto copy = std::make_shared<Button>(Text());
    CopyBaseInto(*copy);
    return copy;
}

void Button::OnClicked(ClickEvent&) {
    m_Clicked.Raise();
}

std::shared_ptr<Element> Toggle::CloneSelf() const {
    auto copy = std::make_shared<Toggle>();
    CopyBaseInto(*copy);
    copy->m_Label = m_Label;
    copy->m_Value = m_Value;
    return copy;
}

// At font size 20 the track is 55 by 25 and the gap beside it 12, so the width is 67 plus the
// label's. Paint derives the track from the same 1.25 and 2.2 factors; change them together.
Vec2 Toggle::MeasureContent(float fontSize) const {
    const Vec2 text = GuiPainter::MeasureText(m_Label, fontSize);
    const float box = fontSize * 1.25f;
    return {box * 2.2f + fontSize * 0.6f + text.x, std::max(box, text.y)};
}

void Toggle::Paint(UiPainter& painter) const {
    Element::Paint(painter);
    const ComputedStyle& style = Computed();
    const Rect content = ContentBox(*this);
    const float box = style.fontSize * 1.25f;
    // A switch: a rounded track at the right, with a knob that sits at the end the value names.
    const Rect track{content.x + content.width - box * 2.2f, content.y + (content.height - box) / 2,
                     box * 2.2f, box};
    painter.FillRect(track, m_Value ? style.accent : Color{0.35f, 0.37f, 0.42f, 1}, box / 2);
    // The knob keeps 3 pixels clear on every side. With a track of 55 by 25 it is 19 across and
    // starts 3 from the track's left when off, 33 when on.
    const float knob = box - 6;
    const float knobX = m_Value ? track.x + track.width - knob - 3 : track.x + 3;
    painter.FillRect({knobX, track.y + 3, knob, knob}, Colors::White, knob / 2);
    // The label's area ends where the track begins, so the gap that MeasureContent adds falls
    // inside it.
    painter.DrawText({content.x, content.y, content.width - track.width, content.height}, m_Label,
                     style.fontSize, style.color, Align::Start);
}

void Toggle::OnClicked(ClickEvent&) {
    SetValue(!m_Value);
}

std::shared_ptr<Element> TextField::CloneSelf() const {
    auto copy = std::make_shared<TextField>();
    CopyBaseInto(*copy);
    copy->m_Label = m_Label;
    copy->m_Value = m_Value;
    return copy;
}

// An equal value returns early, so a handler that sets the same value again does not set off an
// endless chain of calls.
void TextField::SetValue(std::string value) {
    if (value == m_Value)
        return;
    // The change takes its copies before the move below empties `value`. The field is updated
    // before the handlers run, so one that reads Value() sees the new text.
    const ValueChange<std::string> change{this, m_Value, value};
    m_Value = std::move(value);
    m_Changed.Raise(change);
}

Base::EventToken TextField::OnValueChanged(std::function<void(const ValueChange<std::string>&)> handler) {
    return m_Changed.Add(std::move(handler));
}

void TextField::RemoveValueChanged(Base::EventToken token) {
    m_Changed.Remove(token);
}

bool TextField::HasFocus() const {
    return UiDocument::Focused().get() == this;
}

// At least eight font sizes wide, with two font sizes of height for the box: at size 20 a field
// without a label asks for 160 by 40. A label adds its own height and a gap of 6.
Vec2 TextField::MeasureContent(float fontSize) const {
    const Vec2 label =
        m_Label.empty() ? Vec2{} : GuiPainter::MeasureText(m_Label, fontSize) + Vec2{0, fontSize * 0.3f};
    return {std::max(label.x, fontSize * 8), label.y + fontSize * 2};
}

// The box sits at the bottom of the content, and what is left above it is the label's strip. With
// content at y 100, 70 high and font size 20, the box starts at 130. Its height must match the two
// font sizes in MeasureContent.
Rect TextField::EditArea() const {
    const Rect content = ContentBox(*this);
    const float height = Computed().fontSize * 2;
    return {content.x, content.y + content.height - height, content.width, height};
}

void TextField::Paint(UiPainter& painter) const {
    Element::Paint(painter);
    const ComputedStyle& style = Computed();
    const Rect content = ContentBox(*this);
    const Rect box = EditArea();
    if (!m_Label.empty())
        painter.DrawText({content.x, content.y, content.width, box.y - content.y}, m_Label, style.fontSize,
                         style.color, Align::Start);
    // The painter's editor draws the box and the text over this frame.
    const float grow = HasFocus() ? 2.0f : 1.0f;
    // The frame reaches past the box by its own line width, 1 pixel or 2 with focus, so a box 100
    // wide gets a frame of 102 or 104.
    painter.StrokeRect({box.x - grow, box.y - grow, box.width + 2 * grow, box.height + 2 * grow},
                       HasFocus() ? style.accent : Color{0.45f, 0.48f, 0.55f, 1}, grow,
                       style.fontSize * 0.3f);
}

void TextField::OnClicked(ClickEvent&) {
    // Needs the field to be owned by a shared_ptr already; the cast turns the base pointer back
    // into the field's own type.
    UiDocument::SetFocus(std::static_pointer_cast<TextField>(shared_from_this()));
}

std::shared_ptr<Element> GroupBox::CloneSelf() const {
    auto copy = std::make_shared<GroupBox>();
    CopyBaseInto(*copy);
    copy->m_Title = m_Title;
    return copy;
}

// Paint uses this same height for the title's strip, so the space asked for and the space drawn in
// stay equal.
Vec2 GroupBox::MeasureContent(float fontSize) const {
    return m_Title.empty() ? Vec2{} : GuiPainter::MeasureText(m_Title, fontSize) + Vec2{0, fontSize * 0.3f};
}

void GroupBox::Paint(UiPainter& painter) const {
    Element::Paint(painter);
    if (!m_Title.empty())
        painter.DrawText({ContentBox(*this).x, ContentBox(*this).y, ContentBox(*this).width,
                          MeasureContent(Computed().fontSize).y},
                         m_Title, Computed().fontSize, Computed().color, Align::Start);
}

// The scroll position and the content size stay behind; only the scroller switches are carried
// over.
std::shared_ptr<Element> ScrollView::CloneSelf() const {
    auto copy = std::make_shared<ScrollView>();
    CopyBaseInto(*copy);
    copy->m_HorizontalScroller = m_HorizontalScroller;
    copy->m_VerticalScroller = m_VerticalScroller;
    return copy;
}

void ScrollView::PaintOver(UiPainter& painter) const {
    const Rect view = ContentBox(*this);
    const Color bar{1, 1, 1, 0.35f};
    const float thickness = 4;
    // The half pixel of slack hides the bar when content and view differ only by rounding, and
    // keeps the divisor below well above zero.
    if (m_VerticalScroller && m_ContentSize.y > view.height + 0.5f) {
        // The bar's share of the view equals the view's share of the content. A view of 200 over
        // content of 800 gives a bar of 50; an offset of 300 out of 600 puts it 75 down, halfway
        // along its 150 of travel.
        const float length = view.height * view.height / m_ContentSize.y;
        const float y = view.y + (view.height - length) * (m_Offset.y / (m_ContentSize.y - view.height));
        painter.FillRect({view.x + view.width - thickness - 1, y, thickness, length}, bar, thickness / 2);
    }
    if (m_HorizontalScroller && m_ContentSize.x > view.width + 0.5f) {
        const float length = view.width * view.width / m_ContentSize.x;
        painter.FillRect({view.x, view.y + view.height - thickness - 1, length, thickness}, bar,
                         thickness / 2);
    }
}

} // namespace Engine::Ui
