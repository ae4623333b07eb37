#pragma once

#include "base/Bytes.h"
#include "engine/core/Task.h"

#include <string>

namespace Qor::ResourceManagement {

class WebRequest;

struct Fetched {
    Base::SharedBytes bytes; ///< Null after a failure.
    std::string error;
};

/// The whole of a small file, from a URL or a local path.
Engine::Task<Fetched> Fetch(std::string url);

/// The request, not yet sent, for one version of a bundle. With a hash that is empty or no hash at all, it
/// fails without touching the network or the disk.
std::shared_ptr<WebRequest> RequestBundle(const std::string& name, const std::string& hash, std::uint32_t crc,
                                          bool autoLoad);

} // namespace Qor::ResourceManagement
