#pragma once

#include <concepts>
#include <string_view>

namespace Base {

/// A `std::string_view` for parameters that a null `const char*` may reach: that one is empty text here,
/// where a plain view would read through it.
///
///     void Note(TextView text);
///     Note(getenv("HOME")); // Empty when the variable is not set.
class TextView : public std::string_view {
public:
    TextView() = default;
    TextView(const char* text) : std::string_view(text ? text : "") {}
    template <class T>
        requires(std::convertible_to<const T&, std::string_view> &&
                 !std::convertible_to<const T&, const char*>)
    TextView(const T& text) : std::string_view(text) {}
};

} // namespace Base
