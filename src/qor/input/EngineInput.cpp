#include "qor/input/EngineInput.h"

#include "qor/input/InputMgr.h"

#include <algorithm>

using namespace Engine;

namespace QorInput {
namespace {

void Update(EngineTouch& touch, MapTouchState state, Vec2 position) {
    touch.set_state(state);
    touch.set_alive(state != MapTouchState::Release);
    touch.AddPosition(position);
}

} // namespace

void EngineInput::RegisterTouch() {
    InputMgr::RegisterMultiPointTouch("EngineInput",
                                      std::bind_front(&EngineInput::OnTouchStateChanged, shared_from_this()));
}

bool EngineInput::OnTouchStateChanged(const std::vector<DeviceTouch>& touches) {
    std::erase_if(m_Touches, [](const auto& touch) { return !touch->alive(); });
    for (const auto& touch : m_Touches)
        touch->set_alive(false);
    for (const DeviceTouch& device : touches)
        Advance(device);
    return false;
}

void EngineInput::Advance(const DeviceTouch& device) {
    const auto updateKept = [&](MapTouchState state) {
        const auto kept = std::ranges::find(m_Touches, device.fingerId, &EngineTouch::fingerId);
        if (kept != m_Touches.end())
            Update(**kept, state, device.position);
    };

    switch (device.phase) {
    case FingerPhase::Began:
        m_Touches.push_back(std::make_shared<EngineTouch>(device));
        Update(*m_Touches.back(), MapTouchState::Touch, device.position);
        break;
    case FingerPhase::Moved:
    case FingerPhase::Stationary: updateKept(MapTouchState::Touching); break;
    case FingerPhase::Ended:
    case FingerPhase::Canceled: updateKept(MapTouchState::Release); break;
    }
}

} // namespace QorInput
