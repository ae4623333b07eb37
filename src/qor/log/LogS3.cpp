#include "qor/log/LogS3.h"

#include "base/io/File.h"
#include "base/io/Path.h"
#include "base/text/DateTime.h"
#include "base/text/Text.h"
#include "engine/web/ObjectStore.h"
#include "qor/log/LogManager.h"
#include "qor/log/Trace.h"

using namespace Base;
using namespace std::chrono_literals;

namespace Qor::Log {
namespace {

constexpr auto CredentialsPause = 5000ms;
constexpr auto RetryPause = 100ms;
constexpr const char* Region = "us-west-2";

void Sleep(std::chrono::milliseconds time, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, time, [] { return false; });
}

} // namespace

void LogS3::Register() {
    LogManager::RegisterAppender<LogS3>();
}

std::array<std::string, 3> LogS3::ParseUploadFileInfo(const std::string& fileName) {
    const std::string name = FileName(fileName);
    const std::vector<std::string> parts = Split(name, '_');
    if (parts.size() == 3)
        return {parts[0], parts[1], parts[2]};
    return {"NONE", "UNKOWN", name};
}

bool LogS3::Create(LogAppenderContext& context) {
    if (!LogAppender::Create(context))
        return false;
    StartNewThread([this](const std::stop_token& stop) { FileUploadAction(stop); });
    return true;
}

bool LogS3::AppendFile(const std::string& fileName) {
    return m_UploadQueue.TryPush([&] { return fileName; });
}

void LogS3::Destroy() {
    LogAppender::Destroy();
    m_UploadQueue.Close();
}

void LogS3::FileUploadAction(const std::stop_token& stop) {
    Guard([this] { UploadAllFile(); });
    while (m_UploadQueue.WaitForSignal(stop))
        Guard([&] { UploadQueued(stop); });
}

void LogS3::UploadQueued(const std::stop_token& stop) {
    while (!m_UploadQueue.IsEmpty() && !stop.stop_requested()) {
        if (!IsEnable() || Settings()->AccessKey.empty()) {
            Sleep(CredentialsPause, stop);
        } else if (const auto path = m_UploadQueue.TryPop();
                   CheckFileUploadStatus(*path) && Upload(*path, stop)) {
            DeleteFile(*path);
            QOR_TRACE_LOG("remove zip file, name: {0}", *path);
        }
    }
}

void LogS3::UploadAllFile() {
    const std::string folder = Settings()->LogPath;
    if (folder.empty())
        throw ArgumentError("The log folder is not set.", "LogPath");
    for (const FileEntry& file : ListFiles(folder))
        if (file.path.ends_with(".zip"))
            AppendFile(file.path);
}

bool LogS3::CheckFileUploadStatus(const std::string& fileName) const {
    if (!FileExists(fileName))
        return false;
    const auto settings = Settings();
    const std::int64_t created = DateTime::Utc(DescribeFile(fileName).creationTime).UnixSeconds();
    return (settings->BeginTimeSec <= 0 || created >= settings->BeginTimeSec) &&
           (settings->EndTimeSec <= 0 || created <= settings->EndTimeSec);
}

bool LogS3::Upload(const std::string& fileName, const std::stop_token& stop) const {
    const auto [environment, launchTime, rest] = ParseUploadFileInfo(fileName);
    const auto settings = Settings();
    const std::string key =
        Format("logs/{0}/{1}/{2}/{3}/{4}", settings->GameID, environment, settings->UDID, launchTime, rest);

    for (std::int32_t attempt = 0; attempt < settings->RetryTimes && !stop.stop_requested(); ++attempt) {
        try {
            const Engine::ObjectStore store(
                {settings->AccessKey, settings->SecretKey, settings->SessionToken}, Region);
            QOR_TRACE_LOG("request upload, storeKey: {0}, filename: {1}", key, fileName);
            const std::string entityTag = store.Put(settings->BucketName, key, fileName, stop);
            if (!entityTag.empty()) {
                QOR_TRACE_LOG("storeKey: {0}, filename: {1}, etag: {2}", key, fileName, entityTag);
                return true;
            }
            QOR_TRACE_LOG("storeKey: {0}, filename: {1}, error: {2}", key, fileName,
                          "the answer has no entity tag");
        } catch (const CancelledError&) {
            break;
        } catch (const Error& error) {
            D::Error("storeKey: " + key +
                     ", msg: " + (error.Inner() ? MessageOf(error.Inner()) : error.Message()));
        }
        Sleep(RetryPause, stop);
    }
    return false;
}

} // namespace Qor::Log
