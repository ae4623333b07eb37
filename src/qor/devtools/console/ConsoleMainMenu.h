#pragma once

#include "engine/core/Math.h"
#include "qor/devtools/console/ConsoleComponent.h"

#include <memory>
#include <vector>

namespace DebugConosle {

/// A folder or a command of the console's menu. A node without children is a command.
struct CommandNode {
    std::int32_t Deep = 0;
    std::string Desc;
    std::string FuncName; ///< The command line of a command; empty for a folder.
    std::weak_ptr<CommandNode> Parent;
    std::vector<std::shared_ptr<CommandNode>> Child;
    Engine::Vec2 scrollViewVector{0, 0};

    bool isFun() const { return Child.empty(); }
};

/// A cascading touch menu of preset command lines: a column for the chosen folder and one for each of its
/// ancestors, side by side from the left. Choosing a command runs it through the debug console.
class ConsoleMainMenu final : public ConsoleComponent {
public:
    ConsoleMainMenu();

    float m_width = 300;
    float m_height;          ///< Of the screen when the menu was made.
    float m_minHeight = 40;  ///< Of a button.
    float m_sensitivity = 1; ///< Scroll for each pixel that a finger moves.
    std::shared_ptr<CommandNode> Root = std::make_shared<CommandNode>();
    std::shared_ptr<CommandNode> ShowCommandNode = Root;

    /// `displayStr` is a path such as "Cheat/Combat/Kill": folders on the way are found by name or made.
    void AddPresetCommandStr(const std::string& commandStr, const std::string& displayStr);

    void OnGUIDrawing() override;
};

} // namespace DebugConosle
