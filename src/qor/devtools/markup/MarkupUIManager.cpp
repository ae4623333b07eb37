/*
 * Opens, orders and closes panels on a single UI document that sits on one host object. Opening
 * goes from a type to its simple name, from there to a kept presenter or a new one out of the
 * container, and ends with the view under the document's root. Two records carry the state: the
 * dictionary holds the presenters that are kept, open or not, and the name list holds those that
 * are open now.
 */
#include "qor/devtools/markup/MarkupUIManager.h"

#include "base/Error.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/elements/Element.h"
#include "qor/devtools/markup/Container.h"

#include <algorithm>

namespace Qor::Markup {

MarkupUIManager::MarkupUIManager(std::shared_ptr<Container> container) : m_Container(std::move(container)) {
    m_Host = Engine::SceneObject::Create("[MarkupUIManager]");
    m_Document = m_Host->AddComponent<Engine::Ui::UiDocument>();
    m_Host->KeepAcrossScenes();

    auto settings = Engine::BuiltInResources::Load<Engine::Ui::PanelSettings>("PanelSettings");
    if (!settings) {
        Engine::Log::Warning("There are no panel settings \"PanelSettings\"; the panels use their own");
        settings = Engine::Create<Engine::Ui::PanelSettings>();
    }
    settings->scaleMode = Engine::Ui::PanelScaleMode::ConstantPhysicalSize;
    // A quarter below the screen's own value: on a 160 dpi screen the reference is 120.
    settings->referenceDpi = Engine::Application::Facts().screenDpi * 0.75f;
    settings->sortingOrder = 99000;
    m_Document->panelSettings = settings;
}

MarkupUIManager::~MarkupUIManager() = default;

std::shared_ptr<MarkupBasePanel> MarkupUIManager::ResolvePanel(const Base::Type& type) {
    // `Dispose` drops the container and empties the dictionary, so an `Open` after it ends here,
    // before the document is touched.
    if (!m_Container)
        throw Base::ObjectDisposedError("The panel host is disposed");
    const Base::Value made = m_Container->Resolve(type);
    if (!made || !made.Is<MarkupBasePanel>())
        throw Base::NullReferenceError("The container cannot make the panel " + type.FullName());
    return made.As<std::shared_ptr<MarkupBasePanel>>();
}

void MarkupUIManager::Open(const Base::Type& type, std::vector<Base::Value> paras) {
    const std::string name = type.Name();
    if (IsOpened(name))
        return;
    auto found = m_PanelDict.find(name);
    if (found == m_PanelDict.end()) {
        // The presenter is resolved before anything is inserted, so a throw leaves no entry
        // behind. `Init` goes with the new entry: a panel forgotten through `Close` with `dispose`
        // gets it again on its next opening.
        found = m_PanelDict.emplace(name, ResolvePanel(type)).first;
        found->second->Init();
    }
    const std::shared_ptr<MarkupBasePanel> panel = found->second; // Held: "OnOpen" may close it.
    panel->Open();

    // The base panel declares no "OnOpen", since its parameters differ from panel to panel, so it
    // is looked up by name. None is fine, and `paras` then goes unused; with two or more there is
    // no rule for choosing.
    std::vector<const Base::Method*> onOpen;
    for (const Base::Method* method :
         type.Methods(Base::BindingFlags::Public | Base::BindingFlags::Instance | Base::BindingFlags::Static))
        if (method->name == "OnOpen")
            onOpen.push_back(method);
    if (onOpen.size() > 1)
        throw Base::InvalidOperationError("Ambiguous match found for " + name + ".OnOpen");
    if (!onOpen.empty())
        onOpen.front()->Invoke(onOpen.front()->isStatic ? Base::Value() : Base::Value::Of(panel), paras);

    // `IView` is not an element itself. A view that is null or no element is simply not shown, and
    // the panel still counts as open.
    if (const auto view = std::dynamic_pointer_cast<Engine::Ui::Element>(panel->View))
        m_Document->Root()->Add(view);
    m_OpenedPanelNames.push_back(name);
}

void MarkupUIManager::Close(const std::string& panelName, bool dispose) {
    const auto found = m_PanelDict.find(panelName);
    if (found == m_PanelDict.end())
        return;
    // Held for the whole method, because erasing the dictionary entry below may drop the manager's
    // own reference.
    const std::shared_ptr<MarkupBasePanel> panel = found->second;
    panel->Close();
    // A view that now sits under another parent is left there.
    if (const auto view = std::dynamic_pointer_cast<Engine::Ui::Element>(panel->View);
        view && m_Document && view->Parent() == m_Document->Root().get())
        m_Document->Root()->Remove(*view);
    std::erase(m_OpenedPanelNames, panelName);
    if (dispose)
        m_PanelDict.erase(panelName);
}

void MarkupUIManager::CloseAll(bool dispose) {
    // Walks a copy, because `Close` erases from the list of open names.
    for (const std::string& name : std::vector(m_OpenedPanelNames))
        Close(name, dispose);
}

void MarkupUIManager::SetOrderIndexToTop(const std::string& panelName) {
    // A closed panel's view stays off the screen.
    const auto found = m_PanelDict.find(panelName);
    if (found == m_PanelDict.end() || !IsOpened(panelName))
        return;
    if (const auto view = std::dynamic_pointer_cast<Engine::Ui::Element>(found->second->View)) {
        const auto& root = m_Document->Root();
        root->Insert(root->ChildCount() - 1, view);
    }
}

bool MarkupUIManager::IsOpened(const std::string& panelName) const {
    return std::ranges::find(m_OpenedPanelNames, panelName) != m_OpenedPanelNames.end();
}

void MarkupUIManager::Dispose() {
    if (std::exchange(m_IsDisposed, true))
        return;
    // The container may hold this manager in turn, so letting go here keeps the two from holding
    // each other alive. Panels are only dropped: disposing them is left to the container.
    m_Container = nullptr;
    m_OpenedPanelNames.clear();
    m_PanelDict.clear();
    if (m_Document)
        m_Document->Root()->Clear();
    Engine::Destroy(m_Host);
}

} // namespace Qor::Markup
