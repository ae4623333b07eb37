#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/ComputeBuffer.h"
#include "engine/graphics/PropertyId.h"
#include "engine/graphics/Texture.h"

#include <variant>

namespace Engine {

/// Values for a shader's uniforms. A value that is missing, or of another kind, reads as zero or null.
///
/// Overwriting a value allocates nothing, nor does assigning to a block that has held as many values before.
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

    void SetFloat(PropertyId id, float value) { Slot(id) = Vec4(value, 0, 0, 0); }
    void SetInt(PropertyId id, std::int32_t value) { Slot(id) = value; }
    void SetVector(PropertyId id, Vec4 value) { Slot(id) = value; }
    /// The missing components are zero.
    void SetVector(PropertyId id, Vec3 value) { Slot(id) = Vec4(value, 0); }
    void SetVector(PropertyId id, Vec2 value) { Slot(id) = Vec4(value, 0, 0); }
    void SetColor(PropertyId id, Color value) { Slot(id) = value.ToVector(); }
    void SetMatrix(PropertyId id, const Mat4& value);
    void SetFloats(PropertyId id, std::vector<float> values) { Slot(id) = std::move(values); }
    /// For a null or destroyed texture the shader gets its own default.
    void SetTexture(PropertyId id, Handle<Texture> texture) { Slot(id) = std::move(texture); }
    void SetBuffer(PropertyId id, Handle<ComputeBuffer> buffer) { Slot(id) = std::move(buffer); }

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
    Value& Slot(PropertyId id);

    template <class T>
    T Get(PropertyId id) const {
        const T* value = std::get_if<T>(Find(id));
        return value ? *value : T{};
    }

    // Apart from the values, so that a search reads a line or two of ids and then the one value it wants: a
    // value has room for a matrix, and thousands of renderers look a few up every frame.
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
