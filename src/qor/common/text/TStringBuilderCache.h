#pragma once

#include "qor/common/text/TStringBuilder.h"

#include <memory>

namespace Qor {

/// Keeps up to five `TStringBuilder`s for reuse. Each thread has its own cache, so release a builder on the
/// thread that acquired it, and do not use it afterwards.
class TStringBuilderCache {
public:
    /// Larger builders are never kept.
    static constexpr int MaxCapacity = 4096;

    /// An empty builder of at least this capacity.
    static std::shared_ptr<TStringBuilder> Acquire(int capacity = 256);

    /// Unless the check is strict, the cache may also take in a builder that did not come from it.
    static void Release(const std::shared_ptr<TStringBuilder>& sb, bool bStrictCheck);

    /// The strict forms.
    static void Release(const std::shared_ptr<TStringBuilder>& strBuilder) { Release(strBuilder, true); }
    static void Release(const TStringBuilder& strBuilder);

    static void Swap(int src, int dest);
};

} // namespace Qor
