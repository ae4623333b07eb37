#pragma once

#include "qor/resources/streaming/RetrieveTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace Qor::ResourceManagement {

/// The file that carries unfinished requests over to the next launch; docs/formats.md has its layout. Main
/// thread only.
class StreamingTasks {
public:
    struct Request {
        std::string groupName;
        RetrieveTiming timing;
        RetrieveType type;
    };

    /// Logs a failure. Without requests it leaves the file alone, so that a second save after everything has
    /// been cancelled does not wipe the first.
    static void Save(const std::vector<Request>& requests);

    /// Hands over each saved request, logs the damaged ones, and empties the file.
    static void Restore(const std::function<void(const Request&)>& take);
};

} // namespace Qor::ResourceManagement
