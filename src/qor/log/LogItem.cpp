#include "qor/log/LogItem.h"

#include "base/Immortal.h"
#include "qor/log/SpinMutex.h"

#include <array>
#include <deque>
#include <map>
#include <mutex>

namespace Qor::Log {
namespace {

struct Pool {
    struct Shelf {
        std::deque<std::shared_ptr<LogItem>> idle; // Oldest first.
        std::size_t capacity = 1;
    };

    SpinMutex mutex;            // Met by every logging thread and every worker, for a moment each.
    std::array<Shelf, 8> small; // The sizes that the log uses, without a search.
    std::map<std::size_t, Shelf> large;

    Shelf& For(std::size_t itemCnt) { return itemCnt < small.size() ? small[itemCnt] : large[itemCnt]; }
};

Pool& GetPool() {
    static Base::Immortal<Pool> pool;
    return *pool;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("prfchw")))
#endif
void PrefetchForWrite(const void* address, std::size_t size) {
    constexpr std::size_t LineSize = 64;
    constexpr std::size_t Most = 4 * LineSize; // A text that was once long does not say how long the next is.
    const auto* bytes = static_cast<const char*>(address);
    for (std::size_t offset = 0; offset < std::min(size, Most); offset += LineSize)
        __builtin_prefetch(bytes + offset, 1, 3);
}

/// Idle items are most likely cold by the time a burst of lines takes them, and reaching a value's text
/// takes three dependent loads. Each step of the way is fetched one item ahead of the next, so that the
/// item handed out next is in the cache.
void PrefetchNext(const std::deque<std::shared_ptr<LogItem>>& idle) {
    if (idle.size() > 2)
        PrefetchForWrite(idle[2].get(), sizeof(LogItem));
    if (idle.size() > 1)
        PrefetchForWrite(idle[1]->Value().data(), idle[1]->Value().size() * sizeof(LogValue));
    if (!idle.empty()) {
        for (const LogValue& value : idle[0]->Value())
            PrefetchForWrite(value.text.data(), value.text.capacity());
    }
}

} // namespace

void LogItem::Dispose(bool disposing) {
    // This may be the item's end, when the pool is full: nothing may follow.
    if (disposing)
        LogItemPool::Release(m_Self ? std::move(m_Self) : weak_from_this().lock());
}

std::shared_ptr<LogItem> LogItemPool::Acquire(std::size_t itemCnt, std::size_t capacity) {
    Pool& pool = GetPool();
    {
        std::lock_guard lock(pool.mutex);
        Pool::Shelf& shelf = pool.For(itemCnt);
        shelf.capacity = capacity;
        if (!shelf.idle.empty()) {
            std::shared_ptr<LogItem> item = std::move(shelf.idle.front());
            shelf.idle.pop_front();
            PrefetchNext(shelf.idle);
            return item;
        }
    }
    return std::make_shared<LogItem>(itemCnt);
}

void LogItemPool::Release(std::shared_ptr<LogItem> item) {
    if (!item || !item->IsDisposed())
        return;
    Pool& pool = GetPool();
    std::lock_guard lock(pool.mutex);
    if (Pool::Shelf& shelf = pool.For(item->Value().size()); shelf.idle.size() < shelf.capacity)
        shelf.idle.push_back(std::move(item));
}

} // namespace Qor::Log
