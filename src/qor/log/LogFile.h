#pragma once

#include "qor/log/FragmentFile.h"
#include "qor/log/LineAppender.h"

namespace Qor::Log {

struct LogFileBuilder {
    std::string ENV;
    std::string LaunchTime;
    std::string LogPath;
    std::int32_t MaxFileCount = 200; ///< With more files than this under `LogPath`, the oldest are deleted.
    std::int32_t CleanFileCount = 10;
    std::int32_t FragmentSize = 50 * 1024 * 1024; ///< Read only once.
    std::int32_t MaxQueueSize = 200;
    bool ZipFile = true;

    void ForEachField(auto visit) {
        visit("ENV", ENV);
        visit("LaunchTime", LaunchTime);
        visit("LogPath", LogPath);
        visit("MaxFileCount", MaxFileCount);
        visit("CleanFileCount", CleanFileCount);
        visit("FragmentSize", FragmentSize);
        visit("MaxQueueSize", MaxQueueSize);
        visit("ZipFile", ZipFile);
    }
};

/// The appender "file": writes lines into rolling files, packs the finished ones and announces them to the
/// other appenders. It takes the folder `LogPath` for its own, and deletes files of any kind from it.
class LogFile final : public LineAppender<LogFileBuilder> {
public:
    using Builder = LogFileBuilder;
    static constexpr std::string_view ClassName = "Qor.Log.LogFile";

    static void Register();

    LogFile() : LineAppender(ClassName) {}
    ~LogFile() override { StopThread(); }

    bool Create(LogAppenderContext& context) override;
    void OnContextChanged() override;

    /// Closes and packs the last fragment, on the calling thread.
    void Destroy() override;

private:
    void WriteFileAction(const std::stop_token& stop);
    void WriteBatch(const std::stop_token& stop);
    void ReportFailure();

    std::string Folder() const;
    std::string NextFragmentName();
    void OnFragmentFileChanged(const std::string& fileName);
    bool ZipAllFiles();
    void Announce(std::string fileName);
    void CheckFileStatus();
    void PrintFileStatus();

    // The worker's own, until it has stopped.
    std::optional<FragmentFile> m_FragmentFile;
    std::int32_t m_FragmentFileId = 0;
    std::deque<HeldItem> m_Batch; // Taken from the queue and not yet written.
    std::vector<HeldItem> m_Written;
    std::string m_Line;
    bool m_IsFailing = false;
};

} // namespace Qor::Log
