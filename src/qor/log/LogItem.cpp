#include "qor/log/LogItem.h"

#include "base/Immortal.h"
#include "qor/log/SpinMutex.h"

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

    SpinMutex mutex; // Met by every logging thread and every worker, for a moment each.
    std::map<std::size_t, Shelf> bySize;
};

Pool& GetPool() {
    static Base::Immortal<Pool> pool;
    return *pool;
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
        Pool::Shelf& shelf = pool.bySize[itemCnt];
        shelf.capacity = capacity;
        if (!shelf.idle.empty()) {
            std::shared_ptr<LogItem> item = std::move(shelf.idle.front());
            shelf.idle.pop_front();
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
    if (Pool::Shelf& shelf = pool.bySize[item->Value().size()]; shelf.idle.size() < shelf.capacity)
        shelf.idle.push_back(std::move(item));
}

} // namespace Qor::Log
