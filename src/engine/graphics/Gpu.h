#pragma once

#include <cstdint>

namespace Engine {

/// The graphics device. It opens by itself, without a window, when something is first drawn or computed;
/// until then textures, meshes and materials are plain memory. Main thread only.
class Gpu {
public:
    struct Statistics {
        std::int64_t objectsMade = 0;
        std::int64_t objectsAlive = 0;
        std::int64_t draws = 0;
        std::int64_t dispatches = 0;
    };

    static bool IsOpen();

    /// Waits for all the work given so far, and logs the errors that the driver has recorded.
    static void Finish();

    /// Counted since the process started.
    static const Statistics& GetStatistics();
};

/// Owns one object of the driver. Only this library has a use for it.
class GpuObject {
public:
    enum class Kind : std::uint8_t { Texture, Buffer, VertexArray, Framebuffer, Program };

    GpuObject() = default;
    /// Opens the device if need be.
    explicit GpuObject(Kind kind);
    GpuObject(GpuObject&& other) noexcept;
    GpuObject& operator=(GpuObject&& other) noexcept;
    ~GpuObject();

    /// False when empty, and after the device that made it has closed.
    explicit operator bool() const;
    std::uint32_t Name() const { return m_Name; }

private:
    std::uint32_t m_Name = 0;
    std::uint32_t m_Opening = 0;
    Kind m_Kind = Kind::Texture;
};

} // namespace Engine
