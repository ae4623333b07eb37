/*
 * Allocates a GPU buffer on first use and reads its content back, either at once or some frames
 * later. The deferred way copies the content into a snapshot buffer, sets a fence behind the copy
 * and polls it once a frame, so later writes to the original don't show in the result. Finished
 * snapshots are kept for the next read-back.
 */
#include "engine/graphics/ComputeBuffer.h"

#include "base/Error.h"
#include "engine/core/Waits.h"
#include "engine/graphics/gl/Device.h"

#include <limits>

namespace Engine {
namespace {

GpuObject MakeBuffer(std::size_t byteCount, GLenum usage) {
    GpuObject buffer(GpuObject::Kind::Buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.Name());
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(byteCount), nullptr, usage);
    return buffer;
}

Base::Bytes Fetch(const GpuObject& buffer, std::size_t byteCount) {
    glBindBuffer(GL_COPY_READ_BUFFER, buffer.Name());
    // Mapping waits for pending GPU writes to the buffer. `ReadNow` relies on that; `ReadBack` has
    // polled its fence beforehand.
    const auto* mapped = static_cast<const std::uint8_t*>(
        glMapBufferRange(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(byteCount), GL_MAP_READ_BIT));
    if (!mapped)
        throw Base::InvalidOperationError("The GPU's buffer cannot be read.");
    Base::Bytes bytes(mapped, mapped + byteCount);
    glUnmapBuffer(GL_COPY_READ_BUFFER);
    return bytes;
}

} // namespace

ComputeBuffer::ComputeBuffer(int count, int bytesEach)
    : m_ByteCount(static_cast<std::size_t>(count) * bytesEach) {
    // The division comes after both tests against 1, so it can't divide by zero. It keeps the
    // total size within 32 signed bits without computing an overflowing `int` product.
    if (count < 1 || bytesEach < 1 || count > std::numeric_limits<std::int32_t>::max() / bytesEach)
        throw Base::OutOfRangeError("count");
}

std::uint32_t ComputeBuffer::GpuName() {
    if (!m_Gpu)
        m_Gpu = MakeBuffer(m_ByteCount, GL_DYNAMIC_COPY);
    return m_Gpu.Name();
}

GpuObject ComputeBuffer::TakeSnapshot() {
    GpuObject snapshot;
    if (!m_SpareSnapshots.empty()) {
        snapshot = std::move(m_SpareSnapshots.back());
        m_SpareSnapshots.pop_back();
    }
    // Covers both an empty spare list and a spare that no longer holds a GPU object.
    if (!snapshot)
        snapshot = MakeBuffer(m_ByteCount, GL_STREAM_READ);
    // `GpuName` may allocate, which binds the write target too, so the snapshot is bound there
    // afterwards.
    glBindBuffer(GL_COPY_READ_BUFFER, GpuName());
    glBindBuffer(GL_COPY_WRITE_BUFFER, snapshot.Name());
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0,
                        static_cast<GLsizeiptr>(m_ByteCount));
    return snapshot;
}

Task<Base::Bytes> ComputeBuffer::ReadBack() {
    const Handle<ComputeBuffer> self = this;
    // Copied because the buffer may be destroyed during the wait; from there on members are used
    // only if `self` is still set.
    const std::size_t byteCount = m_ByteCount;
    GpuObject snapshot = TakeSnapshot();
    const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    do {
        co_await NextFrame();
        // Checked after every wait, before the fence is used again.
        if (!snapshot)
            throw Base::InvalidOperationError("The GPU has been closed.");
    } while (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0) == GL_TIMEOUT_EXPIRED);
    glDeleteSync(fence);

    Base::Bytes bytes = Fetch(snapshot, byteCount);
    if (self)
        m_SpareSnapshots.push_back(std::move(snapshot));
    co_return bytes;
}

Base::Bytes ComputeBuffer::ReadNow() {
    return Fetch(m_Gpu, m_ByteCount);
}

void ComputeBuffer::OnRelease() {
    m_Gpu = {};
    m_SpareSnapshots.clear();
}

} // namespace Engine
