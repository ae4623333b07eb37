#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/ComputeBuffer.h"
#include "engine/graphics/PropertyId.h"
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <variant>

namespace Engine {

/// Values for a shader's uniforms. A value that is missing, or of another kind, reads as zero or null.
///
/// Overwriting a value with one of its kind allocates nothing (a longer float array aside), nor does
/// assigning a block to one that holds the same names with values of the same kinds. A setter or an
/// assignment that runs out of memory leaves the block as it was, or empty.
class PropertyBlock {
public:
    /// A matrix, kept out of line so that a value needs room for the small kinds alone. Copying one into a
    /// box that already holds one allocates nothing.
    class BoxedMatrix {
    public:
        explicit BoxedMatrix(const Mat4& value) : m_Value(std::make_unique<Mat4>(value)) {}
        BoxedMatrix(const BoxedMatrix& other) : BoxedMatrix(*other) {}
        BoxedMatrix(BoxedMatrix&&) noexcept = default;
        BoxedMatrix& operator=(const BoxedMatrix& other) { return *this = *other; }
        BoxedMatrix& operator=(BoxedMatrix&&) noexcept = default;
        BoxedMatrix& operator=(const Mat4& value) {
            if (m_Value)
                *m_Value = value;
            else
                m_Value = std::make_unique<Mat4>(value);
            return *this;
        }

        const Mat4& operator*() const { return *m_Value; }

    private:
        std::unique_ptr<Mat4> m_Value; // Null only once moved from.
    };

    /// Floats and colours are kept as vectors.
    using Value = std::variant<Vec4, std::int32_t, BoxedMatrix, std::vector<float>, Handle<Texture>,
                               Handle<ComputeBuffer>>;

    PropertyBlock() = default;
    PropertyBlock(const PropertyBlock&) = default;
    PropertyBlock(PropertyBlock&&) noexcept = default;
    /// Empty when it runs out of memory, rather than holding names without values.
    PropertyBlock& operator=(const PropertyBlock& other);
    PropertyBlock& operator=(PropertyBlock&&) noexcept = default;

    void SetFloat(PropertyId id, float value) { Put(id, Vec4(value, 0, 0, 0)); }
    void SetInt(PropertyId id, std::int32_t value) { Put(id, value); }
    void SetVector(PropertyId id, Vec4 value) { Put(id, value); }
    /// The missing components are zero.
    void SetVector(PropertyId id, Vec3 value) { Put(id, Vec4(value, 0)); }
    void SetVector(PropertyId id, Vec2 value) { Put(id, Vec4(value, 0, 0)); }
    void SetColor(PropertyId id, Color value) { Put(id, value.ToVector()); }
    void SetMatrix(PropertyId id, const Mat4& value);
    void SetFloats(PropertyId id, std::vector<float> values) { Put(id, std::move(values)); }
    /// For a null or destroyed texture the shader gets its own default.
    void SetTexture(PropertyId id, Handle<Texture> texture) { Put(id, std::move(texture)); }
    void SetBuffer(PropertyId id, Handle<ComputeBuffer> buffer) { Put(id, std::move(buffer)); }

    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    std::int32_t GetInt(PropertyId id) const { return Get<std::int32_t>(id); }
    Vec4 GetVector(PropertyId id) const { return Get<Vec4>(id); }
    Color GetColor(PropertyId id) const { return Color::FromVector(GetVector(id)); }
    Mat4 GetMatrix(PropertyId id) const;
    Handle<Texture> GetTexture(PropertyId id) const { return Get<Handle<Texture>>(id); }

    /// Null when missing. Valid until the block changes.
    const Value* Find(PropertyId id) const;
    bool Has(PropertyId id) const { return Find(id) != nullptr; }

    /// Takes all of `other`'s values, and keeps those that `other` lacks.
    void SetAll(const PropertyBlock& other);

    bool IsEmpty() const { return m_Ids.empty(); }
    void Clear() {
        m_Ids.clear();
        m_Values.clear();
    }

private:
    /// Where `id` is, or would go.
    std::size_t Position(PropertyId id) const {
        return static_cast<std::size_t>(std::ranges::lower_bound(m_Ids, id) - m_Ids.begin());
    }
    bool Holds(std::size_t position, PropertyId id) const {
        return position < m_Ids.size() && m_Ids[position] == id;
    }

    /// A new name's value is made before the name is added, so that a copy that fails adds nothing.
    template <class V>
    void Put(PropertyId id, V&& value) {
        if (const std::size_t position = Position(id); Holds(position, id))
            m_Values[position] = std::forward<V>(value);
        else
            Insert(position, id, Value(std::forward<V>(value)));
    }
    void Insert(std::size_t position, PropertyId id, Value value);

    template <class T>
    T Get(PropertyId id) const {
        const T* value = std::get_if<T>(Find(id));
        return value ? *value : T{};
    }

    // Apart from the values, so that a search reads a line or two of ids and then the one value it wants:
    // thousands of renderers look a few up every frame.
    std::vector<PropertyId> m_Ids; // Sorted.
    std::vector<Value> m_Values;   // In the order of the ids.
};

/// A block that also holds keywords, the switches that choose among the variants of a shader.
class ShaderValues : public PropertyBlock {
public:
    void SetKeyword(PropertyId keyword, bool isOn);
    bool HasKeyword(PropertyId keyword) const;

private:
    std::vector<PropertyId> m_Keywords;
};

/// What every shader gets for a value that its material lacks. A keyword is on when it is on here or on the
/// material. Main thread only.
ShaderValues& ShaderGlobals();

/// Global values that are collected now and take effect later.
class CommandBuffer {
public:
    PropertyBlock& Globals() { return m_Globals; }
    void Execute() const { ShaderGlobals().SetAll(m_Globals); }

private:
    PropertyBlock m_Globals;
};

} // namespace Engine
