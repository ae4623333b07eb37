/*
 * Three panels turn the GM model into rows on screen, and clicks and typing back into commands and
 * model changes. The menu keeps a list of open element ids; drawing an element fills the column of
 * its Level, closes the deeper ones and appends its id, so the list holds at most one id a level.
 * Handlers carry ids and look the element up again, since the tree may change after a column is
 * drawn. A pop-up parameter button passes its id to the form, which edits the same ParaValues as
 * the menu's inline fields. The overlay derives line numbers from the model's sorted map.
 */
#include "qor/devtools/gm/GmPresenters.h"

#include "engine/input/Controls.h"
#include "qor/common/scheduling/FrameUpdateRegistry.h"
#include "qor/devtools/markup/PanelElementExtensions.h"

#include <algorithm>

namespace Qor::Gm::Runtime::GMPanel {

// The menu.

GmPresenter::GmPresenter(std::shared_ptr<IGmContract::IView> view, std::shared_ptr<IGmContract::IModel> model,
                         std::shared_ptr<Markup::MarkupUIManager> host)
    : MarkupBasePanel(view), m_View(std::move(view)), m_Model(std::move(model)), m_Host(std::move(host)) {}

// The registry entry is keyed by this address, so it must not outlast the presenter, whichever way
// the presenter ends.
GmPresenter::~GmPresenter() {
    FrameUpdateRegistry::UnregisterUpdate(this);
}

void GmPresenter::RegisterListener() {
    // Needs a shared owner by now: weak_from_this is empty before that, and Escape would do
    // nothing. Held weakly, the presenter is not kept alive by the registry.
    FrameUpdateRegistry::RegisterUpdate(this, [weak = weak_from_this()](float) {
        if (Engine::Controls::WentDown(Engine::Button::Escape))
            if (const auto self = weak.lock(); self && !self->IsDisposed())
                self->CloseOneLayer();
    });
    m_Disposables.Add(m_Model->OnDataChange().Subscribe([this](std::int32_t id) { OnDataChange(id); }));
    m_Disposables.Add(m_View->BgClickObservable().Subscribe([this](const ClickEvent& click) {
        if (click.target.get() == click.current) // the bare background, not an item on it
            CloseOneLayer();
    }));
}

void GmPresenter::UnRegisterListener() {
    m_Disposables.Clear();
    // The exchange empties the map before the subscriptions end; the next column drawn makes a new
    // set for its level.
    for (const auto& [_, subscriptions] : std::exchange(m_levelDisposables, {}))
        subscriptions->Clear();
    FrameUpdateRegistry::UnregisterUpdate(this);
}

void GmPresenter::OnOpen() {
    FreshViewByDataId(m_Model->GetGmDataRootId());
}

// Hiding erases from the list, hence the walk over a copy. The root comes first with level 0, so
// its turn already closes every column and the later ids find an empty list.
void GmPresenter::OnClose() {
    for (const std::int32_t id : std::vector(m_displayedListIds))
        HideViewByDataId(id);
}

// The ids are dropped directly, not through HideViewByLevel, which needs the view and model
// released above. A click still awaiting its command checks IsDisposed and so leaves the null
// members alone.
void GmPresenter::OnDispose() {
    m_View = nullptr;
    m_Model = nullptr;
    m_Host = nullptr;
    m_Disposables.Dispose();
    m_displayedListIds.clear();
    for (const auto& [_, subscriptions] : std::exchange(m_levelDisposables, {}))
        subscriptions->Dispose();
    FrameUpdateRegistry::UnregisterUpdate(this);
}

bool GmPresenter::IsShown(std::int32_t id) const {
    return std::ranges::find(m_displayedListIds, id) != m_displayedListIds.end();
}

// A missing or childless element changes nothing. With the root (level 0), A (1) and B (2) open,
// drawing C of level 1 refills column 1, drops A and B from the list and leaves the root and C.
void GmPresenter::FreshViewByDataId(std::int32_t id) {
    const auto element = m_Model->GetGmDataById(id);
    if (!element || !element->HasChildren())
        return;
    const std::int32_t col = element->Level;
    const auto children = *element->Children; // Walked as it is now.
    m_View->ClearContainerLeftChild(col, static_cast<std::int32_t>(children.size()));
    auto& subscriptions = m_levelDisposables[col];
    if (!subscriptions)
        subscriptions = std::make_shared<Base::CompositeDisposable>();
    // The old handlers carry the ids of the elements drawn before; left in place, they could
    // answer a click on a reused row.
    subscriptions->Clear();

    for (std::int32_t i = 0; i < static_cast<std::int32_t>(children.size()); ++i) {
        const auto& child = children[static_cast<std::size_t>(i)];
        // The order of the casts matters: a parameter button is a button too, so it must be tried
        // first. One with IsPop falls through to the plain button row, as its fields appear in the
        // form. Text rows get no handlers.
        if (const auto para = std::dynamic_pointer_cast<GmParameterButtonData>(child); para && !para->IsPop) {
            m_View->FreshParaButtonItemByIndex(col, i, para->Title, para->ParaNames, para->ParaValues);
            FreshItemEvent(child->UuId, col, i);
        } else if (std::dynamic_pointer_cast<GmButtonData>(child)) {
            m_View->FreshButtonByIndex(col, i, child->Title);
            FreshItemEvent(child->UuId, col, i);
        } else if (const auto text = std::dynamic_pointer_cast<GmTextData>(child)) {
            m_View->FreshTextItemByIndex(col, i, text->Title, text->TextInfo);
        } else if (const auto toggle = std::dynamic_pointer_cast<GmToggleData>(child)) {
            m_View->FreshToggleByIndex(col, i, toggle->Title, toggle->Value);
            FreshItemEvent(child->UuId, col, i);
        }
    }
    // This also takes out id itself if it was open, so a redraw does not list it twice. It hides
    // column col as well, which is why the column is shown only afterwards.
    HideViewByLevel(col);
    m_View->ShowContainerByIndex(col, true);
    m_displayedListIds.push_back(id);
}

// The column's set must exist already, or at() throws std::out_of_range; FreshViewByDataId makes
// it first. A stream the view does not give for this row is passed over.
void GmPresenter::FreshItemEvent(std::int32_t childId, std::int32_t col, std::int32_t index) {
    Base::CompositeDisposable& subscriptions = *m_levelDisposables.at(col);
    // The click handler takes shared ownership because a command may run over many frames. The
    // toggle and field handlers finish at once and end with the column's subscriptions, so they
    // hold a plain this.
    if (const auto clicks = m_View->GetButtonClickObservable(col, index))
        subscriptions.Add(clicks.Subscribe([weak = weak_from_this(), childId](Base::Unit) {
            if (const auto self = weak.lock())
                OnClickBtn(self, childId).Forget();
        }));
    if (const auto clicks = m_View->GetClickEventObservable(col, index))
        subscriptions.Add(clicks.Subscribe([this, childId](const ClickEvent&) { OnClickToggle(childId); }));
    if (const auto fields = m_View->GetValueChangeObservables(col, index))
        for (std::size_t k = 0; k < fields->size(); ++k)
            subscriptions.Add((*fields)[k].Subscribe([this, childId, k](const std::string& value) {
                // The text goes into the model's element, so a redraw of the column shows it
                // again. The bound check covers a button with fewer values than fields.
                const auto para =
                    std::dynamic_pointer_cast<GmParameterButtonData>(m_Model->GetGmDataById(childId));
                if (para && k < para->ParaValues.size())
                    para->ParaValues[k] = value;
            }));
}

// Static, with the presenter as a parameter: the coroutine frame owns that copy, so the presenter
// lives across the co_await. IsDisposed is asked again after each point where a command ran,
// because OnDispose nulls the model and host used below.
Engine::Task<> GmPresenter::OnClickBtn(std::shared_ptr<GmPresenter> self, std::int32_t id) {
    if (self->IsDisposed())
        co_return;
    const auto element = std::dynamic_pointer_cast<GmButtonData>(self->m_Model->GetGmDataById(id));
    if (!element)
        co_return;
    // A click on an open element only closes its column and the deeper ones; the command does not
    // run again.
    if (self->IsShown(id)) {
        self->HideViewByLevel(element->Level);
        co_return;
    }
    if (const auto para = std::dynamic_pointer_cast<GmParameterButtonData>(element); para && para->IsPop) {
        self->m_Host->Open<GmParaBtnPresenter>({Base::Value::Of(id)});
        co_return;
    }
    const Base::Value result = element->Invoke();
    // The command may have turned the GM system off, or closed the menu.
    if (self->IsDisposed())
        co_return;
    // A string answer becomes a text below this button, with the button's id as parent, so the
    // last step can show it as a column. A task is awaited just for its end.
    if (result.Is<std::string>())
        self->m_Model->FreshTextData(id, result.As<std::string>());
    else if (const std::optional<Engine::Task<>> task = result.View<Engine::Task<>>()) {
        co_await *task;
        if (self->IsDisposed())
            co_return;
    }
    // During the wait the user may have closed the menu or the column holding this button; its
    // children would then stand on screen without their parent.
    if (self->m_Host->IsOpened<GmPresenter>() && self->IsShown(element->ParentId))
        self->FreshViewByDataId(id);
}

void GmPresenter::OnClickToggle(std::int32_t id) {
    if (const auto toggle = std::dynamic_pointer_cast<GmToggleData>(m_Model->GetGmDataById(id)))
        m_Model->FreshToggleData(id, !toggle->Value);
}

void GmPresenter::OnDataChange(std::int32_t id) {
    if (!IsShown(id))
        return;
    // A parent left without children must be hidden here, since FreshViewByDataId would return
    // early and leave the old rows up.
    const auto element = m_Model->GetGmDataById(id);
    if (element && element->HasChildren())
        FreshViewByDataId(id);
    else
        HideViewByDataId(id);
}

// Closes the given level and all deeper ones: with levels 0, 1 and 2 open, level 1 keeps just the
// first. An id the model no longer finds has no level to compare, so it is erased without hiding a
// container.
void GmPresenter::HideViewByLevel(std::int32_t level) {
    for (const std::int32_t id : std::vector(m_displayedListIds)) {
        const auto element = m_Model->GetGmDataById(id);
        if (element && element->Level < level)
            continue;
        if (element)
            m_View->ShowContainerByIndex(element->Level, false);
        std::erase(m_displayedListIds, id);
    }
}

void GmPresenter::HideViewByDataId(std::int32_t id) {
    if (const auto element = m_Model->GetGmDataById(id))
        HideViewByLevel(element->Level);
}

void GmPresenter::CloseOneLayer() {
    // With a single id only the root's column is left, so the panel itself closes.
    if (m_displayedListIds.size() < 2)
        m_Host->Close<GmPresenter>(false);
    else
        HideViewByDataId(m_displayedListIds.back());
}

// The pop-up form.

GmParaBtnPresenter::GmParaBtnPresenter(std::shared_ptr<GmItemParaBtn> view,
                                       std::shared_ptr<IGmContract::IModel> model,
                                       std::shared_ptr<Markup::MarkupUIManager> host)
    : MarkupBasePanel(view), m_View(std::move(view)), m_Model(std::move(model)), m_Host(std::move(host)) {}

void GmParaBtnPresenter::OnInit() {
    m_View->SetUss("PanelStyle", "paraBtnPop");
}

void GmParaBtnPresenter::RegisterListener() {
    // The id is read at the click, so this one subscription serves whichever button the form was
    // last opened for.
    m_Disposables.Add(m_View->m_SurBtn.Subscribe([this](Base::Unit) {
        if (const auto para =
                std::dynamic_pointer_cast<GmParameterButtonData>(m_Model->GetGmDataById(m_gmDataId)))
            para->Invoke();
    }));
    m_Disposables.Add(
        Markup::PanelElementExtensions::ClickAsObservable(std::shared_ptr<Engine::Ui::Element>(m_View))
            .Subscribe([this](const ClickEvent& click) {
                // A click on a field or button inside the form has another target and must not
                // close it.
                if (click.target.get() == click.current)
                    m_Host->Close<GmParaBtnPresenter>(false);
            }));
}

void GmParaBtnPresenter::UnRegisterListener() {
    m_Disposables.Clear();
}

// The field handlers capture the id given here, not m_gmDataId, so each writes only to the button
// it was made for.
void GmParaBtnPresenter::OnOpen(std::int32_t gmDataId) {
    m_gmDataId = gmDataId;
    const auto para = std::dynamic_pointer_cast<GmParameterButtonData>(m_Model->GetGmDataById(gmDataId));
    if (para)
        m_View->FreshView(para->Title, para->ParaNames, para->ParaValues);
    // Kept with the panel's other subscriptions, so that they end when it closes: else typing into the form
    // opened for another button would still write into this one.
    for (std::size_t k = 0; k < m_View->m_ParaValueObservables.size(); ++k)
        m_Disposables.Add(
            m_View->m_ParaValueObservables[k].Subscribe([this, gmDataId, k](const std::string& value) {
                const auto edited =
                    std::dynamic_pointer_cast<GmParameterButtonData>(m_Model->GetGmDataById(gmDataId));
                if (edited && k < edited->ParaValues.size())
                    edited->ParaValues[k] = value;
            }));
}

void GmParaBtnPresenter::OnDispose() {
    m_View = nullptr;
    m_Model = nullptr;
    m_Host = nullptr;
    m_Disposables.Dispose();
}

// The overlay.

GmKeyInfoPresenter::GmKeyInfoPresenter(std::shared_ptr<IGmContract::IKeyInfoView> view,
                                       std::shared_ptr<IGmContract::IModel> model,
                                       std::shared_ptr<Markup::MarkupUIManager> host)
    : MarkupBasePanel(view), m_View(std::move(view)), m_Model(std::move(model)), m_Host(std::move(host)) {}

void GmKeyInfoPresenter::RegisterListener() {
    m_Disposables.Add(
        m_Model->OnKeyInfoDataChange().Subscribe([this](const KeyInfoChange& c) { OnKeyInfoChange(c); }));
    m_Disposables.Add(
        m_Model->OnKeyInfoDataRemove().Subscribe([this](std::int32_t key) { OnKeyInfoRemove(key); }));
    // Ends an earlier subscription first: with two, a single click would open the menu and close
    // it again.
    m_MenuToggle.Dispose();
    m_MenuToggle = m_View->GmButtonClickObservable().Subscribe([this](const ClickEvent&) { ToggleMenu(); });
}

void GmKeyInfoPresenter::UnRegisterListener() {
    m_Disposables.Dispose();
}

void GmKeyInfoPresenter::OnOpen() {
    std::int32_t line = 0;
    for (const auto& [_, entry] : m_Model->GetGmKeyInfoDataList())
        m_View->FreshKeyInfoByIndex(line++, entry->KeyInfo);
}

void GmKeyInfoPresenter::OnKeyInfoChange(const KeyInfoChange& change) {
    const auto& entries = m_Model->GetGmKeyInfoDataList();
    if (!entries.contains(change.first))
        return;
    const auto position =
        static_cast<std::int32_t>(std::distance(entries.begin(), entries.find(change.first)));
    if (m_View->LineCount() > position)
        return m_View->FreshKeyInfoByIndex(position, change.second);
    auto entry = std::next(entries.begin(), m_View->LineCount());
    for (std::int32_t line = m_View->LineCount(); line <= position; ++line, ++entry)
        m_View->FreshKeyInfoByIndex(line, entry->second->KeyInfo);
}

void GmKeyInfoPresenter::OnKeyInfoRemove(std::int32_t key) {
    const auto& entries = m_Model->GetGmKeyInfoDataList();
    const auto position = static_cast<std::int32_t>(std::distance(entries.begin(), entries.lower_bound(key)));
    if (m_View->LineCount() > position)
        m_View->RemoveKeyInfo(position);
}

void GmKeyInfoPresenter::ToggleMenu() {
    if (m_Host->IsOpened<GmPresenter>()) {
        m_Host->Close<GmPresenter>(false);
    } else {
        m_Host->Open<GmPresenter>();
        // The overlay must stay above the menu just opened, so that its box can be clicked again
        // to close it.
        m_Host->SetOrderIndexToTop<GmKeyInfoPresenter>();
    }
}

void GmKeyInfoPresenter::OnDispose() {
    m_MenuToggle.Dispose();
    m_View = nullptr;
    m_Model = nullptr;
    m_Host = nullptr;
    m_Disposables.Dispose();
}

} // namespace Qor::Gm::Runtime::GMPanel
