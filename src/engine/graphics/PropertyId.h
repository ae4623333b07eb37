#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// The name of a shader property or keyword as a number. Making one from text costs a table lookup, so code
/// that runs every frame keeps its ids:
///
///     static const PropertyId tint("_Tint");
///
/// Safe on any thread. The default id is that of the empty name.
class PropertyId {
public:
    PropertyId() = default;
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    std::int32_t Number() const { return m_Number; }
    const std::string& Name() const;

    auto operator<=>(const PropertyId&) const = default;

private:
    std::int32_t m_Number = 0;
};

} // namespace Engine
