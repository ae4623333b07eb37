#pragma once

#include "engine/console/ConsoleCommands.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <deque>
#include <functional>

namespace Engine {

/// The in-game console's window: the latest log lines over the lower part of the screen, and a line on which
/// to type a command. It is drawn while it runs and the canvas on its object is enabled, which is how a host
/// hides it without losing its lines; a hidden view costs no GUI pass.
///
///     view->onSubmit = [](const std::string& line) { MyHost::Execute(line); };
///
/// It gathers log lines from any thread while it runs, and shows them on the main thread.
class ConsoleView final : public Component {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    /// The oldest lines go beyond this many.
    std::int32_t maxLines = 300;

    /// Runs a submitted line; when empty, `ConsoleCommands::RunLine` does and the view reports its outcome.
    /// One that runs the line itself reports the outcome to the view.
    std::function<void(const std::string&)> onSubmit;

    /// What the log window holds, oldest first, with the lines of other threads that have arrived.
    const std::deque<Line>& Lines();
    void AddLine(LogLevel level, std::string text);

    /// Runs a line as if it had been typed and submitted.
    void Submit(const std::string& line);
    /// Shows the outcome's line, unless the log has just brought the same line: with the log silenced, this
    /// is how a mistake on the command line still shows.
    void Report(const ConsoleCommands::Outcome& outcome);

private:
    struct Inbox;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    bool IsShown() const;
    void TakeArrivals();
    void Draw();

    std::shared_ptr<Inbox> m_Inbox;
    Base::EventToken m_LogToken{};
    Base::EventToken m_DrawToken{};
    std::deque<Line> m_Lines;
    std::string m_Input;
    Vec2 m_Scroll;
    bool m_FollowsEnd = true;
};

} // namespace Engine
