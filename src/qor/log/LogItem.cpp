#include "qor/log/LogItem.h"

#include "base/Immortal.h"

#include <map>
#include <mutex>

namespace Qor::Log {
namespace {

struct Pool {
    struct Shelf {
        std::vector<std::shared_ptr<LogItem>> idle;
        std::size_t capacity = 1;
    };

    std::mutex mutex;
    std::map<std::size_t, Shelf> bySize;
};

Pool& GetPool() {
    static Base::Immortal<Pool> pool;
    return *pool;
}

} // namespace

void LogItem::Dispose(bool disposing) {
    if (disposing)
        LogItemPool::Release(weak_from_this().lock());
}

std::shared_ptr<LogItem> LogItemPool::Acquire(std::size_t itemCnt, std::size_t capacity) {
    Pool& pool = GetPool();
    {
        std::lock_guard lock(pool.mutex);
        Pool::Shelf& shelf = pool.bySize[itemCnt];
        shelf.capacity = capacity;
        if (!shelf.idle.empty()) {
            std::shared_ptr<LogItem> item = std::move(shelf.idle.back());
            shelf.idle.pop_back();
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
