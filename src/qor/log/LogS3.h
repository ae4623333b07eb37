#pragma once

#include "qor/log/LogAppender.h"
#include "qor/log/WorkQueue.h"

namespace Qor::Log {

struct LogS3Builder {
    std::string LogPath;
    std::string UDID;
    std::int32_t GameID = 0;
    /// With the next, bounds a file's creation, in Unix seconds; 0 is no bound.
    std::int64_t BeginTimeSec = 0;
    std::int64_t EndTimeSec = 0;
    std::int32_t RetryTimes = 2; ///< All attempts, the first included.
    std::string AccessKey;
    std::string SecretKey;
    std::string BucketName;
    std::string SessionToken;

    void ForEachField(auto visit) {
        visit("LogPath", LogPath);
        visit("UDID", UDID);
        visit("GameID", GameID);
        visit("BeginTimeSec", BeginTimeSec);
        visit("EndTimeSec", EndTimeSec);
        visit("RetryTimes", RetryTimes);
        visit("AccessKey", AccessKey);
        visit("SecretKey", SecretKey);
        visit("BucketName", BucketName);
        visit("SessionToken", SessionToken);
    }
};

/// The appender "s3": uploads finished log files, and the archives of earlier runs, and deletes each one that
/// the store has taken. Files wait until it is enabled and the game has put credentials into the context.
class LogS3 final : public LogAppender<LogS3Builder> {
public:
    using Builder = LogS3Builder;
    static constexpr std::string_view ClassName = "Qor.Log.LogS3";

    static void Register();

    /// The environment, the launch time and the rest of a log file's name.
    static std::array<std::string, 3> ParseUploadFileInfo(const std::string& fileName);

    LogS3() : LogAppender(ClassName) {}
    ~LogS3() override { StopThread(); }

    bool Create(LogAppenderContext& context) override;
    bool AppendFile(const std::string& fileName) override;
    void Destroy() override;

private:
    void FileUploadAction(const std::stop_token& stop);
    void UploadQueued(const std::stop_token& stop);
    void UploadAllFile();
    bool CheckFileUploadStatus(const std::string& fileName) const;
    bool Upload(const std::string& fileName, const std::stop_token& stop) const;

    WorkQueue<std::string> m_UploadQueue;
};

} // namespace Qor::Log
