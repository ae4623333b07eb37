/*
 * Prepares logging for the log tests, with a folder inside the test's own data and no appender
 * enabled until a test names one.
 */
#pragma once

#include "base/io/File.h"
#include "qor/log/LogManager.h"
#include "qor/log/Module.h"
#include "support/EngineTest.h"

namespace Testing {

class LogTest : public EngineTest {
protected:
    using LogManager = Qor::Log::LogManager;

    // These values stay in the context when a test calls Init again, which makes file names
    // predictable, as in BETA_L_.
    LogTest() {
        Qor::Log::RegisterModule();
        Engine::Application::BeforeFirstScene().Raise();
        LogManager::Init({{"GameID", 7}, {"ENV", "BETA"}, {"LaunchTime", "L"}, {"LogPath", m_Folder}}, "");
    }

    static void Drain() { LogManager::Drain(std::chrono::minutes(1)); }

    // An empty suffix matches all files.
    std::vector<std::string> FilesEndingIn(std::string_view suffix) const {
        std::vector<std::string> paths;
        for (const Base::FileEntry& file : Base::ListFiles(m_Folder))
            if (file.path.ends_with(suffix))
                paths.push_back(file.path);
        return paths;
    }

    const std::string m_Folder = m_Data / "logs";
};

} // namespace Testing
