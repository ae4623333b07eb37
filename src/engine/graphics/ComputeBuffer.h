#pragma once

#include "base/Bytes.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/graphics/Gpu.h"

namespace Engine {

/// GPU memory that a compute shader writes, bound to the storage block of the property's name. Main thread
/// only.
class ComputeBuffer final : public AssetObject {
public:
    ComputeBuffer(int count, int bytesEach);

    std::size_t ByteCount() const { return m_ByteCount; }

    /// The content as of this call. It arrives in a later frame, so that no frame waits for the GPU, and does
    /// so even if the buffer is destroyed meanwhile. Fails with `InvalidOperationError` when the driver does.
    Task<Base::Bytes> ReadBack();

    /// The content once the GPU has written it, waiting for that. For this library's read-backs.
    Base::Bytes ReadNow();

    /// For this library: allocates at the first call.
    std::uint32_t GpuName();

private:
    GpuObject TakeSnapshot();
    void OnRelease() override;

    std::size_t m_ByteCount;
    GpuObject m_Gpu;
    std::vector<GpuObject> m_SpareSnapshots;
};

} // namespace Engine
