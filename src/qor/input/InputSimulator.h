#pragma once

#include "qor/input/ITouchManagerImpl.h"
#include "qor/input/TouchSimulator.h"

namespace QorInput {

/// The mouse as three fingers: 0 is the left button, 1 the right and 2 the middle. A turn of the wheel shows
/// as finger 2 for one frame, and ends that finger's press if there is one.
class InputSimulator final : public ITouchManagerImpl, public std::enable_shared_from_this<InputSimulator> {
public:
    InputSimulator();

    int touchCount() const override { return static_cast<int>(mValidTouches.size()); }
    int deviceTouchCount() const override { return touchCount(); }
    std::shared_ptr<ITouch> GetTouch(int index) const override { return At(mValidTouches, index); }
    /// The list is made anew every frame, so there is nothing to clear.
    void ClearTouches() override {}
    void RegisterTouch() override;

    /// A mouse handler that never consumes. The call for finger 0 begins a frame.
    bool ActionTouchState(Engine::Vec3 mousePosition, Engine::Vec2 scrollDelta, int fingerID, int touchState);

private:
    void BeginFrame();
    void ApplyButton(TouchSimulator& touch, Engine::Vec2 position, int buttonState);
    void ApplyScroll(TouchSimulator& touch, Engine::Vec2 position, Engine::Vec2 scrollDelta);
    void EndAfterThisFrame(const TouchSimulator& touch);

    std::vector<std::shared_ptr<TouchSimulator>> mTouches;
    std::vector<std::shared_ptr<TouchSimulator>> mValidTouches;
    std::vector<int> mPendingTouches;
};

} // namespace QorInput
