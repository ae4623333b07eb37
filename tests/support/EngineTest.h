#pragma once

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "support/Folders.h"

#include <gmock/gmock.h>

namespace Testing {

/// An engine with empty package and data folders, on a clock that the test drives.
///
/// The test fails when the engine logs an error that it does not take with `TakeErrors`.
class EngineTest : public testing::Test {
protected:
    static constexpr double FrameSeconds = 1.0 / 60;

    EngineTest();
    ~EngineTest() override;

    static void Step(int frames = 1, double seconds = FrameSeconds);

    /// Runs frames until `condition` holds, giving other threads time in between. Throws when that takes a
    /// minute of real time. Pass 0 seconds to keep game time still meanwhile.
    static void StepUntil(const std::function<bool()>& condition, double seconds = FrameSeconds);

    template <class T>
    static T Await(Engine::Task<T> task, double seconds = FrameSeconds) {
        StepUntil([&] { return task.IsDone(); }, seconds);
        return task.Result();
    }

    /// The errors and exceptions logged since the last call.
    std::vector<std::string> TakeErrors();

    /// The same for warnings and plain lines.
    std::vector<std::string> TakeMessages();

    TemporaryFolder m_Package;
    TemporaryFolder m_Data;

private:
    struct Lines;
    std::shared_ptr<Lines> m_Lines;
};

} // namespace Testing
