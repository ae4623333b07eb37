#pragma once

#include "qor/input/ITouchManagerImpl.h"

namespace QorInput {

/// The frame's touches, from fingers or from the mouse, each knowing whether the UI blocks it. Read it after
/// `InputMgr::Update`. Main thread only; all but `ClearTouches` throw before `Init`.
class TouchManager {
public:
    /// Without a source, takes the mouse where `InputUtils::IsGooglePC` and the fingers elsewhere. A desktop
    /// build that wants touches passes an `InputSimulator`, after `InputMgr::Init`.
    static void Init(std::shared_ptr<ITouchManagerImpl> impl = nullptr);

    static int touchCount();
    static int deviceTouchCount();

    /// A touch's UI flags are worked out where it is when it is first asked for, and then stay.
    static std::shared_ptr<ITouch> GetTouch(int index);

    static void ClearTouches();

    /// Appends the touches that the world may use: those not blocked for both click and drag.
    static void DebugGetTouches4Map(std::vector<std::shared_ptr<ITouch>>& touches);

private:
    static void DebugSetupFlags(ITouch& touch);
};

} // namespace QorInput
