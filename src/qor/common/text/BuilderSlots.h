#pragma once

#include "base/Error.h"

#include <memory>
#include <vector>

namespace Qor::Detail {

/// What both builder caches keep: a short list with the builders in use first, then the free ones.
template <class Builder>
struct BuilderSlots {
    static constexpr std::size_t MaxCount = 5;

    bool IsFull() const { return builders.size() >= MaxCount; }
    bool HasFree() const { return usedCount < builders.size(); }

    /// The first index from `start` whose builder passes the test; the size of the list when there is none.
    template <class Test>
    std::size_t Find(std::size_t start, Test test) const {
        while (start < builders.size() && !test(*builders[start]))
            ++start;
        return start;
    }

    std::size_t IndexOf(const Builder& builder) const {
        return Find(0, [&](const Builder& kept) { return &kept == &builder; });
    }

    void Swap(std::size_t src, std::size_t dest) {
        if (src >= builders.size() || dest >= builders.size())
            throw Base::IndexError("The cache has no builder at that position.");
        builders[src].swap(builders[dest]);
    }

    std::shared_ptr<Builder> Use(std::size_t index) {
        Swap(index, usedCount);
        return builders[usedCount++];
    }

    /// Keeps a new builder as one in use, if there is room.
    std::shared_ptr<Builder> AddUsed(std::shared_ptr<Builder> builder) {
        if (IsFull())
            return builder;
        builders.push_back(std::move(builder));
        return Use(builders.size() - 1);
    }

    /// Does nothing for an index that is not in use. Without `keep` the builder leaves the list.
    void Free(std::size_t index, bool keep) {
        if (index >= usedCount)
            return;
        Swap(index, --usedCount);
        if (!keep)
            builders.erase(builders.begin() + static_cast<std::ptrdiff_t>(usedCount));
    }

    std::vector<std::shared_ptr<Builder>> builders;
    std::size_t usedCount = 0;
};

} // namespace Qor::Detail
