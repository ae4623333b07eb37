#pragma once

#include "qor/input/EngineTouch.h"
#include "qor/input/ITouchManagerImpl.h"

namespace QorInput {

/// The device's fingers as touches, in the order in which they began. A lifted finger stays for one frame, in
/// the state `Release`.
class EngineInput final : public ITouchManagerImpl, public std::enable_shared_from_this<EngineInput> {
public:
    int touchCount() const override { return static_cast<int>(m_Touches.size()); }
    int deviceTouchCount() const override { return static_cast<int>(Engine::Controls::Touches().size()); }
    std::shared_ptr<ITouch> GetTouch(int index) const override { return At(m_Touches, index); }
    void ClearTouches() override { m_Touches.clear(); }
    void RegisterTouch() override;

    /// Never consumes the touches.
    bool OnTouchStateChanged(const std::vector<Engine::DeviceTouch>& touches);

private:
    void Advance(const Engine::DeviceTouch& device);

    std::vector<std::shared_ptr<EngineTouch>> m_Touches;
};

} // namespace QorInput
