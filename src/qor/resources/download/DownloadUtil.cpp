#include "qor/resources/download/DownloadUtil.h"

#include "engine/assets/BundleCache.h"

#include <algorithm>
#include <filesystem>

using namespace Engine;
namespace fs = std::filesystem;

namespace Qor::ResourceManagement {

std::uint64_t DownloadUtil::GetTempFileSize(const std::string& localPath) {
    const std::string path = GetTmpPath(localPath);
    return fs::is_regular_file(path) ? fs::file_size(path) : 0;
}

std::uint64_t DownloadUtil::GetDownloadedSize(const std::string& localPath) {
    return fs::is_regular_file(localPath) ? fs::file_size(localPath) : GetTempFileSize(localPath);
}

void DownloadUtil::CheckDir(const std::string& filePath) {
    if (const fs::path folder = fs::path(filePath).parent_path(); !folder.empty())
        fs::create_directories(folder);
}

std::string DownloadUtil::GetCacheFolder(const std::string& url, const std::string& hash) {
    return BundleCache::EntryFolder(BundleCache::NameOf(url), Hash128::Parse(hash));
}

std::string DownloadUtil::GetCacheFilePath(const std::string& url, const std::string& hash) {
    return IsRemote(url) ? BundleCache::DataPath(BundleCache::NameOf(url), Hash128::Parse(hash)) : url;
}

std::string DownloadUtil::GetCacheFileInfoPath(const std::string& url, const std::string& hash) {
    return IsRemote(url) ? BundleCache::InfoPath(BundleCache::NameOf(url), Hash128::Parse(hash)) : url;
}

float DownloadUtil::GetProgress(float remainder, float downloaded, float total) {
    return remainder > 0 ? std::clamp(downloaded - (total - remainder), 0.0f, remainder) / remainder : 1;
}

float DownloadUtil::RoundSpeedInKbs(float bytesPerSecond) {
    const float hundredths = bytesPerSecond / 1024 * 100;
    const bool fits = std::abs(hundredths) < 0x1p31f;
    return static_cast<float>(fits ? static_cast<std::int32_t>(hundredths) : INT32_MIN) / 100;
}

} // namespace Qor::ResourceManagement
