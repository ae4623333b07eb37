#pragma once

#include "base/Event.h"

#include <string>

namespace Qor::ResourceManagement {

/// Downloads groups of bundles while the game is played.
class StreamingManager {
public:
    /// Raised on the main thread each time a group has been retrieved, with the group's name.
    static Base::Event<const std::string&>& OnGroupRetrieveCompleted();
};

} // namespace Qor::ResourceManagement
