/*
 * Turns calls addressed by column and index into UI elements, and hands back streams of their
 * clicks and edits. A Fresh call on GmView finds or makes the column, then the item in it,
 * replacing an element of another type. A new item's streams are filed under its IndexToId key,
 * where the Get methods look them up, so the Fresh call has to come first. Removing an item drops
 * its element and its streams together. Each view looks up its named parts in OnBuilt, and its
 * other methods rely on that having run.
 */
#include "qor/devtools/gm/GmViews.h"

#include "base/Error.h"
#include "qor/devtools/markup/PanelElementExtensions.h"

namespace Qor::Gm::Runtime::GMPanel {

using namespace Engine::Ui;
using Markup::PanelElementExtensions;

namespace {

// Makes a missing or wrongly typed element fail while the view is being built, with the view and
// element named, instead of as a null pointer at first use. T needs a default constructor, because
// a throwaway T supplies the kind for the message.
template <class T>
std::shared_ptr<T> Required(const Element& view, std::string_view name) {
    auto found = view.Find<T>(name);
    if (!found)
        throw Base::NullReferenceError(fmt::format("The markup of {} has no {} named \"{}\"", view.Name(),
                                                   std::string(T().Kind()), name));
    return found;
}

} // namespace

// An index at or past the end appends one line whatever its value: with 2 lines, both 2 and 7 add
// the third. Callers therefore fill lines in order. A missing title gives a blank line, so the
// positions of the others hold.
void FreshLine(Element& box, std::int32_t index, const std::optional<std::string>& title) {
    if (index < box.ChildCount()) {
        if (const auto line = std::dynamic_pointer_cast<Label>(box.ChildAt(index)))
            line->SetText(title.value_or(""));
        // A child that is not a Label is left as it is; it still takes up its index.
        return;
    }
    box.Add(std::make_shared<Label>(title.value_or("")));
}

// The pop-up and inline form.

void GmItemParaBtn::OnBuilt() {
    SetName("GmItemParaBtn");
    m_Title = Required<Label>(*this, "m_title");
    m_ParaList = Required<ScrollView>(*this, "m_paraList");
    m_ParaList->SetHorizontalScroller(false);
    m_ParaList->SetVerticalScroller(false);
    m_SurBtn = PanelElementExtensions::ClickAsObservable(Required<Engine::Ui::Button>(*this, "m_surBtn"));
}

// Reuses the fields already there and only adds or drops the difference. Going from 3 names to 1
// removes the last two fields and relabels the first. With names {"amount", none} and values
// {"5"}, the first field shows "amount" and "5", the second a blank label and no text.
void GmItemParaBtn::FreshView(const std::string& title, const Texts& paraNames, const Texts& paraValues) {
    m_Title->SetText(title);
    while (m_ParaList->ChildCount() > static_cast<int>(paraNames.size()))
        RemoveTextFile();
    for (std::size_t i = 0; i < paraNames.size(); ++i) {
        const int at = static_cast<int>(i);
        auto field = at < m_ParaList->ChildCount()
                         ? std::dynamic_pointer_cast<TextField>(m_ParaList->ChildAt(at))
                         : CreateTextFile();
        field->SetLabel(paraNames[i].value_or(""));
        // Quietly: the streams of an earlier button may still be subscribed.
        field->SetValueWithoutNotify(i < paraValues.size() ? paraValues[i].value_or("") : "");
    }
}

// Field and stream leave from the same end, which keeps stream i belonging to field i.
void GmItemParaBtn::RemoveTextFile() {
    m_ParaList->RemoveAt(m_ParaList->ChildCount() - 1);
    m_ParaValueObservables.pop_back();
}

std::shared_ptr<TextField> GmItemParaBtn::CreateTextFile() {
    auto field = std::make_shared<TextField>();
    // Streams are appended in the order of the fields, so a position in this list is also the
    // parameter's position.
    m_ParaValueObservables.push_back(PanelElementExtensions::ValueChangedAsObservable(field));
    m_ParaList->Add(field);
    return field;
}

// Clears only this form's own stream list. The copy that GmView keeps under the item's key is
// erased in RemoveContainerItem.
void GmItemParaBtn::OnDispose() {
    m_Title = nullptr;
    m_ParaList = nullptr;
    m_ParaValueObservables.clear();
}

// A title-text column.

void GmItemTitleLabel::OnBuilt() {
    m_Title = Required<Label>(*this, "m_Title");
    m_Text = Required<Label>(*this, "m_Text");
    // The scroll view is optional in the markup, unlike the two labels above, whose absence
    // throws.
    if (const auto scroll = FindFirst<ScrollView>()) {
        scroll->SetHorizontalScroller(false);
        scroll->SetVerticalScroller(false);
    }
}

void GmItemTitleLabel::FreshTitle(const std::string& title) {
    m_Title->SetText(title);
}

void GmItemTitleLabel::FreshText(const std::optional<std::string>& text) {
    m_Text->SetText(text.value_or(""));
}

void GmItemTitleLabel::OnDispose() {
    m_Title = nullptr;
}

// The menu.

void GmView::OnBuilt() {
    m_Bg = Required<Element>(*this, "m_bg");
    m_keyInfoBox = Required<GroupBox>(*this, "m_keyInfoBox");
    m_BgClickObservable = PanelElementExtensions::ClickAsObservable(m_Bg);
    m_GmButtonClickObservable =
        PanelElementExtensions::ClickAsObservable(std::shared_ptr<Element>(m_keyInfoBox));
}

// Returns the column when it already has type T, so its content and subscriptions survive a
// refresh. Columns grow one at a time: with 2 columns, col 2 appends, while col 3 throws because
// it would leave a gap.
template <class T>
std::shared_ptr<T> GmView::GetOrCreateElement(std::int32_t col,
                                              const std::function<std::shared_ptr<T>()>& factory) {
    const auto count = static_cast<std::int32_t>(m_ElemetnList.size());
    if (col < 0 || col > count)
        throw Base::OutOfRangeError("col");
    if (col < count) {
        if (auto same = std::dynamic_pointer_cast<T>(m_ElemetnList[static_cast<std::size_t>(col)]))
            return same;
        // The old column goes first, since RemoveContainer also erases the streams under this
        // column's keys. The new one then takes the same position in both the list and the
        // background, so later columns keep their numbers.
        RemoveContainer(col);
        auto made = factory();
        m_ElemetnList.insert(m_ElemetnList.begin() + col, made);
        m_Bg->Insert(col, made);
        return made;
    }
    auto made = factory();
    m_ElemetnList.push_back(made);
    m_Bg->Add(made);
    return made;
}

std::shared_ptr<ScrollView> GmView::GetOrCreateScrollView(std::int32_t col) {
    return GetOrCreateElement<ScrollView>(col, [] {
        auto scroll = std::make_shared<ScrollView>();
        scroll->AddClass("gmColumn");
        scroll->SetHorizontalScroller(false);
        scroll->SetVerticalScroller(false);
        return scroll;
    });
}

// The factory runs only when an item is made, and gets the position because it files the item's
// streams under that key. Indexes must be filled without gaps: a new item past the end is
// appended, but its streams are filed under the index passed in.
template <class T>
std::shared_ptr<T> GmView::GetOrCreateScrollItem(std::int32_t col, std::int32_t index,
                                                 std::shared_ptr<T> (GmView::*factory)(std::int32_t,
                                                                                       std::int32_t)) {
    const auto scroll = GetOrCreateScrollView(col);
    if (index < scroll->ChildCount()) {
        if (auto same = std::dynamic_pointer_cast<T>(scroll->ChildAt(index)))
            return same;
        // Must come before the factory call: both use the same key, and removing afterwards would
        // erase the streams just filed for the new item.
        RemoveContainerItem(col, index);
        auto made = (this->*factory)(col, index);
        scroll->Insert(index, made);
        return made;
    }
    auto made = (this->*factory)(col, index);
    scroll->Add(made);
    return made;
}

std::shared_ptr<Engine::Ui::Button> GmView::CreateButton(std::int32_t col, std::int32_t index) {
    auto button = std::make_shared<Engine::Ui::Button>();
    button->AddClass("gmItem");
    // Column 2, index 5 gives key 2005. Keys stay distinct as long as an index is below 1000.
    m_ButtonClickObservables[IndexToId(col, index)] = PanelElementExtensions::ClickAsObservable(button);
    return button;
}

std::shared_ptr<GmItemParaBtn> GmView::CreateParaItem(std::int32_t col, std::int32_t index) {
    auto item = MarkupBaseView::Make<GmItemParaBtn>();
    item->AddClass("gmParaItem");
    // The submit button shares the map of the plain buttons, so GetButtonClickObservable serves
    // both kinds of item.
    m_ButtonClickObservables[IndexToId(col, index)] = item->m_SurBtn;
    m_ParaValueObservables[IndexToId(col, index)] = item->m_ParaValueObservables;
    return item;
}

std::shared_ptr<Toggle> GmView::CreateToggle(std::int32_t col, std::int32_t index) {
    auto toggle = std::make_shared<Toggle>();
    toggle->AddClass("gmItem");
    // The cast selects the Element form, whose stream carries the ClickEvent; the Button form
    // yields only a Unit.
    m_ClickEventObservables[IndexToId(col, index)] =
        PanelElementExtensions::ClickAsObservable(std::shared_ptr<Element>(toggle));
    return toggle;
}

void GmView::FreshButtonByIndex(std::int32_t col, std::int32_t index, const std::string& title) {
    GetOrCreateScrollItem<Engine::Ui::Button>(col, index, &GmView::CreateButton)->SetText(title);
}

void GmView::FreshParaButtonItemByIndex(std::int32_t col, std::int32_t index, const std::string& title,
                                        const Texts& paraNames, const Texts& paraValues) {
    const auto item = GetOrCreateScrollItem<GmItemParaBtn>(col, index, &GmView::CreateParaItem);
    item->FreshView(title, paraNames, paraValues);
    // The map holds a copy of the list, and FreshView may just have added or dropped fields.
    // Without this, a new item would keep the list copied before its first field existed.
    m_ParaValueObservables[IndexToId(col, index)] = item->m_ParaValueObservables;
}

void GmView::FreshTextItemByIndex(std::int32_t col, std::int32_t /*index*/, const std::string& title,
                                  const std::optional<std::string>& value) {
    const auto label =
        GetOrCreateElement<GmItemTitleLabel>(col, [] { return MarkupBaseView::Make<GmItemTitleLabel>(); });
    label->FreshTitle(title);
    label->FreshText(value);
}

void GmView::FreshToggleByIndex(std::int32_t col, std::int32_t index, const std::string& title, bool value) {
    const auto toggle = GetOrCreateScrollItem<Toggle>(col, index, &GmView::CreateToggle);
    toggle->SetLabel(title);
    toggle->SetValue(value);
}

// Trims from the end, so the items that stay keep their indexes and keys. With 5 items and a count
// of 2, indexes 4, 3 and 2 go. A title column is left alone.
void GmView::ClearContainerLeftChild(std::int32_t col, std::int32_t containerCount) {
    if (col < 0 || col >= static_cast<std::int32_t>(m_ElemetnList.size())) // the column does not exist yet
        return;
    const auto scroll = std::dynamic_pointer_cast<ScrollView>(m_ElemetnList[static_cast<std::size_t>(col)]);
    if (!scroll)
        return;
    while (scroll->ChildCount() > containerCount)
        RemoveContainerItem(col, scroll->ChildCount() - 1);
}

// Hiding keeps the items and their streams, so a column can be shown again without being rebuilt.
void GmView::ShowContainerByIndex(std::int32_t col, bool isShow) {
    if (col < 0 || col >= static_cast<std::int32_t>(m_ElemetnList.size()))
        return;
    m_ElemetnList[static_cast<std::size_t>(col)]->SetDisplay(isShow ? Display::Shown : Display::None);
}

Base::Stream<Base::Unit> GmView::GetButtonClickObservable(std::int32_t col, std::int32_t index) const {
    const auto found = m_ButtonClickObservables.find(IndexToId(col, index));
    return found == m_ButtonClickObservables.end() ? Base::Stream<Base::Unit>() : found->second;
}

// No value means no parameter item at this position; an item without parameters gives an empty
// list instead.
std::optional<ValueStreams> GmView::GetValueChangeObservables(std::int32_t col, std::int32_t index) const {
    const auto found = m_ParaValueObservables.find(IndexToId(col, index));
    return found == m_ParaValueObservables.end() ? std::nullopt : std::optional(found->second);
}

Base::Stream<ClickEvent> GmView::GetClickEventObservable(std::int32_t col, std::int32_t index) const {
    const auto found = m_ClickEventObservables.find(IndexToId(col, index));
    return found == m_ClickEventObservables.end() ? Base::Stream<ClickEvent>() : found->second;
}

void GmView::FreshKeyInfoByIndex(std::int32_t index, const std::optional<std::string>& title) {
    FreshLine(*m_keyInfoBox, index, title);
}

// Later items move up one index but their keys do not follow. The callers therefore remove the
// last item, or put a new one in the same place at once.
void GmView::RemoveContainerItem(std::int32_t col, std::int32_t index) {
    const auto scroll =
        std::dynamic_pointer_cast<ScrollView>(m_ElemetnList.at(static_cast<std::size_t>(col)));
    if (!scroll || index >= scroll->ChildCount())
        return;
    const auto child = scroll->ChildAt(index);
    if (const auto item = std::dynamic_pointer_cast<GmItemParaBtn>(child)) {
        item->Dispose();
        m_ParaValueObservables.erase(IndexToId(col, index));
    }
    child->RemoveFromHierarchy();
    m_ButtonClickObservables.erase(IndexToId(col, index));
    m_ClickEventObservables.erase(IndexToId(col, index));
}

// Items are removed one by one, not just dropped with the column, so that forms are disposed and
// keys erased. Erasing the column shifts the later ones down until GetOrCreateElement inserts its
// replacement.
void GmView::RemoveContainer(std::int32_t col) {
    if (col < 0 || col >= static_cast<std::int32_t>(m_ElemetnList.size()))
        return;
    const auto column = m_ElemetnList[static_cast<std::size_t>(col)];
    if (const auto scroll = std::dynamic_pointer_cast<ScrollView>(column))
        while (scroll->ChildCount() > 0)
            RemoveContainerItem(col, scroll->ChildCount() - 1);
    else if (const auto label = std::dynamic_pointer_cast<GmItemTitleLabel>(column))
        label->Dispose();
    column->RemoveFromHierarchy();
    m_ElemetnList.erase(m_ElemetnList.begin() + col);
}

void GmView::OnDispose() {
    m_Bg = nullptr;
    m_keyInfoBox = nullptr;
    m_ElemetnList.clear();
    m_ButtonClickObservables.clear();
    m_ParaValueObservables.clear();
    m_ClickEventObservables.clear();
    m_BgClickObservable = {};
}

// The overlay.

void GmKeyInfoView::OnBuilt() {
    // Applies to the view itself; clicks are taken from the box inside it.
    SetPointerMode(PointerMode::Ignore);
    m_keyInfoBox = Required<GroupBox>(*this, "m_keyInfoBox");
    m_GmButtonClickObservable =
        PanelElementExtensions::ClickAsObservable(std::shared_ptr<Element>(m_keyInfoBox));
}

void GmKeyInfoView::FreshKeyInfoByIndex(std::int32_t index, const std::optional<std::string>& title) {
    FreshLine(*m_keyInfoBox, index, title);
}

// The index must exist. Lines after it move up by one, so a caller that maps entries to lines has
// to shift its own indexes too.
void GmKeyInfoView::RemoveKeyInfo(std::int32_t index) {
    m_keyInfoBox->RemoveAt(index);
}

void GmKeyInfoView::OnDispose() {
    m_keyInfoBox = nullptr;
}

} // namespace Qor::Gm::Runtime::GMPanel
