#pragma once

#include "base/Bytes.h"

#include <stop_token>

namespace Qor::ResourceManagement {

struct DownloadBuffer {
    /// 128 bytes for a capacity of 0.
    explicit DownloadBuffer(std::uint32_t capacity)
        : Data(std::make_shared<Base::Bytes>(capacity == 0 ? 128 : capacity)) {}

    std::uint32_t Capacity() const { return Data ? static_cast<std::uint32_t>(Data->size()) : 0; }

    /// Calls off a pending disposal.
    void KeepAlive();

    std::shared_ptr<Base::Bytes> Data;
    std::stop_source Cts;
};

/// Keeps released receive buffers for a while, for reuse at exactly the same capacity. Main thread only.
class DownloadBufferPool {
public:
    static std::shared_ptr<DownloadBuffer> Get(std::uint32_t capacity);

    /// `delayTime` is in seconds of unscaled time.
    static void Release(const std::shared_ptr<DownloadBuffer>& buffer, float delayTime);

    static void Dispose(const std::shared_ptr<DownloadBuffer>& buffer);
};

} // namespace Qor::ResourceManagement
