#pragma once

#include <cstdint>

namespace Qor::ResourceManagement {

enum class RetrieveStatus : std::int32_t { None, Waiting, Retrieving, Suspended, Completed };

enum class RetrieveTiming : std::int32_t {
    AnyTime,
    WifiAvailable, ///< Not over mobile data.
};

enum class RetrieveType : std::int32_t {
    Immediately, ///< Starts at once, and no waiting group starts before it has ended.
    Background,  ///< Waits for a free slot.
};

} // namespace Qor::ResourceManagement
