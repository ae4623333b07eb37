#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/ComputeBuffer.h"
#include "engine/graphics/PropertyId.h"
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>

namespace Engine {

/// Values for a shader's uniforms. A value that is missing, or of another kind, reads as zero or null.
///
/// Up to five values live in the block itself, so adding them allocates nothing (a matrix or a float
/// array aside). Overwriting a value with one of its kind allocates nothing (a longer float array aside), nor
/// does assigning a block to one that holds the same names with values of the same kinds. A setter or an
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
    /// Leaves `other` empty.
    PropertyBlock(PropertyBlock&& other) noexcept;
    /// Empty when it runs out of memory, rather than holding names without values.
    PropertyBlock& operator=(const PropertyBlock& other);
    /// Leaves `other` empty.
    PropertyBlock& operator=(PropertyBlock&& other) noexcept;
    ~PropertyBlock() = default;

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

    bool IsEmpty() const { return m_Count == 0; }
    void Clear() noexcept;

private:
    /// What an animated renderer holds: thousands of renderers look a few up every frame, and an array apart
    /// from the block is one more wait on memory before the value. With five, the count, the names and the
    /// first value take 56 bytes, so that a renderer keeps them and its visibility in one cache line.
    static constexpr std::size_t Inline = 5;

    bool IsInline() const { return m_Count <= Inline; }
    const PropertyId* Ids() const { return IsInline() ? m_InlineIds.data() : m_MoreIds.data(); }
    const Value* Values() const { return IsInline() ? m_InlineValues.data() : m_MoreValues.data(); }
    Value* Values() { return IsInline() ? m_InlineValues.data() : m_MoreValues.data(); }

    /// Where `id` is, or would go.
    std::size_t Position(PropertyId id) const {
        return static_cast<std::size_t>(std::lower_bound(Ids(), Ids() + m_Count, id) - Ids());
    }
    bool Holds(std::size_t position, PropertyId id) const {
        return position < m_Count && Ids()[position] == id;
    }

    /// A new name's value is made before the name is added, so that a copy that fails adds nothing.
    template <class V>
    void Put(PropertyId id, V&& value) {
        if (const std::size_t position = Position(id); Holds(position, id))
            Values()[position] = std::forward<V>(value);
        else
            Insert(position, id, Value(std::forward<V>(value)));
    }
    void Insert(std::size_t position, PropertyId id, Value value);

    template <class T>
    T Get(PropertyId id) const {
        const T* value = std::get_if<T>(Find(id));
        return value ? *value : T{};
    }

    /// Empties the slots here from `from` on: the copy constructor copies every slot, and a matrix moved out
    /// of one has nothing left to copy.
    void ResetInline(std::size_t from) noexcept;

    // The ids are sorted and apart from the values, so that a search reads a line of ids and then the one
    // value it wants. Up to `Inline` names everything is in the arrays here and the vectors are empty; beyond
    // that everything is in the vectors. Unused slots hold zero vectors.
    std::uint32_t m_Count = 0;
    std::array<PropertyId, Inline> m_InlineIds{};
    std::array<Value, Inline> m_InlineValues{};
    std::vector<PropertyId> m_MoreIds;
    std::vector<Value> m_MoreValues;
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
