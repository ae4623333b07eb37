#pragma once

#include "qor/resources/download/WebRequest.h"

namespace Qor::ResourceManagement {

/// Makes the request that brings one version of a bundle into the bundle cache. Main thread only.
///
///     auto request = WebRequestAssetBundle::GetAssetBundle(url, hash, crc, true);
///     co_await request->SendWebRequest();
///     auto bundle = WebRequestHandlerAssetBundle::GetContent(request);
class WebRequestAssetBundle {
public:
    /// The request is not yet sent. A `crc32` of 0 means no check. Unless the hash is 32 hexadecimal digits
    /// and the URL ends in a name, the request fails without touching the network or the disk.
    static std::shared_ptr<WebRequest> GetAssetBundle(const std::string& url, const std::string& hash128,
                                                      std::uint32_t crc32, bool autoLoadAssetBundle);
};

} // namespace Qor::ResourceManagement
