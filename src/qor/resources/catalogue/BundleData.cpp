/*
 * Splits group strings once each and keeps the lists in a process-wide cache under a mutex, and
 * sums bundle sizes.
 */
#include "qor/resources/catalogue/BundleData.h"

#include "base/Immortal.h"

#include <map>
#include <mutex>

namespace Qor::ResourceManagement {

const std::vector<std::string>& BundleData::GetGroups(const std::string& groups) {
    static std::mutex mutex;
    static Base::Immortal<std::map<std::string, std::vector<std::string>>> s_GroupCache;
    std::lock_guard lock(mutex);
    // A `std::map` never moves its entries, so the returned reference outlives the lock and later
    // insertions.
    const auto [entry, isNew] = s_GroupCache->try_emplace(groups);
    // An empty string gives an empty list, not a list of one empty name.
    if (isNew && !groups.empty())
        entry->second = Base::Split(groups, ';');
    return entry->second;
}

std::int64_t TotalSize(const BundleTable& bundles) {
    // Unsigned, because the sizes come from outside and may overflow.
    std::uint64_t total = 0;
    for (const auto& [name, record] : bundles)
        total += static_cast<std::uint64_t>(record->bundleSize);
    return static_cast<std::int64_t>(total);
}

} // namespace Qor::ResourceManagement
