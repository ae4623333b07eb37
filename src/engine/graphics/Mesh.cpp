/*
 * Checks mesh data, keeps it in memory and copies it to the driver when a draw needs it. `SetData`
 * only marks the driver's copy as outdated; `Submit` makes the driver's objects if they are
 * missing, uploads if needed and draws. The check and the upload see the vertex lists through the
 * same array of attributes.
 */
#include "engine/graphics/Mesh.h"

#include "base/Error.h"
#include "engine/graphics/gl/Device.h"

#include <utility>

namespace Engine {
namespace {

constexpr GLuint NormalLocation = 1;
constexpr GLuint ColorLocation = 2;

struct Attribute {
    std::span<const std::byte> bytes;
    std::size_t stride;

    template <class T>
    Attribute(const std::vector<T>& values) : bytes(std::as_bytes(std::span(values))), stride(sizeof(T)) {}
};

/// In the order of their locations in Vertex.glsl.
std::array<Attribute, 7> AttributesOf(const MeshData& data) {
    return {data.positions, data.normals, data.colors, data.uv[0], data.uv[1], data.uv[2], data.uv[3]};
}

} // namespace

MeshData MeshData::Cube() {
    MeshData cube;
    for (const Vec3& normal :
         {Axis::Right, -Axis::Right, Axis::Up, -Axis::Up, Axis::Forward, -Axis::Forward}) {
        // A normal along Y needs another up, or the cross product would be zero.
        const Vec3 up = normal.y == 0 ? Axis::Up : Axis::Forward;
        const Vec3 right = glm::cross(normal, up);
        // Indices come before the face's vertices, so the size is still the number of its first
        // one: the third face starts at 8 and gets 8, 10, 9, 9, 10, 11.
        for (std::uint32_t corner : {0, 2, 1, 1, 2, 3})
            cube.indices.push_back(static_cast<std::uint32_t>(cube.positions.size()) + corner);
        for (const Vec2& uv : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
            cube.positions.push_back(normal * 0.5f + right * (uv.x - 0.5f) + up * (uv.y - 0.5f));
            cube.normals.push_back(normal);
            cube.uv[0].emplace_back(uv, 0);
        }
    }
    return cube;
}

void Mesh::SetData(MeshData data) {
    const std::size_t count = data.positions.size();
    for (const Attribute& attribute : AttributesOf(data))
        if (!attribute.bytes.empty() && attribute.bytes.size() != count * attribute.stride)
            throw Base::ArgumentError("A mesh's vertex lists must be empty or as long as its positions.");
    // The largest index is sought only in a list that has one, as `max` of an empty range is
    // undefined.
    if (data.indices.size() % 3 != 0 || (!data.indices.empty() && std::ranges::max(data.indices) >= count))
        throw Base::ArgumentError("A mesh's indices must name its vertices, three to a triangle.");

    m_Data = std::move(data);
    m_Bounds = Bounds::Around(m_Data.positions);
    m_IsUploaded = false;
}

void Mesh::Submit() {
    if (m_Data.indices.empty())
        return;
    // Also true after the device has closed, when the old names mean nothing. The new buffers are
    // empty, so the data must be uploaded again.
    if (!m_Layout) {
        m_Layout = GpuObject(GpuObject::Kind::VertexArray);
        m_Vertices = GpuObject(GpuObject::Kind::Buffer);
        m_Indices = GpuObject(GpuObject::Kind::Buffer);
        m_IsUploaded = false;
    }
    glBindVertexArray(m_Layout.Name());
    if (!std::exchange(m_IsUploaded, true))
        Upload();

    // Used where the mesh has no such list. These values belong to the context, not to the vertex
    // array, so they are set for each draw.
    glVertexAttrib3f(NormalLocation, 0, 1, 0);
    glVertexAttrib4f(ColorLocation, 1, 1, 1, 1);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_Data.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++Gl::Statistics().draws;
}

void Mesh::Upload() {
    const auto attributes = AttributesOf(m_Data);
    GLsizeiptr total = 0;
    for (const Attribute& attribute : attributes)
        total += std::ssize(attribute.bytes);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Name());
    // One buffer takes all lists, one behind the other.
    glBufferData(GL_ARRAY_BUFFER, total, nullptr, GL_STATIC_DRAW);

    GLintptr offset = 0;
    for (GLuint location = 0; location < attributes.size(); ++location) {
        const auto& [bytes, stride] = attributes[location];
        if (bytes.empty()) {
            // An earlier upload may have enabled this location in the same vertex array.
            glDisableVertexAttribArray(location);
            continue;
        }
        glBufferSubData(GL_ARRAY_BUFFER, offset, std::ssize(bytes), bytes.data());
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, static_cast<GLint>(stride / sizeof(float)), GL_FLOAT, GL_FALSE, 0,
                              reinterpret_cast<const void*>(offset));
        offset += std::ssize(bytes);
    }

    const auto indices = std::as_bytes(std::span(m_Data.indices));
    // The bound vertex array remembers this buffer, so `Submit` need not bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Name());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(indices), indices.data(), GL_STATIC_DRAW);
}

void Mesh::OnRelease() {
    m_Layout = {};
    m_Vertices = {};
    m_Indices = {};
    m_Data = {};
}

} // namespace Engine
