/*
 * Lists released buffers, each with a timer that drops it from the list once its delay is over.
 * Get takes a fitting buffer back off the list and stops its timer, or makes a new one.
 */
#include "qor/resources/download/DownloadBufferPool.h"

#include "base/Immortal.h"
#include "engine/core/Waits.h"

#include <algorithm>

namespace Qor::ResourceManagement {

namespace {

std::vector<std::shared_ptr<DownloadBuffer>>& Cache() {
    static Base::Immortal<std::vector<std::shared_ptr<DownloadBuffer>>> cache;
    return *cache;
}

Engine::Task<> DisposeAfter(std::shared_ptr<DownloadBuffer> buffer, float seconds) {
    co_await Engine::UnscaledDelay(seconds, buffer->Cts.get_token());
    DownloadBufferPool::Dispose(buffer);
}

} // namespace

void DownloadBuffer::KeepAlive() {
    // The fresh source goes in before the old one is stopped, so the next release gets a timer
    // that can still be called off.
    std::exchange(Cts, {}).request_stop();
}

std::shared_ptr<DownloadBuffer> DownloadBufferPool::Get(std::uint32_t capacity) {
    const auto match =
        std::ranges::find(Cache().rbegin(), Cache().rend(), capacity, &DownloadBuffer::Capacity);
    if (match == Cache().rend())
        return std::make_shared<DownloadBuffer>(capacity);
    std::shared_ptr<DownloadBuffer> buffer = *match;
    // A reverse iterator's base is one element past it, hence the step before the conversion.
    Cache().erase(std::next(match).base());
    buffer->KeepAlive();
    return buffer;
}

void DownloadBufferPool::Release(const std::shared_ptr<DownloadBuffer>& buffer, float delayTime) {
    if (!buffer || !buffer->Data)
        return;
    Cache().push_back(buffer);
    DisposeAfter(buffer, delayTime).Forget();
}

void DownloadBufferPool::Dispose(const std::shared_ptr<DownloadBuffer>& buffer) {
    // A buffer that is not listed is left alone.
    if (const auto listed = std::ranges::find(Cache(), buffer); listed != Cache().end())
        Cache().erase(listed);
}

} // namespace Qor::ResourceManagement
