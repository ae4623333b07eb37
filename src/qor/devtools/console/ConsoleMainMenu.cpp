#include "qor/devtools/console/ConsoleMainMenu.h"

#include "base/text/Text.h"
#include "engine/core/Geometry.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/Controls.h"
#include "qor/devtools/console/DebugConsoleMain.h"

namespace DebugConosle {

using Engine::ImmediateGui;

ConsoleMainMenu::ConsoleMainMenu() : m_height(static_cast<float>(Engine::Screen::Size().y) * 0.6f) {}

void ConsoleMainMenu::AddPresetCommandStr(const std::string& commandStr, const std::string& displayStr) {
    const std::vector<std::string> segments = Base::Split(Base::Trim(displayStr), '/');
    std::shared_ptr<CommandNode> folder = Root;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        const auto found = std::ranges::find(folder->Child, segments[i], &CommandNode::Desc);
        if (found != folder->Child.end()) {
            folder = *found;
            continue;
        }
        auto made = std::make_shared<CommandNode>(
            CommandNode{.Deep = folder->Deep + 1, .Desc = segments[i], .Parent = folder});
        folder->Child.push_back(made);
        folder = std::move(made);
    }
    folder->Child.push_back(std::make_shared<CommandNode>(CommandNode{
        .Deep = folder->Deep + 1, .Desc = segments.back(), .FuncName = commandStr, .Parent = folder}));
}

void ConsoleMainMenu::OnGUIDrawing() {
    ImmediateGui::CurrentSkin().button.fontSize = 24;

    const auto touches = Engine::Controls::Touches();
    const bool isTouched = !touches.empty();
    const Engine::Vec2 delta = isTouched && touches.front().phase == Engine::FingerPhase::Moved
                                   ? touches.front().movement
                                   : Engine::Vec2();

    for (std::shared_ptr<CommandNode> node = ShowCommandNode; node; node = node->Parent.lock()) {
        const Engine::Rect area{m_width * static_cast<float>(node->Deep), 100, m_width, m_height};
        // Compared as the touch reports it, from the bottom of the screen.
        if (isTouched && area.Contains(touches.front().position))
            node->scrollViewVector += m_sensitivity * delta;

        ImmediateGui::BeginArea(area);
        node->scrollViewVector = ImmediateGui::BeginScrollView(node->scrollViewVector, {m_width, m_height});
        // A copy: a command may change the menu.
        for (const auto children = node->Child; const auto& child : children) {
            if (!ImmediateGui::LayoutButton(child->Desc, {.minHeight = m_minHeight}))
                continue;
            ShowCommandNode = child;
            if (child->isFun())
                DebugConsoleMain::ExecuteCommand(child->FuncName);
        }
        ImmediateGui::EndScrollView();
        ImmediateGui::EndArea();
    }
}

} // namespace DebugConosle
