#pragma once

#include "base/streams/CompositeDisposable.h"
#include "engine/core/Task.h"
#include "qor/devtools/gm/GmViews.h"
#include "qor/devtools/markup/MarkupBasePanel.h"
#include "qor/devtools/markup/MarkupUIManager.h"

#include <map>
#include <memory>
#include <vector>

namespace Qor::Gm::Runtime::GMPanel {

/// The drill-down menu over the GM tree: column 0 shows the root's children, and opening an element shows
/// its children in the column of its level, closing that column and every deeper one first. Escape or a
/// click on the bare background closes one column, and the menu with the last.
///
/// Main thread only. Made by the GM container; held by shared pointers, since a click keeps its presenter
/// alive while the command runs or is awaited.
class GmPresenter final : public Markup::MarkupBasePanel, public std::enable_shared_from_this<GmPresenter> {
public:
    GmPresenter(std::shared_ptr<IGmContract::IView> view, std::shared_ptr<IGmContract::IModel> model,
                std::shared_ptr<Markup::MarkupUIManager> host);
    ~GmPresenter() override;

    /// Shows the root's children.
    void OnOpen();

    /// The ids of the elements whose children are on screen, shallowest first.
    const std::vector<std::int32_t>& DisplayedListIds() const { return m_displayedListIds; }

protected:
    void RegisterListener() override;
    void UnRegisterListener() override;
    void OnClose() override;
    void OnDispose() override;

private:
    void FreshViewByDataId(std::int32_t id);
    void FreshItemEvent(std::int32_t childId, std::int32_t col, std::int32_t index);
    static Engine::Task<> OnClickBtn(std::shared_ptr<GmPresenter> self, std::int32_t id);
    void OnClickToggle(std::int32_t id);
    void OnDataChange(std::int32_t id);
    void HideViewByLevel(std::int32_t level);
    void HideViewByDataId(std::int32_t id);
    void CloseOneLayer();
    bool IsShown(std::int32_t id) const;

    std::shared_ptr<IGmContract::IView> m_View;
    std::shared_ptr<IGmContract::IModel> m_Model;
    std::shared_ptr<Markup::MarkupUIManager> m_Host;
    Base::CompositeDisposable m_Disposables;
    std::vector<std::int32_t> m_displayedListIds;
    std::map<std::int32_t, std::shared_ptr<Base::CompositeDisposable>> m_levelDisposables;
};

/// The pop-up form of a parameter button: its fields edit the button's values, its submit button runs it,
/// and a click on the form's own background closes it.
class GmParaBtnPresenter final : public Markup::MarkupBasePanel {
public:
    GmParaBtnPresenter(std::shared_ptr<GmItemParaBtn> view, std::shared_ptr<IGmContract::IModel> model,
                       std::shared_ptr<Markup::MarkupUIManager> host);

    void OnOpen(std::int32_t gmDataId);

protected:
    void OnInit() override;
    void RegisterListener() override;
    void UnRegisterListener() override;
    void OnDispose() override;

private:
    std::shared_ptr<GmItemParaBtn> m_View;
    std::shared_ptr<IGmContract::IModel> m_Model;
    std::shared_ptr<Markup::MarkupUIManager> m_Host;
    Base::CompositeDisposable m_Disposables;
    std::int32_t m_gmDataId = -1;
};

/// The overlay: one line a key-info entry, in key order, kept current from the model. A click on its box
/// opens the menu, and the next closes it.
class GmKeyInfoPresenter final : public Markup::MarkupBasePanel {
public:
    GmKeyInfoPresenter(std::shared_ptr<IGmContract::IKeyInfoView> view,
                       std::shared_ptr<IGmContract::IModel> model,
                       std::shared_ptr<Markup::MarkupUIManager> host);

    /// Writes every entry's line.
    void OnOpen();

protected:
    void RegisterListener() override;
    void UnRegisterListener() override;
    void OnDispose() override;

private:
    void OnKeyInfoChange(const KeyInfoChange& change);
    void OnKeyInfoRemove(std::int32_t key);
    void ToggleMenu();

    std::shared_ptr<IGmContract::IKeyInfoView> m_View;
    std::shared_ptr<IGmContract::IModel> m_Model;
    std::shared_ptr<Markup::MarkupUIManager> m_Host;
    Base::CompositeDisposable m_Disposables;
    Base::Subscription m_MenuToggle; // Lives as long as the view.
};

} // namespace Qor::Gm::Runtime::GMPanel
