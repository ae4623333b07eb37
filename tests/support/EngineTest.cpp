/*
 * Sets up the engine for a test on temporary folders and a hand-driven clock, and collects its
 * log. The log handler sorts lines into two lists, which the Take methods empty and the destructor
 * checks for leftover errors.
 */
#include "support/EngineTest.h"

#include "base/Error.h"
#include "engine/assets/Module.h"

#include <cstdlib>
#include <thread>

using namespace Engine;
using namespace std::chrono_literals;

namespace Testing {

struct EngineTest::Lines {
    std::mutex mutex;
    std::vector<std::string> errors;
    std::vector<std::string> messages;
};

// The log handler holds its own share of the lists, so they stay valid for as long as the handler
// exists.
EngineTest::EngineTest() : m_Lines(std::make_shared<Lines>()) {
    HostFacts& facts = Application::Facts();
    facts.dataPath = m_Package.Path();
    facts.streamingAssetsPath = m_Package / "streaming-assets";
    facts.persistentDataPath = m_Data.Path();

    Clock::DriveByHand();
    Log::SetTerminalVerbosity(Log::Verbosity::Nothing);
    Log::MessageReceived().Add([lines = m_Lines](const std::string& message, auto&, LogLevel level) {
        // Levels other than Log and Warning count as errors.
        const bool isError = level != LogLevel::Log && level != LogLevel::Warning;
        std::lock_guard lock(lines->mutex);
        (isError ? lines->errors : lines->messages).push_back(message);
    });
    RegisterAssetsModule();
}

EngineTest::~EngineTest() {
    // Shut down first, so that errors logged on the way out fail the test too.
    Application::Shutdown();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

void EngineTest::Step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i)
        FrameLoop::Step(seconds);
}

void EngineTest::StepUntil(const std::function<bool()>& condition, double seconds) {
    // The limit is real time, as game time moves only by the given seconds per frame, which may be
    // 0.
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw Base::InvalidOperationError("The awaited condition did not come true.");
        std::this_thread::sleep_for(200us);
        FrameLoop::Step(seconds);
    }
}

std::vector<std::string> EngineTest::TakeErrors() {
    std::lock_guard lock(m_Lines->mutex);
    return std::exchange(m_Lines->errors, {});
}

std::vector<std::string> EngineTest::TakeMessages() {
    std::lock_guard lock(m_Lines->mutex);
    return std::exchange(m_Lines->messages, {});
}

} // namespace Testing
