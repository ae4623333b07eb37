#include "qor/log/LogItem.h"

#include "base/Immortal.h"
#include "base/LineAligned.h"
#include "qor/log/SpinMutex.h"

#include <array>
#include <map>
#include <mutex>
#include <vector>

namespace Qor::Log {
namespace {

// Prefetching for write takes an instruction that x86 compilers emit only in functions built for it, and such
// a function inlines only into another one built for it.
#if defined(__x86_64__) || defined(__i386__)
#define QOR_PREFETCHES_FOR_WRITE __attribute__((target("prfchw")))
#else
#define QOR_PREFETCHES_FOR_WRITE
#endif

/// Idle items of one size, oldest first, in a ring whose length is a power of two, so that taking one, which
/// every log call does, costs a few instructions.
class Shelf {
public:
    bool IsEmpty() const { return m_Count == 0; }
    std::size_t Size() const { return m_Count; }
    /// From the oldest.
    const std::shared_ptr<LogItem>& operator[](std::size_t i) const { return m_Slots[Wrap(m_Head + i)]; }

    std::shared_ptr<LogItem> TakeOldest() {
        std::shared_ptr<LogItem> item = std::move(m_Slots[m_Head]);
        m_Head = Wrap(m_Head + 1);
        --m_Count;
        return item;
    }

    void Add(std::shared_ptr<LogItem> item) {
        if (m_Count == m_Slots.size())
            Grow();
        m_Slots[Wrap(m_Head + m_Count++)] = std::move(item);
    }

    std::size_t capacity = 1;

private:
    std::size_t Wrap(std::size_t index) const { return index & (m_Slots.size() - 1); }

    void Grow() {
        std::vector<std::shared_ptr<LogItem>> slots(std::max<std::size_t>(8, 2 * m_Slots.size()));
        for (std::size_t i = 0; i < m_Count; ++i)
            slots[i] = std::move(m_Slots[Wrap(m_Head + i)]);
        m_Slots = std::move(slots);
        m_Head = 0;
    }

    std::vector<std::shared_ptr<LogItem>> m_Slots;
    std::size_t m_Head = 0;
    std::size_t m_Count = 0;
};

struct Pool {
    SpinMutex mutex;            // Met by every logging thread and every worker, for a moment each.
    std::array<Shelf, 8> small; // The sizes that the log uses, without a search.
    std::map<std::size_t, Shelf> large;

    Shelf& For(std::size_t itemCnt) { return itemCnt < small.size() ? small[itemCnt] : Large(itemCnt); }
    /// Out of line, so that the lookup of the common sizes is inlined.
    [[gnu::noinline]] Shelf& Large(std::size_t itemCnt) { return large[itemCnt]; }
};

Pool& GetPool() {
    static Base::Immortal<Pool> pool;
    return *pool;
}

QOR_PREFETCHES_FOR_WRITE inline void PrefetchForWrite(const void* address, std::size_t size) {
    constexpr std::size_t Most =
        4 * Base::CacheLine; // A text that was once long does not say how long the next is.
    const auto* bytes = static_cast<const char*>(address);
    for (std::size_t offset = 0; offset < std::min(size, Most); offset += Base::CacheLine)
        __builtin_prefetch(bytes + offset, 1, 3);
}

/// Idle items are most likely cold by the time a burst of lines takes them, and reaching a value's text
/// takes three dependent loads. Memory that the worker last touched on another core can take longer to
/// arrive than one log call, so an item's header is fetched three items before it is handed out, its values
/// two before and its texts one before.
QOR_PREFETCHES_FOR_WRITE inline void PrefetchNext(const Shelf& idle) {
    if (idle.Size() > 3)
        PrefetchForWrite(idle[3].get(), sizeof(LogItem));
    if (idle.Size() > 2)
        PrefetchForWrite(idle[2]->Value().data(), idle[2]->Value().size() * sizeof(LogValue));
    if (idle.Size() > 1) {
        for (const LogValue& value : idle[1]->Value())
            PrefetchForWrite(value.text.data(), value.text.capacity());
    }
}

} // namespace

void LogItem::Dispose(bool disposing) {
    // This may be the item's end, when the pool is full: nothing may follow.
    if (disposing)
        LogItemPool::Release(m_Self ? std::move(m_Self) : weak_from_this().lock());
}

QOR_PREFETCHES_FOR_WRITE std::shared_ptr<LogItem> LogItemPool::Acquire(std::size_t itemCnt,
                                                                       std::size_t capacity) {
    Pool& pool = GetPool();
    {
        std::lock_guard lock(pool.mutex);
        Shelf& shelf = pool.For(itemCnt);
        shelf.capacity = capacity;
        if (!shelf.IsEmpty()) {
            std::shared_ptr<LogItem> item = shelf.TakeOldest();
            PrefetchNext(shelf);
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
    if (Shelf& shelf = pool.For(item->Value().size()); shelf.Size() < shelf.capacity)
        shelf.Add(std::move(item));
}

} // namespace Qor::Log
