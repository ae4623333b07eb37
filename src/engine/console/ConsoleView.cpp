/*
 * Shows log lines and command answers in a panel at the bottom of the screen and passes typed
 * lines to onSubmit or, without one, to ConsoleCommands. The log's listener only puts lines into a
 * locked inbox; TakeArrivals moves them into m_Lines when the view draws, reports or is asked for
 * its lines. OnUpdate adds and removes the drawing callback as the canvas goes on and off. A
 * submitted command can destroy the view, which decides the order of steps in Submit and Draw.
 */
#include "engine/console/ConsoleView.h"

#include "engine/console/ConsoleCommands.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/GuiLayer.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <mutex>

namespace Engine {
namespace {

constexpr float Margin = 8;
constexpr float InputHeight = 56;
constexpr float RunWidth = 120;
/// Far beyond any content: the scroll view stops at its end.
constexpr float End = 1e9f;

Color ColorOf(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
    case LogLevel::Assert:
    case LogLevel::Exception: return {1, 0.42f, 0.42f, 1};
    case LogLevel::Warning: return {1, 0.85f, 0.3f, 1};
    case LogLevel::Log: break;
    }
    return {0.92f, 0.92f, 0.92f, 1};
}

} // namespace

struct ConsoleView::Inbox {
    std::mutex mutex;
    std::vector<Line> lines;
};

const std::deque<ConsoleView::Line>& ConsoleView::Lines() {
    TakeArrivals();
    return m_Lines;
}

void ConsoleView::AddLine(LogLevel level, std::string text) {
    m_Lines.push_back({level, std::move(text)});
    // With maxLines at 0 or below, one line stays. A negative number cast to size_t would
    // otherwise lift the limit.
    while (m_Lines.size() > static_cast<std::size_t>(std::max(maxLines, 1)))
        m_Lines.pop_front();
    m_FollowsEnd = true;
}

void ConsoleView::Submit(const std::string& line) {
    AddLine(LogLevel::Log, "> " + line);
    // The command may destroy this view: keep what is needed first.
    const auto submit = onSubmit;
    if (submit) {
        submit(line);
        return;
    }
    // Tells after the command whether the view still exists; the outcome is a local and does not
    // depend on it.
    const Handle<ConsoleView> self(this);
    const ConsoleCommands::Outcome outcome = ConsoleCommands::RunLine(line);
    if (self)
        Report(outcome);
}

void ConsoleView::Report(const ConsoleCommands::Outcome& outcome) {
    if (outcome.text.empty())
        return;
    // The log hands lines over as they are written, so one that it brought for this run is still waiting.
    bool isBrought = false;
    if (m_Inbox) {
        // The search comes before TakeArrivals, which empties the inbox, and the lock ends before
        // it too, because it locks the same mutex.
        const std::lock_guard lock(m_Inbox->mutex);
        isBrought = std::ranges::any_of(m_Inbox->lines, [&](const Line& line) {
            return line.level == outcome.level && line.text == outcome.text;
        });
    }
    TakeArrivals();
    if (!isBrought)
        AddLine(outcome.level, outcome.text);
}

void ConsoleView::OnEnable() {
    m_Inbox = std::make_shared<Inbox>();
    // The listener holds the inbox and not the view, so a message from another thread never
    // touches m_Lines.
    m_LogToken = Log::MessageReceived().Add(
        [inbox = m_Inbox](const std::string& message, const std::string& /*trace*/, LogLevel level) {
            const std::lock_guard lock(inbox->mutex);
            inbox->lines.push_back({level, message});
        });
    OnUpdate();
}

void ConsoleView::OnDisable() {
    // Exchanging resets the tokens. An empty m_DrawToken is how OnUpdate knows that no drawing
    // callback is registered.
    Log::MessageReceived().Remove(std::exchange(m_LogToken, {}));
    GuiLayer::Drawing().Remove(std::exchange(m_DrawToken, {}));
}

void ConsoleView::OnUpdate() {
    // The canvas says nothing when it is switched, so its state is followed here.
    if (IsShown() == (m_DrawToken != Base::EventToken{}))
        return;
    if (m_DrawToken != Base::EventToken{})
        GuiLayer::Drawing().Remove(std::exchange(m_DrawToken, {}));
    else
        m_DrawToken = GuiLayer::Drawing().Add([self = Handle<ConsoleView>(this)] {
            if (self && self->IsShown())
                self->Draw();
        });
}

bool ConsoleView::IsShown() const {
    const auto canvas = Owner()->GetComponent<Canvas>();
    return IsRunning() && canvas && canvas->IsRunning();
}

void ConsoleView::TakeArrivals() {
    if (!m_Inbox)
        return;
    std::vector<Line> arrived;
    {
        // Swapping keeps the lock short: whoever writes to the log does not wait while lines are
        // added.
        const std::lock_guard lock(m_Inbox->mutex);
        arrived.swap(m_Inbox->lines);
    }
    for (Line& line : arrived)
        AddLine(line.level, std::move(line.text));
}

void ConsoleView::Draw() {
    TakeArrivals();
    const Vec2 screen(Screen::Size());
    const Vec2 panel(screen.x, screen.y * 0.45f);
    // On a screen of 1920 by 1080 the panel is 1920 by 486 and the log 1904 by 406. The input row
    // below starts at 422, with the button from 1792 to 1912.
    const Vec2 log(panel.x - 2 * Margin, panel.y - 3 * Margin - InputHeight);
    const Skin& skin = ImmediateGui::CurrentSkin();
    // One area, so that the window keeps its own parts in order over what lies beneath.
    ImmediateGui::BeginArea({0, screen.y - panel.y, panel.x, panel.y});
    ImmediateGui::Box({0, 0, panel.x, panel.y}, "", {.fill = {0.03f, 0.04f, 0.06f, 0.82f}});

    ImmediateGui::BeginArea({Margin, Margin, log.x, log.y});
    // Jumps to the end once after a new line; then the user's own scroll position holds until the
    // next one.
    m_Scroll = ImmediateGui::BeginScrollView(m_FollowsEnd ? Vec2(0, End) : m_Scroll, log);
    m_FollowsEnd = false;
    ControlStyle line = skin.label;
    line.padding = {4, 1};
    for (const Line& entry : m_Lines) {
        line.textColor = ColorOf(entry.level);
        ImmediateGui::LayoutLabel(entry.text, line);
    }
    ImmediateGui::EndScrollView();
    ImmediateGui::EndArea();

    const float top = panel.y - Margin - InputHeight;
    ControlStyle field = skin.textField;
    field.fontSize = 24;
    bool isSubmitted = ImmediateGui::SubmitField({Margin, top, panel.x - 3 * Margin - RunWidth, InputHeight},
                                                 m_Input, field);
    ControlStyle run = skin.button;
    run.fontSize = 24;
    isSubmitted |=
        ImmediateGui::Button({panel.x - Margin - RunWidth, top, RunWidth, InputHeight}, "执行", run);
    ImmediateGui::EndArea();
    // Comes last, since Submit may destroy the view: both areas are closed by now, and m_Input is
    // emptied before the call.
    if (isSubmitted && !m_Input.empty())
        Submit(std::exchange(m_Input, {}));
}

} // namespace Engine
