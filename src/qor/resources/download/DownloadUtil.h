#pragma once

#include "qor/common/text/TStringBuilder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qor::ResourceManagement {

/// The paths and figures of downloads. Safe on any thread.
class DownloadUtil {
public:
    /// Only such a URL has an entry in the bundle cache; any other is its own local path.
    static bool IsRemote(std::string_view url) { return url.starts_with("http"); }

    static std::string GetTmpPath(const std::string& localPath) { return localPath + TmpSuffix; }
    static std::uint64_t GetTempFileSize(const std::string& localPath);

    /// The length of the finished file, or else of the partial one.
    static std::uint64_t GetDownloadedSize(const std::string& localPath);

    /// Makes the folder that holds `filePath`.
    static void CheckDir(const std::string& filePath);

    // The hash is parsed and printed again, so no text can lead out of the cache.
    static std::string GetCacheFolder(const std::string& url, const std::string& hash);
    static std::string GetCacheFilePath(const std::string& url, const std::string& hash);
    static std::string GetCacheFileInfoPath(const std::string& url, const std::string& hash);

    // The same in a pooled builder, which the caller disposes on the same thread. For a URL that is not
    // remote the two file paths are empty.
    using Builder = std::shared_ptr<TStringBuilder>;
    static Builder GetTmpPathUnsafe(std::string_view localPath);
    static Builder GetCacheFolderUnsafe(const std::string& url, const std::string& hash);
    static Builder GetCacheFilePathUnsafe(const std::string& url, const std::string& hash);
    static Builder GetCacheFileInfoPathUnsafe(const std::string& url, const std::string& hash);

    static std::uint64_t GetTempFileSizeUnsafe(const std::string& localPath) {
        return GetTempFileSize(localPath);
    }

    /// How much of the last `remainder` bytes of `total` has arrived, from 0 to 1.
    static float GetProgress(float remainder, float downloaded, float total);

    /// KiB a second, cut to two decimals; -21474836 for a speed too great to tell.
    static float RoundSpeedInKbs(float bytesPerSecond);

private:
    static constexpr const char* TmpSuffix = "_tmp";
};

} // namespace Qor::ResourceManagement
