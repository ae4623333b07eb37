/*
 * Builds an unsent request for one bundle version, joining a cache path made from URL and hash to
 * a handler for that bundle; bad input gives a refused request instead of an exception.
 */
#include "qor/resources/download/WebRequestAssetBundle.h"

#include "base/io/Path.h"
#include "engine/assets/BundleCache.h"
#include "qor/resources/download/DownloadUtil.h"
#include "qor/resources/download/WebRequestHandlerAssetBundle.h"

#include <fmt/format.h>

using namespace Engine;

namespace Qor::ResourceManagement {

std::shared_ptr<WebRequest> WebRequestAssetBundle::GetAssetBundle(const std::string& url,
                                                                  const std::string& hash128,
                                                                  std::uint32_t crc32,
                                                                  bool autoLoadAssetBundle) {
    // Tested first because the handler's constructor parses the same text again, with no failure
    // path of its own here.
    if (!Hash128::TryParse(hash128))
        return WebRequest::Refused(url, fmt::format("\"{}\" is not a bundle hash.", hash128));
    if (!Base::IsPlainPathComponent(BundleCache::NameOf(url)))
        return WebRequest::Refused(url, "The URL does not name a bundle.");

    auto request = WebRequest::Get(url, DownloadUtil::GetCacheFilePath(url, hash128));
    request->SetBehaviour(RetrieveBehaviour::VersionCache);
    // Attached before the request is returned, so it is in place when the download's callbacks
    // look for it.
    request->Handler =
        std::make_shared<WebRequestHandlerAssetBundle>(url, hash128, crc32, autoLoadAssetBundle);
    return request;
}

} // namespace Qor::ResourceManagement
