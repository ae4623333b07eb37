/*
 * Works out where a download's partial, finished and cached files lie, how large they are, and how
 * progress and speed are expressed. The cache paths are built from the name taken from the URL and
 * the parsed hash; the pooled variants copy the same texts into builders.
 */
#include "qor/resources/download/DownloadUtil.h"

#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/assets/BundleCache.h"
#include "qor/common/text/TStringBuilderCache.h"

#include <algorithm>

using namespace Base;
using namespace Engine;

namespace Qor::ResourceManagement {

namespace {

constexpr int ShortPathCapacity = 256;
// Used for the two file paths inside the cache; the folder and the temporary path use the shorter
// one.
constexpr int LongPathCapacity = 512;

DownloadUtil::Builder Pooled(int capacity, std::string_view text) {
    DownloadUtil::Builder builder = TStringBuilderCache::Acquire(capacity);
    builder->Append(text);
    return builder;
}

} // namespace

std::uint64_t DownloadUtil::GetTempFileSize(const std::string& localPath) {
    const std::string path = GetTmpPath(localPath);
    return FileExists(path) ? FileSize(path) : 0;
}

std::uint64_t DownloadUtil::GetDownloadedSize(const std::string& localPath) {
    // The finished file wins even if a partial one lies beside it, and 0 means that neither
    // exists.
    return FileExists(localPath) ? FileSize(localPath) : GetTempFileSize(localPath);
}

void DownloadUtil::CheckDir(const std::string& filePath) {
    CreateFolders(FolderOf(filePath));
}

std::string DownloadUtil::GetCacheFolder(const std::string& url, const std::string& hash) {
    // Unlike the two file paths below, the folder is worked out without asking whether the URL is
    // remote.
    return BundleCache::EntryFolder(BundleCache::NameOf(url), Hash128::Parse(hash));
}

std::string DownloadUtil::GetCacheFilePath(const std::string& url, const std::string& hash) {
    return IsRemote(url) ? BundleCache::DataPath(BundleCache::NameOf(url), Hash128::Parse(hash)) : url;
}

std::string DownloadUtil::GetCacheFileInfoPath(const std::string& url, const std::string& hash) {
    return IsRemote(url) ? BundleCache::InfoPath(BundleCache::NameOf(url), Hash128::Parse(hash)) : url;
}

DownloadUtil::Builder DownloadUtil::GetTmpPathUnsafe(std::string_view localPath) {
    Builder builder = Pooled(ShortPathCapacity, localPath);
    builder->Append(TmpSuffix);
    return builder;
}

DownloadUtil::Builder DownloadUtil::GetCacheFolderUnsafe(const std::string& url, const std::string& hash) {
    return Pooled(ShortPathCapacity, GetCacheFolder(url, hash));
}

DownloadUtil::Builder DownloadUtil::GetCacheFilePathUnsafe(const std::string& url, const std::string& hash) {
    // A URL that is not remote gives an empty text here, where GetCacheFilePath gives back the URL
    // itself.
    return Pooled(LongPathCapacity, IsRemote(url) ? GetCacheFilePath(url, hash) : "");
}

DownloadUtil::Builder DownloadUtil::GetCacheFileInfoPathUnsafe(const std::string& url,
                                                               const std::string& hash) {
    return Pooled(LongPathCapacity, IsRemote(url) ? GetCacheFileInfoPath(url, hash) : "");
}

float DownloadUtil::GetProgress(float remainder, float downloaded, float total) {
    // With a total of 100, a remainder of 40 and 70 downloaded, 60 were there before, so 10 of 40
    // gives 0.25. With no remainder there is nothing left to fetch, which counts as complete.
    return remainder > 0 ? std::clamp(downloaded - (total - remainder), 0.0f, remainder) / remainder : 1;
}

float DownloadUtil::RoundSpeedInKbs(float bytesPerSecond) {
    const float hundredths = bytesPerSecond / 1024 * 100;
    // Converting a float outside the integer's range is undefined, so it is tested first; infinity
    // and NaN fail the test too. A speed of 1234567 bytes a second becomes 120563 hundredths, and
    // so 1205.63.
    const bool fits = std::abs(hundredths) < 0x1p31f;
    return static_cast<float>(fits ? static_cast<std::int32_t>(hundredths) : INT32_MIN) / 100;
}

} // namespace Qor::ResourceManagement
