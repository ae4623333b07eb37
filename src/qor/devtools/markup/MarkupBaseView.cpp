/*
 * Fills a view from its markup asset, then styles it and lets the derived class look up its
 * children. The derived view's hooks run from `Build`, after construction.
 */
#include "qor/devtools/markup/MarkupBaseView.h"

#include "engine/assets/BuiltInResources.h"
#include "engine/core/Log.h"
#include "engine/ui/elements/Style.h"

namespace Qor::Markup {

void MarkupBaseView::Build() {
    m_Markup =
        Engine::BuiltInResources::Load<Engine::Ui::Markup>(fmt::format("{}/{}", MarkupFolder, m_ViewName));
    if (!m_Markup)
        Engine::Log::Info(m_ViewName + "：Markup加载路径错误，请检查资源路径");
    else {
        m_Markup->CloneInto(*this);
        InitStyleSheets();
    }
    OnBuilt();
}

void MarkupBaseView::InitStyleSheets() {
    SetUss("PanelStyle", "absolutePos");
}

void MarkupBaseView::SetUss(std::string_view ussName, std::string className) {
    const std::string name = fmt::format("{}/{}", StyleFolder, ussName);
    if (const auto sheet = Engine::BuiltInResources::Load<Engine::Ui::StyleSheet>(name)) {
        RemoveStyleSheet(sheet);
        AddStyleSheet(sheet);
    } else {
        Engine::Log::Warning("There is no style sheet " + name);
    }
    // Done even when the sheet is missing. Several calls add up their sheets, but only the class
    // of the last call stays.
    ClearClasses();
    AddClass(std::move(className));
}

void MarkupBaseView::Dispose() {
    if (std::exchange(m_IsDisposed, true))
        return;
    // Runs before the markup is released, so an override can still use `GetMarkup()`.
    OnDispose();
    m_Markup = nullptr;
}

} // namespace Qor::Markup
