#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/// Integers kept between launches, in one file of the persistent data folder. Safe on any thread.
///
/// Changes reach the file at `Save` and when the app quits. A damaged file is reported and read as empty.
class Preferences {
public:
    static bool Has(const std::string& key);
    static std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0);
    static void SetInt(const std::string& key, std::int32_t value);
    static void Delete(const std::string& key);

    /// Writes nothing when nothing has changed. A failed write is logged, and tried again by the next call.
    static void Save();
};

} // namespace Engine
