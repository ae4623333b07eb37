#pragma once

#include "base/streams/Stream.h"
#include "engine/ui/elements/Widgets.h"
#include "qor/devtools/gm/IGmContract.h"
#include "qor/devtools/markup/MarkupBaseView.h"

#include <map>
#include <optional>

namespace Qor::Gm::Runtime::GMPanel {

using Engine::Ui::ClickEvent;
using ValueStreams = std::vector<Base::Stream<std::string>>;

/// What the menu presenter needs of its view: columns of items addressed by column and index.
class IGmContract::IView : public Markup::IMarkupUIContract::IView {
public:
    virtual void FreshButtonByIndex(std::int32_t col, std::int32_t index, const std::string& title) = 0;
    virtual void FreshParaButtonItemByIndex(std::int32_t col, std::int32_t index, const std::string& title,
                                            const Texts& paraNames, const Texts& paraValues) = 0;
    virtual void FreshTextItemByIndex(std::int32_t col, std::int32_t index, const std::string& title,
                                      const std::optional<std::string>& value) = 0;
    virtual void FreshToggleByIndex(std::int32_t col, std::int32_t index, const std::string& title,
                                    bool value) = 0;
    virtual void ClearContainerLeftChild(std::int32_t col, std::int32_t containerCount) = 0;
    virtual void ShowContainerByIndex(std::int32_t col, bool isShow) = 0;
    /// Empty streams stand for none.
    virtual Base::Stream<Base::Unit> GetButtonClickObservable(std::int32_t col, std::int32_t index) const = 0;
    virtual std::optional<ValueStreams> GetValueChangeObservables(std::int32_t col,
                                                                  std::int32_t index) const = 0;
    virtual Base::Stream<ClickEvent> GetClickEventObservable(std::int32_t col, std::int32_t index) const = 0;
    virtual Base::Stream<ClickEvent> BgClickObservable() const = 0;
};

/// What the overlay presenter needs of its view: one line a key-info entry, in a box that can be clicked.
class IGmContract::IKeyInfoView : public Markup::IMarkupUIContract::IView {
public:
    virtual void FreshKeyInfoByIndex(std::int32_t index, const std::optional<std::string>& title) = 0;
    virtual void RemoveKeyInfo(std::int32_t index) = 0;
    virtual std::int32_t LineCount() const = 0;
    virtual Base::Stream<ClickEvent> GmButtonClickObservable() const = 0;
};

/// Sets the line at `index` of a box, or adds one at its end.
void FreshLine(Engine::Ui::Element& box, std::int32_t index, const std::optional<std::string>& title);

/// A parameter button's form: a title, a text field a parameter and a submit button. Inline in the menu, or
/// as the pop-up form. Main thread only, as are all the views here.
class GmItemParaBtn final : public Markup::MarkupBaseView, public Markup::IMarkupUIContract::IView {
public:
    GmItemParaBtn() : MarkupBaseView("GmItemParaBtn") {}

    /// One field a name; `paraNames` and `paraValues` have the same length.
    void FreshView(const std::string& title, const Texts& paraNames, const Texts& paraValues);

    Base::Stream<Base::Unit> m_SurBtn;
    ValueStreams m_ParaValueObservables;

protected:
    void InitStyleSheets() override {}
    void OnBuilt() override;
    void OnDispose() override;

private:
    void RemoveTextFile();
    std::shared_ptr<Engine::Ui::TextField> CreateTextFile();

    std::shared_ptr<Engine::Ui::Label> m_Title;
    std::shared_ptr<Engine::Ui::ScrollView> m_ParaList;
};

/// A column that shows one title text.
class GmItemTitleLabel final : public Markup::MarkupBaseView {
public:
    GmItemTitleLabel() : MarkupBaseView("GmItemTitleLabel") {}
    void FreshTitle(const std::string& title);
    void FreshText(const std::optional<std::string>& text);

protected:
    void InitStyleSheets() override { SetUss("GmItemTitleLabelStyle", "itemTitleLabel"); }
    void OnBuilt() override;
    void OnDispose() override;

private:
    std::shared_ptr<Engine::Ui::Label> m_Title, m_Text;
};

/// The menu: a background that holds one column element per level, each a scroll view of items or a title
/// text, keyed col x 1000 + index.
class GmView final : public Markup::MarkupBaseView, public IGmContract::IView {
public:
    GmView() : MarkupBaseView("GmView") {}

