#pragma once

#include "base/Event.h"
#include "base/reflection/Type.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/scene/Component.h"
#include "qor/devtools/console/ConsoleComponent.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace DebugConosle {

class ConsoleMainMenu;

/// Hosts the in-game debug console: the console's view, its commands and the small GUI components that
/// draw over the game, such as the frame-rate meter.
///
///     DebugConsoleMain::Init(onSetUp, onUninstall);
///     DebugConsoleMain::GetInstance().SetupConsole();
///     DebugConsoleMain::GetInstance().AddConsoleComponent(std::make_shared<FpsDetector>());
///     DebugConsoleMain::GetInstance().RegisterCommands(Base::TypeOf<Cheats>());
///
/// `Init` also silences the engine's log for good: lines that the framework's log facade raises as its own
/// still reach the log files. The host lives on an object of its own that survives scene loads, and runs
/// its components only while set up. Main thread only.
class DebugConsoleMain final : public Engine::Component {
public:
    using Callback = std::function<void(DebugConsoleMain& host)>;

    /// The built-in resources folder of the console's view template.
    static constexpr std::string_view ResFolder = "DebugConsole";
    static constexpr std::string_view ViewTemplateName = "ConsoleView";

    static void Init(Callback onSetupSuccess = {}, Callback onUninstall = {});
    /// Throws `InvalidOperationError` before `Init`.
    static DebugConsoleMain& GetInstance();
    static bool HasSetup();
    /// A build switch: whether the silenced engine log still passes its lines on. Off.
    static bool NeedToLog();

    /// Puts the view on screen and starts a fresh, empty list of components. Without a view template the
    /// console is set up without a view.
    void SetupConsole();
    /// Shows or hides the view, which keeps its lines meanwhile.
    void SetConsoleVisible(bool visible);
    void UninstallConsole();
    /// The view's object while set up; null otherwise.
    const Engine::Handle<Engine::SceneObject>& ViewInstance() const { return m_View; }

    /// Throws `InvalidOperationError` before the first set-up, which makes the list.
    void AddConsoleComponent(std::shared_ptr<ConsoleComponent> component);
    template <class T>
    std::shared_ptr<T> GetConsoleComponent() const {
        if (m_Components)
            for (const auto& component : *m_Components)
                if (auto match = std::dynamic_pointer_cast<T>(component))
                    return match;
        return nullptr;
    }
    template <class T>
    bool RemoveConsoleComponent() {
        if (!m_Components)
            return false;
        // Only the first: a component added twice stays once.
        const auto found = std::ranges::find_if(*m_Components, [](const auto& component) {
            return std::dynamic_pointer_cast<T>(component) != nullptr;
        });
        if (found == m_Components->end())
            return false;
        m_Components->erase(found);
        return true;
    }

    /// Registers each public static method of the type that carries a `DebugConsoleItemAttribute`, or one
    /// derived from it, as a console command under its own name. An instance method cannot run without an
    /// object: it is left out with a warning.
    void RegisterCommands(const Base::Type& type);

    /// Runs a line cut at each blank. A command marked as taking a list string gets all of the line after its
    /// name as one argument. The console's window shows what went wrong, or the text the command answered,
    /// and so does the outcome for a caller that shows it elsewhere.
    static Engine::ConsoleCommands::Outcome ExecuteCommand(std::string_view command);

    /// Sends the message to the remote log console when it is enabled, and answers whether it did.
    static bool LogOrSend(const std::string& message);

    /// These reach the menu of the first frame-rate meter among the components, and do nothing without one.
    void AddPresetCommandStr(const std::string& commandStr, const std::string& displayStr);
    std::shared_ptr<ConsoleMainMenu> GetMainMenu() const;
    void RemoveFPSDetector();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void DrawComponents() const;
    static bool IsListString(const DebugConsoleMain& host, std::string_view name);

    std::optional<std::vector<std::shared_ptr<ConsoleComponent>>> m_Components;
    Engine::Handle<Engine::SceneObject> m_View;
    std::vector<std::string> m_ListStringCommands;
    Base::EventToken m_GuiToken{};
};

} // namespace DebugConosle
