/*
 * Draws a batch of screen triangles with one GPU call. `DrawOverlay` leaves early for an empty
 * batch or an undrawn screen, sets up a pass, clips it if asked, and hands the batch to a stream
 * that all batches share. The stream is made on first use, and again once its GPU objects are
 * lost.
 */
#include "engine/graphics/Overlay.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/gl/Pipeline.h"

namespace Engine {
namespace {

/// The buffers that every batch passes through.
class Stream {
public:
    // The vertex array records the index buffer, and for each attribute the vertex buffer bound at
    // that moment. So it is bound first, and both buffers before `Describe`.
    Stream() {
        glBindVertexArray(m_Layout.Name());
        glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Name());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Name());
        Describe(0, 2, GL_FLOAT, offsetof(OverlayVertex, position));
        Describe(2, 4, GL_UNSIGNED_BYTE, offsetof(OverlayVertex, color));
        Describe(3, 2, GL_FLOAT, offsetof(OverlayVertex, uv));
    }

    bool IsLost() const { return !m_Layout; }

    void Submit(const OverlayBatch& batch) {
        glBindVertexArray(m_Layout.Name());
        // Bound again because a vertex array does not keep this binding, though it keeps that of
        // the indices.
        glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Name());
        glBufferData(GL_ARRAY_BUFFER, batch.vertices.size_bytes(), batch.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, batch.indices.size_bytes(), batch.indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        ++Gl::Statistics().draws;
    }

private:
    // Whatever is not a float is normalized: a colour byte of 255 reaches the shader as 1.0.
    static void Describe(GLuint location, GLint size, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, type != GL_FLOAT, sizeof(OverlayVertex),
                              reinterpret_cast<const void*>(offset));
    }

    GpuObject m_Layout{GpuObject::Kind::VertexArray};
    GpuObject m_Vertices{GpuObject::Kind::Buffer};
    GpuObject m_Indices{GpuObject::Kind::Buffer};
};

Stream& GetStream() {
    static Base::Immortal<std::optional<Stream>> stream;
    if (!*stream || (*stream)->IsLost())
        stream->emplace();
    return **stream;
}

// Clamps both corners to the screen and flips y, which GL counts from the bottom. On an 800 by 600
// screen, a rect from (100, 50) to (300, 150) gives the corners (100, 550) and (300, 450), hence
// glScissor(100, 450, 200, 100).
void SetScissor(const Rect& rect, Vec2 screen) {
    const auto toPixels = [&](Vec2 point) {
        return glm::ivec2(
            glm::round(Vec2(Clamp01(point.x / screen.x), 1 - Clamp01(point.y / screen.y)) * screen));
    };
    const glm::ivec2 topLeft = toPixels(rect.Min());
    const glm::ivec2 bottomRight = toPixels(rect.Max());
    glEnable(GL_SCISSOR_TEST);
    glScissor(topLeft.x, bottomRight.y, std::max(bottomRight.x - topLeft.x, 0),
              std::max(topLeft.y - bottomRight.y, 0));
}

} // namespace

void DrawOverlay(const OverlayBatch& batch) {
    if (batch.indices.empty() || !Screen::IsDrawn())
        return;
    // The maximum needs at least one index, which the test above ensures.
    if (std::ranges::max(batch.indices) >= batch.vertices.size())
        throw Base::ArgumentError("An overlay's indices must name its vertices.");

    static const PropertyId source("u_Source"), targetSize("u_TargetSize");
    PropertyBlock values;
    values.SetTexture(source, batch.texture ? batch.texture : Texture::White());
    values.SetVector(targetSize, Vec2(Screen::Size()));

    Stream& stream = GetStream();
    const Draw::TargetScope scope({});
    if (!Gl::BeginPass(batch.material ? *batch.material : Gl::EngineMaterial("Hidden/Overlay"), 0, &values))
        return;
    if (batch.scissor)
        SetScissor(*batch.scissor, Screen::Size());
    stream.Submit(batch);
    // Switched off even if this batch had no scissor, so that later draws are not clipped.
    glDisable(GL_SCISSOR_TEST);
}

std::uint32_t ToOverlayColor(Color color) {
    return glm::packUnorm4x8(color.ToVector());
}

} // namespace Engine
