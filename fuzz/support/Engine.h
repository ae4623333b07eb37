#pragma once

#include "base/Immortal.h"
#include "base/io/File.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

/// The little of an engine that a reader of files needs, for targets that go through a reader's public entry,
/// which takes a path. Main thread only.
namespace Fuzzing {

/// A folder of this process's own, removed at exit, that stands for the package and the data folder.
inline const std::string& Scratch() {
    // Immortal, so that it is still there when the handler at exit removes it. In memory where there is such
    // a folder, because files that matter are synced as they are written.
    static Base::Immortal<std::string> folder([] {
        const std::filesystem::path parent =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string path = (parent / "qor-fuzz-XXXXXX").string();
        if (!mkdtemp(path.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(Scratch()); });
        return path;
    }());
    return *folder;
}

/// Points the engine's folders into the scratch folder, silences the log and stops the clock.
inline void StartEngine() {
    Engine::HostFacts& facts = Engine::Application::Facts();
    facts.dataPath = Scratch();
    facts.streamingAssetsPath = Scratch() + "/streaming-assets";
    facts.persistentDataPath = Scratch() + "/data";
    std::filesystem::create_directories(facts.persistentDataPath);
    Engine::Clock::DriveByHand();
    Engine::Log::SetTerminalVerbosity(Engine::Log::Verbosity::Nothing);
}

/// Writes the input where the reader will look.
inline void Place(const std::string& path, Base::ByteView bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Base::WriteAtomically(path, bytes);
}

/// Runs frames until the task ends. Files are read on the worker pool, so give it the core meanwhile.
template <class T>
T Await(Engine::Task<T> task) {
    while (!task.IsDone()) {
        std::this_thread::yield();
        Engine::FrameLoop::Step(0);
    }
    return task.Result();
}

} // namespace Fuzzing
