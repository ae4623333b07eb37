#pragma once

#include "base/streams/Disposable.h"
#include "engine/ui/elements/Element.h"
#include "engine/ui/elements/Markup.h"

#include <string>

namespace Qor::Markup {

/// A panel's view: an element filled from the markup asset named after the view, styled by a sheet.
///
///     class ScoreView : public MarkupBaseView {
///     public:
///         ScoreView() : MarkupBaseView("ScoreView") {}
///     protected:
///         void OnBuilt() override { m_Score = Find<Engine::Ui::Label>("m_score"); }
///     };
///     auto view = MarkupBaseView::Make<ScoreView>();
///
/// Built in two steps, so that the derived view's `InitStyleSheets` is the one that runs: `Make` constructs
/// it, then copies the markup in, styles it and calls `OnBuilt`. A view whose markup is missing stays empty,
/// with a line in the log, and its named children are null. Main thread only.
class MarkupBaseView : public Engine::Ui::Element, public Base::Disposable {
public:
    /// Markup assets lie in this folder of the built-in resources, style sheets in `StyleFolder`.
    static constexpr std::string_view MarkupFolder = "Markup";
    static constexpr std::string_view StyleFolder = "Uss";

    template <class T, class... Args>
    static std::shared_ptr<T> Make(Args&&... args) {
        auto view = std::make_shared<T>(std::forward<Args>(args)...);
        view->Build();
        return view;
    }

    /// The sheet "Uss/`ussName`" once, and `className` as the only class. A missing sheet is logged.
    void SetUss(std::string_view ussName, std::string className);

    void Dispose() override;
    bool IsDisposed() const { return m_IsDisposed; }

    const Engine::Handle<Engine::Ui::Markup>& GetMarkup() const { return m_Markup; }

protected:
    explicit MarkupBaseView(std::string viewName) : m_ViewName(std::move(viewName)) {}

    /// By default the sheet "PanelStyle" with the class "absolutePos".
    virtual void InitStyleSheets();
    /// After the markup is in, also when it is missing: look up the named children here.
    virtual void OnBuilt() {}
    /// The first part of `Dispose`, once.
    virtual void OnDispose() {}

private:
    void Build();

    std::string m_ViewName;
    Engine::Handle<Engine::Ui::Markup> m_Markup;
    bool m_IsDisposed = false;
};

} // namespace Qor::Markup
