#include "qor/network/common/MemoryStreamPool.h"

#include "base/Error.h"
#include "base/Immortal.h"

#include <mutex>

namespace Net::Common {

namespace {

struct Queue {
    std::mutex mutex;
    std::shared_ptr<PooledMemoryStream> oldest;
    PooledMemoryStream* newest = nullptr; // Counts only while there is an oldest.
};

Queue& GetQueue() {
    static Base::Immortal<Queue> queue;
    return *queue;
}

} // namespace

std::shared_ptr<PooledMemoryStream> MemoryStreamPool::Get() {
    Queue& queue = GetQueue();
    std::lock_guard lock(queue.mutex);
    if (!queue.oldest)
        return std::make_shared<PooledMemoryStream>();
    std::shared_ptr<PooledMemoryStream> stream = std::move(queue.oldest);
    queue.oldest = std::move(stream->m_NextIdle);
    stream->IsIdle = false;
    return stream;
}

void MemoryStreamPool::Release(std::shared_ptr<PooledMemoryStream> ms) {
    PooledMemoryStream& stream = Base::Require(ms, "The stream");
    Queue& queue = GetQueue();
    std::lock_guard lock(queue.mutex);
    if (stream.IsIdle.exchange(true))
        return;
    stream.SetLength(0);
    (queue.oldest ? queue.newest->m_NextIdle : queue.oldest) = std::move(ms);
    queue.newest = &stream;
}

} // namespace Net::Common