    static std::int32_t IndexToId(std::int32_t col, std::int32_t index) { return col * 1000 + index; }

    void FreshButtonByIndex(std::int32_t col, std::int32_t index, const std::string& title) override;
    void FreshParaButtonItemByIndex(std::int32_t col, std::int32_t index, const std::string& title,
                                    const Texts& paraNames, const Texts& paraValues) override;
    void FreshTextItemByIndex(std::int32_t col, std::int32_t index, const std::string& title,
                              const std::optional<std::string>& value) override;
    void FreshToggleByIndex(std::int32_t col, std::int32_t index, const std::string& title,
                            bool value) override;
    void ClearContainerLeftChild(std::int32_t col, std::int32_t containerCount) override;
    void ShowContainerByIndex(std::int32_t col, bool isShow) override;
    Base::Stream<Base::Unit> GetButtonClickObservable(std::int32_t col, std::int32_t index) const override;
    std::optional<ValueStreams> GetValueChangeObservables(std::int32_t col,
                                                          std::int32_t index) const override;
    Base::Stream<ClickEvent> GetClickEventObservable(std::int32_t col, std::int32_t index) const override;
    Base::Stream<ClickEvent> BgClickObservable() const override { return m_BgClickObservable; }
    void FreshKeyInfoByIndex(std::int32_t index, const std::optional<std::string>& title);

    /// The column elements by column index.
    const std::vector<std::shared_ptr<Engine::Ui::Element>>& Columns() const { return m_ElemetnList; }
    const std::shared_ptr<Engine::Ui::Element>& Background() const { return m_Bg; }

protected:
    void OnBuilt() override;
    void OnDispose() override;

private:
    template <class T>
    std::shared_ptr<T> GetOrCreateElement(std::int32_t col,
                                          const std::function<std::shared_ptr<T>()>& factory);
    std::shared_ptr<Engine::Ui::ScrollView> GetOrCreateScrollView(std::int32_t col);
    template <class T>
    std::shared_ptr<T> GetOrCreateScrollItem(std::int32_t col, std::int32_t index,
                                             std::shared_ptr<T> (GmView::*factory)(std::int32_t,
                                                                                   std::int32_t));
    std::shared_ptr<Engine::Ui::Button> CreateButton(std::int32_t col, std::int32_t index);
    std::shared_ptr<GmItemParaBtn> CreateParaItem(std::int32_t col, std::int32_t index);
    std::shared_ptr<Engine::Ui::Toggle> CreateToggle(std::int32_t col, std::int32_t index);
    void RemoveContainerItem(std::int32_t col, std::int32_t index);
    void RemoveContainer(std::int32_t col);

    std::shared_ptr<Engine::Ui::Element> m_Bg;
    std::shared_ptr<Engine::Ui::GroupBox> m_keyInfoBox;
    std::vector<std::shared_ptr<Engine::Ui::Element>> m_ElemetnList;
    std::map<std::int32_t, Base::Stream<Base::Unit>> m_ButtonClickObservables;
    std::map<std::int32_t, ValueStreams> m_ParaValueObservables;
    std::map<std::int32_t, Base::Stream<ClickEvent>> m_ClickEventObservables;
    Base::Stream<ClickEvent> m_BgClickObservable;
    Base::Stream<ClickEvent> m_GmButtonClickObservable;
};

/// The overlay: a box of key-info lines that is also the GM button. The rest of it lets the pointer through.
class GmKeyInfoView final : public Markup::MarkupBaseView, public IGmContract::IKeyInfoView {
public:
    GmKeyInfoView() : MarkupBaseView("GmKeyInfoView") {}

    void FreshKeyInfoByIndex(std::int32_t index, const std::optional<std::string>& title) override;
    void RemoveKeyInfo(std::int32_t index) override;
    std::int32_t LineCount() const override { return m_keyInfoBox ? m_keyInfoBox->ChildCount() : 0; }
    Base::Stream<ClickEvent> GmButtonClickObservable() const override { return m_GmButtonClickObservable; }

    const std::shared_ptr<Engine::Ui::GroupBox>& Box() const { return m_keyInfoBox; }

protected:
    void OnBuilt() override;
    void OnDispose() override;

private:
    std::shared_ptr<Engine::Ui::GroupBox> m_keyInfoBox;
    Base::Stream<ClickEvent> m_GmButtonClickObservable;
};

} // namespace Qor::Gm::Runtime::GMPanel
