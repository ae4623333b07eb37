#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Base {

/// A JSON value whose objects keep the order of their members.
///
///     const Json file = Json::Parse(text);
///     for (const Json& item : file.At("items").AsArray()) ...
///
/// Asking for the wrong kind, or for a member that is not there, throws `InvalidDataError`, so a reader needs
/// no checks of its own.
class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;
    using Data =
        std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(std::same_as<bool> auto value) : m_Data(value) {}
    Json(std::signed_integral auto value) : m_Data(static_cast<std::int64_t>(value)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    Json(T value) : m_Data(static_cast<std::int64_t>(value)) {
        if (std::get<std::int64_t>(m_Data) < 0)
            m_Data = static_cast<std::uint64_t>(value);
    }
    Json(double value) : m_Data(value) {}
    /// Keeps the float's shortest digits: 0.1f is written as 0.1.
    Json(float value);
    Json(std::string value) : m_Data(std::move(value)) {}
    Json(std::string_view value) : m_Data(std::string(value)) {}
    /// Null gives null.
    Json(const char* value) {
        if (value)
            m_Data = std::string(value);
    }
    Json(Array value) : m_Data(std::move(value)) {}
    Json(Object value) : m_Data(std::move(value)) {}

    /// Skips a byte-order mark, and refuses nesting that is deeper than any honest file's.
    static Json Parse(std::string_view text);

    /// Compact unless `indent` is positive. Invalid UTF-8 is replaced; numbers that are not finite become
    /// null.
    std::string ToString(int indent = 0) const;

    bool IsNull() const { return m_Data.index() == 0; }
    bool IsNumber() const { return m_Data.index() >= 2 && m_Data.index() <= 4; }
    bool IsString() const { return std::holds_alternative<std::string>(m_Data); }
    bool IsArray() const { return std::holds_alternative<Array>(m_Data); }
    bool IsObject() const { return std::holds_alternative<Object>(m_Data); }

    /// An integer is unsigned only when it is too large to be signed.
    const Data& GetData() const { return m_Data; }

    bool AsBool() const;
    std::int64_t AsInt64() const;
    std::int32_t AsInt32() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    const Object& AsObject() const;

    /// Null when the object has no such member. Linear in the number of members.
    const Json* Find(std::string_view key) const;
    const Json& At(std::string_view key) const;

    /// Replaces a member in its place, or appends it. A null value first becomes an empty object.
    void Set(std::string_view key, Json value);

    bool operator==(const Json&) const = default;

private:
    Data m_Data;
};

} // namespace Base
