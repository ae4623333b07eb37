/*
 * Times writing 80-character lines through LogManager against an asynchronous spdlog logger with
 * one worker thread. WriteLines drives both through the same Write, Drain and Folder methods. Each
 * iteration writes a batch and drains it, and the drain is either timed or left out; at the end
 * the size of the file shows whether lines were lost.
 */
#include "base/io/File.h"
#include "engine/core/Application.h"
#include "qor/log/LogFile.h"
#include "qor/log/LogManager.h"
#include "support/Comparison.h"
#include "support/Folders.h"

#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>

using Qor::Log::LogManager;

namespace {

constexpr int DrainLines = 1'000'000;
// A burst that the default queue accepts, after which the worker catches up, as between two frames.
constexpr int CallLines = 100;
const std::string g_Line(80, 'x');

/// The file appender, with room for every line. Its file is dropped unpacked at the end.
class OurLog {
public:
    explicit OurLog(int lines) {
        Qor::Log::LogFile::Register();
        LogManager::Init({{"LogPath", m_Folder.Path()},
                          {"MaxQueueSize", lines},
                          {"FragmentSize", INT32_MAX},
                          {"ZipFile", false}},
                         "file");
    }
    // Members are destroyed after this body, so the folder still exists while the handlers run.
    ~OurLog() { Engine::Application::Quitting().Raise(); }

    void Write() { LogManager::Append(Engine::LogLevel::Log, "LOG", g_Line, ""); }
    void Drain() { LogManager::Drain(std::chrono::minutes(5)); }
    const std::string& Folder() const { return m_Folder.Path(); }

private:
    Testing::TemporaryFolder m_Folder;
};

class TheirLog {
public:
    explicit TheirLog(int lines) : m_Pool(std::make_shared<spdlog::details::thread_pool>(lines, 1)) {
        // A line takes 12 characters of time, 5 of tag, 82 of bracketed text and 3 spaces, 102
        // before its line ending. That is above the 100 bytes a line that WriteLines asks for.
        m_Logger->set_pattern("%H:%M:%S.%e [LOG] [%v] ");
        // Flushes after each line, since WriteLines reads the file's size while the logger is
        // still open.
        m_Logger->flush_on(spdlog::level::info);
    }

    void Write() { m_Logger->info(g_Line); }
    void Drain() {
        while (m_Pool->queue_size() > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const std::string& Folder() const { return m_Folder.Path(); }

private:
    Testing::TemporaryFolder m_Folder;
    // Must stay between the folder and the logger: the logger's initializer uses both, and on
    // destruction the logger goes first, then the pool joins its worker, then the folder goes.
    std::shared_ptr<spdlog::details::thread_pool> m_Pool;
    std::shared_ptr<spdlog::async_logger> m_Logger = std::make_shared<spdlog::async_logger>(
        "bench", std::make_shared<spdlog::sinks::basic_file_sink_mt>(m_Folder / "bench.log"), m_Pool);
};

template <class Log, int Lines, bool TimeTheDrain>
void WriteLines(benchmark::State& state) {
    Log log(Lines);
    for (auto _ : state) {
        for (int line = 0; line < Lines; ++line)
            log.Write();
        if (!TimeTheDrain)
            state.PauseTiming();
        // Runs in both modes, so that each batch starts on a drained queue.
        log.Drain();
        if (!TimeTheDrain)
            state.ResumeTiming();
    }
    // The other side's queue is empty a moment before its last line is written.
    if (Base::ListFiles(log.Folder()).at(0).size + 100 <
        static_cast<std::uint64_t>(state.iterations()) * Lines * 100)
        state.SkipWithError("lines are missing from the file");
}

const Bench::Comparison g_Call("log-call", 0.5, &WriteLines<OurLog, CallLines, false>,
                               &WriteLines<TheirLog, CallLines, false>);
const Bench::Comparison g_Drain("log-drain", 1.0, &WriteLines<OurLog, DrainLines, true>,
                                &WriteLines<TheirLog, DrainLines, true>);

} // namespace
