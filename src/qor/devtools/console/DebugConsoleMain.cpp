#include "qor/devtools/console/DebugConsoleMain.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/text/Text.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleView.h"
#include "engine/console/Module.h"
#include "engine/gui/GuiLayer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "qor/devtools/console/ConsoleMainMenu.h"
#include "qor/devtools/console/CustomLogHandler.h"
#include "qor/devtools/console/DebugConsoleItemAttribute.h"
#include "qor/devtools/console/DebugConsoleRemote.h"
#include "qor/devtools/console/FpsDetector.h"

#include <fmt/format.h>

namespace DebugConosle {
namespace {

/// Turn it on here, and build again, to see the engine's log while the console runs.
constexpr bool PassesEngineLogOn = false;

struct HostState {
    Engine::Handle<DebugConsoleMain> instance;
    bool hasSetup = false;
    DebugConsoleMain::Callback onSetupSuccess;
    DebugConsoleMain::Callback onUninstall;
};

HostState& State() {
    static Base::Immortal<HostState> state;
    return *state;
}

} // namespace

bool DebugConsoleMain::IsListString(const DebugConsoleMain& host, std::string_view name) {
    return std::ranges::find(host.m_ListStringCommands, name) != host.m_ListStringCommands.end();
}

void DebugConsoleMain::Init(Callback onSetupSuccess, Callback onUninstall) {
    Engine::RegisterConsoleModule();
    CustomLogHandler::Init();
    HostState& state = State();
    state.onSetupSuccess = std::move(onSetupSuccess);
    state.onUninstall = std::move(onUninstall);
    const auto object = Engine::SceneObject::Create("[DebugConsole]");
    object->SetActive(false);
    object->KeepAcrossScenes();
    state.instance = object->AddComponent<DebugConsoleMain>();
}

DebugConsoleMain& DebugConsoleMain::GetInstance() {
    if (!State().instance)
        throw Base::InvalidOperationError("Please call init before use");
    return *State().instance;
}

bool DebugConsoleMain::HasSetup() {
    return State().hasSetup;
}

bool DebugConsoleMain::NeedToLog() {
    return PassesEngineLogOn;
}

void DebugConsoleMain::SetupConsole() {
    HostState& state = State();
    if (state.hasSetup)
        return;
    m_Components.emplace();
    const std::string path = fmt::format("{}/{}", ResFolder, ViewTemplateName);
    if (const auto view = Engine::BuiltInResources::Load<Engine::ObjectTemplate>(path)) {
        m_View = view->Instantiate(Owner());
        for (const auto& console : m_View->GetComponentsInSubtree<Engine::ConsoleView>())
            console->onSubmit = [](const std::string& line) { ExecuteCommand(line); };
    } else {
        Engine::Log::Error(fmt::format("DebugConsole has no view template at \"{}\".", path));
    }
    Owner()->SetActive(true);
    state.hasSetup = true;
    Engine::Log::Info("DebugConsole **Setup**");
    if (const auto callback = state.onSetupSuccess)
        callback(*this);
}

void DebugConsoleMain::SetConsoleVisible(bool visible) {
    if (!m_View)
        return;
    for (const auto& canvas : m_View->GetComponentsInSubtree<Engine::Canvas>())
        canvas->SetEnabled(visible);
}

void DebugConsoleMain::UninstallConsole() {
    HostState& state = State();
    if (!state.hasSetup)
        return;
    Engine::Destroy(std::exchange(m_View, {}));
    Owner()->SetActive(false);
    state.hasSetup = false;
    Engine::Log::Info("DebugConsole **Uninstall**");
    if (const auto callback = state.onUninstall)
        callback(*this);
}

void DebugConsoleMain::AddConsoleComponent(std::shared_ptr<ConsoleComponent> component) {
    if (!m_Components)
        throw Base::InvalidOperationError("Set the debug console up before adding components to it.");
    if (!component)
        throw Base::ArgumentNullError("component");
    m_Components->push_back(std::move(component));
}

void DebugConsoleMain::RegisterCommands(const Base::Type& type) {
    using enum Base::BindingFlags;
    for (const Base::Method* method : type.Methods(Public | Instance | Static)) {
        const auto* item = method->FindAttribute<DebugConsoleItemAttribute>();
        if (!item)
            continue;
        if (!method->isStatic) {
            Engine::Log::Warning(fmt::format("{}.{} needs an object, so it is no console command.",
                                             type.FullName(), method->name));
            continue;
        }
        Engine::ConsoleCommands::RegisterStaticCommand(method->name, item->Info().value_or(""), method->name,
                                                       type);
        if (item->IsListString() &&
            std::ranges::find(m_ListStringCommands, method->name) == m_ListStringCommands.end())
            m_ListStringCommands.push_back(method->name);
    }
}

Engine::ConsoleCommands::Outcome DebugConsoleMain::ExecuteCommand(std::string_view command) {
    std::vector<std::string> words = Base::Split(command, ' ');
    const auto& host = State().instance;
    if (words.size() >= 2 && host && IsListString(*host, words.front())) {
        const std::string rest = Base::Join(std::span(words).subspan(1), " ");
        words.resize(1);
        words.push_back(rest);
    }
    const Engine::ConsoleCommands::Outcome outcome = Engine::ConsoleCommands::Run(words);
    // The engine's log is silenced while the host runs, so its view hears of the outcome from here. The
    // command may have uninstalled the console or made another host.
    if (const auto& current = State().instance; current && current->m_View)
        for (const auto& view : current->m_View->GetComponentsInSubtree<Engine::ConsoleView>())
            view->Report(outcome);
    return outcome;
}

bool DebugConsoleMain::LogOrSend(const std::string& message) {
    if (!DebugConsoleRemote::Enabled())
        return false;
    DebugConsoleRemote::SendLog(message);
    return true;
}

void DebugConsoleMain::AddPresetCommandStr(const std::string& commandStr, const std::string& displayStr) {
    if (const auto menu = GetMainMenu())
        menu->AddPresetCommandStr(commandStr, displayStr);
}

std::shared_ptr<ConsoleMainMenu> DebugConsoleMain::GetMainMenu() const {
    const auto meter = GetConsoleComponent<FpsDetector>();
    return meter ? meter->MainMenu : nullptr;
}

void DebugConsoleMain::RemoveFPSDetector() {
    RemoveConsoleComponent<FpsDetector>();
}

void DebugConsoleMain::OnEnable() {
    m_GuiToken = Engine::GuiLayer::Drawing().Add([self = Engine::Handle<DebugConsoleMain>(this)] {
        if (self)
            self->DrawComponents();
    });
}

void DebugConsoleMain::OnDisable() {
    Engine::GuiLayer::Drawing().Remove(std::exchange(m_GuiToken, {}));
}

void DebugConsoleMain::OnUpdate() {
    if (!m_Components)
        return;
    // A copy: a component may add or remove components.
    for (const auto components = *m_Components; const auto& component : components)
        component->OnUpdate();
}

void DebugConsoleMain::DrawComponents() const {
    if (!m_Components)
        return;
    for (const auto components = *m_Components; const auto& component : components)
        component->OnGUIDrawing();
}

} // namespace DebugConosle
