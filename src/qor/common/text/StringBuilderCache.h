#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Qor {

/// Keeps up to five ordinary strings for building texts in.
///
///     auto url = StringBuilderCache::StartAppend(host);
///     url->append("/").append(name);
///     return StringBuilderCache::GetStringAndRelease(url);
///
/// Each thread has its own cache, so release a builder on the thread that acquired it.
class StringBuilderCache {
public:
    using Builder = std::shared_ptr<std::string>;

    static constexpr int MAX_BUFFER_SIZE = 512; ///< Larger builders are never kept.
    static constexpr int MAX_BUILDER_COUNT = 5;

    /// An empty builder of at least this capacity.
    static Builder Acquire(int capacity);
    static Builder StartAppend(std::string_view src);

    /// Ignores a builder that is not the cache's, or is already free.
    static void Release(const Builder& sb);
    static std::string GetStringAndRelease(const Builder& sb);
    static std::string GetContentAndRelease(const Builder& strBuilder) {
        return GetStringAndRelease(strBuilder);
    }

    static void Swap(int src, int dest);
};

} // namespace Qor
