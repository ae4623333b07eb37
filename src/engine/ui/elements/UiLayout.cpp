/*
 * Turns styles into pixel rectangles in two passes over the tree. ComputeStyles goes first, since
 * the later steps read only computed values; it also applies the scale, so everything after it is
 * in screen pixels. Arrange then goes from the root down, asking Measure for the natural size of
 * each child, which Measure builds from the leaves up, and giving the child its final rectangle.
 * The results stay on the elements as visibility, area and clips, and on scroll views also as
 * content size and a clamped offset.
 */
#include "engine/ui/elements/UiLayout.h"

#include "engine/ui/elements/Element.h"
#include "engine/ui/elements/UiPainter.h"
#include "engine/ui/elements/Widgets.h"

#include <algorithm>

namespace Engine::Ui {
namespace {

// Percentages stay as they are, because they are later resolved against sizes already in pixels.
// At scale 2, a length of 48 becomes 96, while 50% of a 400 pixel parent is 200 at any scale.
std::optional<Length> Scaled(const std::optional<Length>& length, float scale) {
    if (!length || length->isPercent)
        return length;
    return Length{length->value * scale, false};
}

Edges Scaled(const Edges& edges, float scale) {
    return {edges.left * scale, edges.top * scale, edges.right * scale, edges.bottom * scale};
}

// The minimum is applied last and so wins a conflict: 50 with a maximum of 30 and a minimum of 40
// gives 40.
float Clamp(float value, const std::optional<Length>& min, const std::optional<Length>& max, float whole) {
    if (max)
        value = std::min(value, max->Resolve(whole));
    if (min)
        value = std::max(value, min->Resolve(whole));
    return value;
}

bool InFlow(const Element& e) {
    return e.Computed().display == Display::Shown && e.Computed().position == Position::Relative;
}

} // namespace

// The root takes the given area as it is; its own width, height and margins play no part in its
// placement.
void UiLayout::Run(Element& root, const Rect& area, float scale) {
    ComputeStyles(root, nullptr, scale);
    Arrange(root, area, area);
}

void UiLayout::ComputeStyles(Element& element, const ComputedStyle* parent, float scale) {
    Style style;
    std::vector<const Element*> line;
    // Collected from the element up and read backwards, so that sheets nearer to the element merge
    // later and override those nearer to the root. Each sheet is matched against the element
    // itself, not against the ancestor that carries it.
    for (const Element* e = &element; e; e = e->Parent())
        line.push_back(e);
    for (auto e = line.rbegin(); e != line.rend(); ++e)
        for (const Handle<StyleSheet>& sheet : (*e)->StyleSheets())
            if (sheet)
                sheet->Apply(element, style);
    // Merged after all the sheets, which lets the element's own style win.
    style.Merge(element.OwnStyle());

    ComputedStyle& c = element.m_Computed;
    // Starts from the defaults on each run, so a value whose rule no longer matches does not
    // linger from the last layout.
    c = ComputedStyle();
    if (parent) {
        // These three are inherited. The parent's font size is already in pixels and must not be
        // scaled again: at scale 2 the root's default of 16 becomes 32, a child without a size
        // gets 32, and a child that sets 14 gets 28.
        c.color = parent->color;
        c.fontSize = parent->fontSize;
        c.accent = parent->accent;
    } else {
        c.fontSize *= scale;
    }
    c.display = style.display.value_or(c.display);
    c.position = style.position.value_or(c.position);
    c.direction = style.direction.value_or(c.direction);
    c.alignItems = style.alignItems.value_or(c.alignItems);
    c.textAlign = style.textAlign.value_or(c.textAlign);
    c.width = Scaled(style.width, scale);
    c.height = Scaled(style.height, scale);
    c.minWidth = Scaled(style.minWidth, scale);
    c.minHeight = Scaled(style.minHeight, scale);
    c.maxWidth = Scaled(style.maxWidth, scale);
    c.maxHeight = Scaled(style.maxHeight, scale);
    c.left = Scaled(style.left, scale);
    c.top = Scaled(style.top, scale);
    c.right = Scaled(style.right, scale);
    c.bottom = Scaled(style.bottom, scale);
    c.margin = Scaled(style.margin.value_or(Edges{}), scale);
    c.padding = Scaled(style.padding.value_or(Edges{}), scale);
    // Not scaled, since grow factors only matter in proportion to each other.
    c.grow = style.grow.value_or(0);
    c.borderWidth = style.borderWidth.value_or(0) * scale;
    c.radius = style.radius.value_or(0) * scale;
    c.gap = style.gap.value_or(0) * scale;
    if (style.fontSize)
        c.fontSize = *style.fontSize * scale;
    c.background = style.background.value_or(c.background);
    c.color = style.color.value_or(c.color);
    c.borderColor = style.borderColor.value_or(c.borderColor);
    c.accent = style.accent.value_or(c.accent);

    // Children come after the parent's values are final, because they inherit from them.
    for (const auto& child : element.m_Children)
        ComputeStyles(*child, &c, scale);
}

// Gives the size an element wants, border and padding included but margins left out. Percentages
// are ignored, as the parent's size is not known here; Arrange resolves them. Two children 20 high
// in a column with a gap of 4 need 44; padding of 8 above and below and a border of 1 make it 62.
Vec2 UiLayout::Measure(const Element& element) {
    const ComputedStyle& c = element.Computed();
    const bool isRow = c.direction == Direction::Row;
    Vec2 children{};
    int count = 0;
    for (const auto& child : element.m_Children) {
        if (!InFlow(*child))
            continue;
        const Vec2 size = Measure(*child);
        const Edges& m = child->Computed().margin;
        const Vec2 outer{size.x + m.left + m.right, size.y + m.top + m.bottom};
        if (isRow) {
            children.x += outer.x;
            children.y = std::max(children.y, outer.y);
        } else {
            children.y += outer.y;
            children.x = std::max(children.x, outer.x);
        }
        ++count;
    }
    if (count > 1)
        (isRow ? children.x : children.y) += c.gap * static_cast<float>(count - 1);

    const Vec2 content = element.MeasureContent(c.fontSize);
    // A group box puts its title above the children, so the heights add up. Elsewhere content and
    // children share the same space and the larger one counts.
    Vec2 inner = dynamic_cast<const GroupBox*>(&element)
                     ? Vec2{std::max(content.x, children.x), content.y + children.y}
                     : glm::max(content, children);
    const float frame = 2 * c.borderWidth;
    Vec2 size{inner.x + c.padding.left + c.padding.right + frame,
              inner.y + c.padding.top + c.padding.bottom + frame};
    // A set width replaces the whole sum, so it includes padding and border.
    if (c.width && !c.width->isPercent)
        size.x = c.width->value;
    if (c.height && !c.height->isPercent)
        size.y = c.height->value;
    const auto fixed = [](const std::optional<Length>& l) { return l && !l->isPercent ? l : std::nullopt; };
    // Only limits in pixels are left after the filter, so the whole of 0 is never used.
    size.x = Clamp(size.x, fixed(c.minWidth), fixed(c.maxWidth), 0);
    size.y = Clamp(size.y, fixed(c.minHeight), fixed(c.maxHeight), 0);
    return size;
}

// Clears the entire subtree, so that no descendant keeps the area or visibility of an earlier
// layout.
void UiLayout::Hide(Element& element) {
    element.m_IsVisible = false;
    element.m_Area = {};
    element.m_Clip = {};
    element.m_ChildClip = {};
    for (const auto& child : element.m_Children)
        Hide(*child);
}

void UiLayout::Arrange(Element& element, const Rect& area, const Rect& clip) {
    const ComputedStyle& c = element.Computed();
    if (c.display == Display::None)
        return Hide(element);
    element.m_IsVisible = true;
    element.m_Area = area;
    element.m_Clip = clip;

    const float b = c.borderWidth;
    const Rect padded{area.x + b, area.y + b, area.width - 2 * b, area.height - 2 * b};
    // A group box's title stands above its children.
    const float header = dynamic_cast<GroupBox*>(&element) ? element.MeasureContent(c.fontSize).y : 0;
    Rect inner{padded.x + c.padding.left, padded.y + c.padding.top + header,
               padded.width - c.padding.left - c.padding.right,
               padded.height - c.padding.top - c.padding.bottom - header};
    // Border, padding and header can exceed the area; the inner size then stops at zero instead of
    // turning negative.
    inner.width = std::max(inner.width, 0.0f);
    inner.height = std::max(inner.height, 0.0f);

    auto* scroll = dynamic_cast<ScrollView*>(&element);
    // Only a scroll view narrows the clip, to the overlap of its own clip and its inner box. A
    // clip from 0 to 100 and a box from 80 to 180 leave 80 to 100; without an overlap the size is
    // 0. Children of other elements may show outside their parent.
    Rect childClip = clip;
    if (scroll) {
        const float x0 = std::max(clip.x, inner.x), y0 = std::max(clip.y, inner.y);
        const float x1 = std::min(clip.x + clip.width, inner.x + inner.width);
        const float y1 = std::min(clip.y + clip.height, inner.y + inner.height);
        childClip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    element.m_ChildClip = childClip;

    // The line of children in flow.
    const bool isRow = c.direction == Direction::Row;
    const float mainWhole = isRow ? inner.width : inner.height;
    const float crossWhole = isRow ? inner.height : inner.width;
    struct Placed {
        Element* element;
        float main, cross, before, after, crossBefore, crossAfter;
    };
    std::vector<Placed> line;
    float used = 0, grows = 0;
    for (const auto& child : element.m_Children) {
        const ComputedStyle& cc = child->Computed();
        if (cc.display == Display::None) {
            Hide(*child);
            continue;
        }
        if (cc.position != Position::Relative)
            continue;
        const Vec2 natural = Measure(*child);
        const Edges& m = cc.margin;
        const auto& mainLength = isRow ? cc.width : cc.height;
        const auto& crossLength = isRow ? cc.height : cc.width;
        Placed p{child.get(),
                 isRow ? natural.x : natural.y,
                 isRow ? natural.y : natural.x,
                 isRow ? m.left : m.top,
                 isRow ? m.right : m.bottom,
                 isRow ? m.top : m.left,
                 isRow ? m.bottom : m.right};
        // Along the line a set length beats the natural size, and a percentage is finally resolved
        // here. Across it, a set length comes first, then stretching to the inner size less the
        // margins, then the natural size.
        if (mainLength)
            p.main = mainLength->Resolve(mainWhole);
        if (crossLength)
            p.cross = crossLength->Resolve(crossWhole);
        else if (c.alignItems == Align::Stretch)
            p.cross = crossWhole - p.crossBefore - p.crossAfter;
        // Limits are applied again, since Measure left out those in percent and the sizes may have
        // changed since.
        p.main =
            Clamp(p.main, isRow ? cc.minWidth : cc.minHeight, isRow ? cc.maxWidth : cc.maxHeight, mainWhole);
        p.cross = Clamp(p.cross, isRow ? cc.minHeight : cc.minWidth, isRow ? cc.maxHeight : cc.maxWidth,
                        crossWhole);
        used += p.main + p.before + p.after;
        grows += cc.grow;
        line.push_back(p);
    }
    if (line.size() > 1)
        used += c.gap * static_cast<float>(line.size() - 1);
    // Only space left over is shared; children that need more than there is run past the end and
    // are not shrunk. With 100 pixels free, grow factors of 1 and 3 add 25 and 75. A scroll view
    // does not grow its children.
    const float free = mainWhole - used;
    if (!scroll && free > 0 && grows > 0)
        for (Placed& p : line)
            p.main += free * p.element->Computed().grow / grows;

    Vec2 offset{};
    if (scroll) {
        const float content = std::max(used, 0.0f);
        scroll->m_ContentSize = isRow ? Vec2{content, inner.height} : Vec2{inner.width, content};
        // With 500 pixels of content in a view of 300 the limit is 200, so an offset of 248 is
        // pulled back to 200. Shorter content gives 0, which also keeps the range valid for
        // std::clamp. Clamping on each layout covers content that has shrunk since the offset was
        // set.
        const float limit = std::max(0.0f, content - mainWhole);
        Vec2& o = scroll->m_Offset;
        (isRow ? o.x : o.y) = std::clamp(isRow ? o.x : o.y, 0.0f, limit);
        (isRow ? o.y : o.x) = 0;
        offset = o;
    }
    // Scrolling moves the start of the line back: an inner top of 10 with an offset of 40 starts
    // the children at -30.
    float at = (isRow ? inner.x : inner.y) - (isRow ? offset.x : offset.y);
    for (const Placed& p : line) {
        at += p.before;
        float cross = (isRow ? inner.y : inner.x) + p.crossBefore;
        // A child 40 wide in a column of 100 without margins has 60 to spare: Center moves it by
        // 30, End by 60, and Start and Stretch leave it at the near edge.
        const float room = crossWhole - p.crossBefore - p.crossAfter - p.cross;
        if (c.alignItems == Align::Center)
            cross += room / 2;
        else if (c.alignItems == Align::End)
            cross += room;
        const Rect placed = isRow ? Rect{at, cross, p.main, p.cross} : Rect{cross, at, p.cross, p.main};
        Arrange(*p.element, placed, childClip);
        at += p.main + p.after + c.gap;
    }

    // Absolute children, within the padding box.
    for (const auto& child : element.m_Children) {
        const ComputedStyle& cc = child->Computed();
        // Hidden children were already cleared by the loop above, whatever their position.
        if (cc.display == Display::None || cc.position != Position::Absolute)
            continue;
        const Vec2 natural = Measure(*child);
        // A set size wins over the offsets, and with two offsets but no size the child spans what
        // lies between: in 200 pixels, 10 and 20 give a length of 170. With only an end offset of
        // 20 and a size of 50, it starts at 130. With neither offset it stays at the origin.
        const auto place = [](const std::optional<Length>& size, const std::optional<Length>& start,
                              const std::optional<Length>& end, float origin, float whole, float fallback) {
            float length = size ? size->Resolve(whole) : fallback;
            if (!size && start && end)
                length = whole - start->Resolve(whole) - end->Resolve(whole);
            float from = origin;
            if (start)
                from = origin + start->Resolve(whole);
            else if (end)
                from = origin + whole - end->Resolve(whole) - length;
            return std::pair{from, length};
        };
        auto [x, w] = place(cc.width, cc.left, cc.right, padded.x, padded.width, natural.x);
        auto [y, h] = place(cc.height, cc.top, cc.bottom, padded.y, padded.height, natural.y);
        w = Clamp(w, cc.minWidth, cc.maxWidth, padded.width);
        h = Clamp(h, cc.minHeight, cc.maxHeight, padded.height);
        // The padding box is not moved by the scroll offset, so absolute children of a scroll view
        // stay put while the others scroll, though they share the same clip.
        Arrange(*child, {x + cc.margin.left, y + cc.margin.top, w, h}, childClip);
    }
}

} // namespace Engine::Ui
