/*
 * Turns XML into a template tree of elements and stamps out copies of it. Parse checks the root,
 * then Read builds each top-level node recursively: MakeKind creates the element, the attributes
 * fill it, and child nodes are added below it. Errors leave as exceptions before a handle exists,
 * so a half-built tree is not handed out. The template stays in m_Tree, and CloneInto and
 * Instantiate give out deep copies, so changing a copy leaves the template alone.
 */
#include "engine/ui/elements/Markup.h"

#include "base/Error.h"
#include "engine/ui/elements/Widgets.h"

#include <pugixml.hpp>

namespace Engine::Ui {
namespace {

// The names are matched exactly, case included. A new kind needs a branch here, and its own
// attributes need one in Read.
std::shared_ptr<Element> MakeKind(std::string_view kind) {
    if (kind == "Element")
        return std::make_shared<Element>();
    if (kind == "Label")
        return std::make_shared<Label>();
    if (kind == "Button")
        return std::make_shared<Button>();
    if (kind == "Toggle")
        return std::make_shared<Toggle>();
    if (kind == "TextField")
        return std::make_shared<TextField>();
    if (kind == "GroupBox")
        return std::make_shared<GroupBox>();
    if (kind == "ScrollView")
        return std::make_shared<ScrollView>();
    throw Base::InvalidDataError(fmt::format("Unknown element kind <{}>", kind));
}

// Returns whether the value asks for hiding; callers negate it, since the scroll view's setters
// take whether to show the scroller.
bool Hidden(std::string_view attribute, std::string_view value) {
    if (value == "hidden")
        return true;
    if (value == "shown")
        return false;
    throw Base::InvalidDataError(
        fmt::format("{} must be \"hidden\" or \"shown\", not \"{}\"", attribute, value));
}

std::shared_ptr<Element> Read(const pugi::xml_node& node) {
    std::shared_ptr<Element> element = MakeKind(node.name());
    // The casts decide which attributes the element takes: a null pointer makes its branches below
    // fail, and the attribute ends up in the final error. A derived kind also takes the attributes
    // of its base.
    auto* label = dynamic_cast<Label*>(element.get());
    auto* toggle = dynamic_cast<Toggle*>(element.get());
    auto* field = dynamic_cast<TextField*>(element.get());
    auto* box = dynamic_cast<GroupBox*>(element.get());
    auto* scroll = dynamic_cast<ScrollView*>(element.get());
    // A branch that tests the value as well lets a wrong one fall through to the error, so
    // picking="pick" or value="yes" on a toggle throws instead of being ignored.
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        const std::string value = attribute.value();
        if (name == "name")
            element->SetName(value);
        else if (name == "class") {
            std::size_t start = 0;
            while ((start = value.find_first_not_of(' ', start)) != std::string::npos) {
                const std::size_t end = value.find(' ', start);
                // For the last class `end` is npos; the count is then huge and substr cuts it to
                // the rest of the string. The next search from npos finds nothing and ends the
                // loop. "a  b" gives "a" and "b", with no empty class between.
                element->AddClass(value.substr(start, end - start));
                start = end;
            }
        } else if (name == "style")
            element->OwnStyle() = Style::Parse(value);
        else if (name == "picking" && value == "ignore")
            element->SetPointerMode(PointerMode::Ignore);
        else if (name == "text" && label)
            label->SetText(value);
        else if (name == "label" && toggle)
            toggle->SetLabel(value);
        else if (name == "label" && field)
            field->SetLabel(value);
        else if (name == "value" && toggle && (value == "true" || value == "false"))
            toggle->SetValue(value == "true");
        else if (name == "value" && field)
            field->SetValueWithoutNotify(value);
        else if (name == "title" && box)
            box->SetTitle(value);
        else if (name == "horizontal-scroller" && scroll)
            scroll->SetHorizontalScroller(!Hidden(name, value));
        else if (name == "vertical-scroller" && scroll)
            scroll->SetVerticalScroller(!Hidden(name, value));
        else
            throw Base::InvalidDataError(
                fmt::format("<{}> takes no attribute {}=\"{}\"", node.name(), name, value));
    }
    // Text between the tags is skipped without an error; a label's text comes from its attribute.
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element)
            element->Add(Read(child));
    return element;
}

} // namespace

Handle<Markup> Markup::Parse(std::string_view text) {
    pugi::xml_document document; // It never follows an external entity.
    // The buffer is passed with its size, so the text needs no terminating zero.
    if (const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size()); !result)
        throw Base::InvalidDataError(
            fmt::format("Markup, at byte {}: {}", result.offset, result.description()));
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "markup")
        throw Base::InvalidDataError("Markup must have <markup> at its root");
    auto markup = std::make_shared<Markup>();
    markup->m_Tree = std::make_shared<Element>();
    for (const pugi::xml_node& child : root.children())
        if (child.type() == pugi::node_element)
            markup->m_Tree->Add(Read(child));
    // Taken before the move, after which `markup` is null.
    Handle<Markup> handle = markup.get();
    Adopt(std::move(markup));
    return handle;
}

void Markup::CloneInto(Element& parent) const {
    for (const auto& child : m_Tree->Children())
        parent.Add(child->Clone());
}

std::shared_ptr<Element> Markup::Instantiate() const {
    auto element = std::make_shared<Element>();
    CloneInto(*element);
    return element;
}

} // namespace Engine::Ui
