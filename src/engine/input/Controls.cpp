/*
 * Gathers input reports between frames and turns them, once a frame, into a snapshot that the
 * getters read. The Report methods add to the reported half of one shared state, and BeginFrame
 * moves that into the visible half, so what a getter returns does not change in mid-frame. Wheel,
 * text and editing keys move over whole, while button edges and finger reports can stay queued for
 * later frames.
 */
#include "engine/input/Controls.h"

#include "base/Error.h"
#include "base/Immortal.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// Relies on Escape being the last enumerator; StateOf would refuse a button added after it.
constexpr std::size_t ButtonCount = static_cast<std::size_t>(Button::Escape) + 1;

struct ButtonState {
    bool isHeld = false;
    bool hasChanged = false;
};

struct Edge {
    Button button;
    bool isDown;
    // Where the pointer was at the time, so a click shown some frames late still lands in the
    // right place.
    Vec2 mousePosition;
};

struct State {
    std::array<ButtonState, ButtonCount> buttons;
    Vec2 mousePosition;
    Vec2 wheel;
    std::vector<DeviceTouch> touches;
    std::string typed;
    std::vector<EditKey> editKeys;

    std::deque<Edge> reportedEdges;
    Vec2 reportedPosition;
    Vec2 reportedWheel;
    std::vector<DeviceTouch> reportedFingers;
    std::string reportedTyped;
    std::vector<EditKey> reportedEditKeys;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

ButtonState& StateOf(Button button) {
    const auto index = static_cast<std::size_t>(button);
    if (index >= ButtonCount)
        throw Base::IndexError("There is no such button.");
    return GetState().buttons[index];
}

/// While edges are waiting, the mouse stays where the last one that is shown happened.
void TakeMouse(State& state) {
    for (ButtonState& button : state.buttons)
        button.hasChanged = false;
    state.wheel = std::exchange(state.reportedWheel, {});

    // With a button up and down, up, down queued, the first frame shows the press, the second the
    // release and the third the other press.
    for (; !state.reportedEdges.empty(); state.reportedEdges.pop_front()) {
        const Edge& edge = state.reportedEdges.front();
        ButtonState& button = StateOf(edge.button);
        // An edge that repeats the present state, such as a second press while held, is dropped
        // and does not use up the frame.
        if (button.isHeld == edge.isDown)
            continue;
        // Leaves this edge at the front. All edges behind it wait too, even those of other
        // buttons, which keeps their order.
        if (button.hasChanged)
            return;
        button = {.isHeld = edge.isDown, .hasChanged = true};
        state.mousePosition = edge.mousePosition;
    }
    state.mousePosition = state.reportedPosition;
}

bool IsOver(const DeviceTouch& touch) {
    return touch.phase == FingerPhase::Ended || touch.phase == FingerPhase::Canceled;
}

/// False when the finger has used up this frame. A report of a finger that is not down is dropped.
bool TryApply(const DeviceTouch& report, std::vector<DeviceTouch>& touches) {
    const auto touch = std::ranges::find(touches, report.fingerId, &DeviceTouch::fingerId);
    if (touch == touches.end()) {
        if (report.phase == FingerPhase::Began)
            touches.push_back(report);
        return true;
    }
    // The phase then stays as it is for the rest of the pass, so later reports of this finger wait
    // as well and cannot overtake this one.
    if (touch->phase == FingerPhase::Began || IsOver(*touch))
        return false;

    // Adds up over the frame: reports that take a finger from 10 to 12 and on to 15 give a
    // movement of 5.
    touch->movement += report.position - touch->position;
    touch->position = report.position;
    if (IsOver(report))
        touch->phase = report.phase;
    else if (touch->movement != Vec2())
        touch->phase = FingerPhase::Moved;
    return true;
}

void TakeFingers(State& state) {
    // Frees the ids of fingers that were shown as over, so a waiting report can begin a new touch
    // with the same id.
    std::erase_if(state.touches, IsOver);
    for (DeviceTouch& touch : state.touches) {
        touch.phase = FingerPhase::Stationary;
        touch.movement = {};
    }

    // Reports that must wait are packed to the front in their old order.
    std::size_t waiting = 0;
    for (const DeviceTouch& report : state.reportedFingers)
        if (!TryApply(report, state.touches))
            state.reportedFingers[waiting++] = report;
    state.reportedFingers.resize(waiting);
}

} // namespace

bool Controls::WentDown(Button button) {
    return StateOf(button).hasChanged && IsHeld(button);
}

bool Controls::IsHeld(Button button) {
    return StateOf(button).isHeld;
}

bool Controls::WentUp(Button button) {
    return StateOf(button).hasChanged && !IsHeld(button);
}

Vec2 Controls::MousePosition() {
    return GetState().mousePosition;
}

Vec2 Controls::Wheel() {
    return GetState().wheel;
}

std::span<const DeviceTouch> Controls::Touches() {
    return GetState().touches;
}

const std::string& Controls::TypedText() {
    return GetState().typed;
}

std::span<const EditKey> Controls::EditKeys() {
    return GetState().editKeys;
}

void Controls::ReportButton(Button button, bool isDown) {
    StateOf(button); // Refuses a bad button now, before it can jam the queue.
    // The edge takes the position reported last, so a caller reports the position before the
    // button.
    GetState().reportedEdges.push_back({button, isDown, GetState().reportedPosition});
}

void Controls::ReportMousePosition(Vec2 position) {
    GetState().reportedPosition = position;
}

void Controls::ReportWheel(Vec2 notches) {
    GetState().reportedWheel += notches;
}

void Controls::ReportFinger(int fingerId, FingerPhase phase, Vec2 position) {
    GetState().reportedFingers.push_back({fingerId, position, {}, phase});
}

void Controls::ReportTyped(std::string_view text) {
    GetState().reportedTyped += text;
}

void Controls::ReportEditKey(EditKey key) {
    GetState().reportedEditKeys.push_back(key);
}

void Controls::BeginFrame() {
    State& state = GetState();
    TakeMouse(state);
    TakeFingers(state);
    state.typed = std::exchange(state.reportedTyped, {});
    state.editKeys = std::exchange(state.reportedEditKeys, {});
}

} // namespace Engine
